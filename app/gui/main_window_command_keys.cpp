// The command box's keys: the command history on Up and Down, undo, redo
// and export, which the box would otherwise take for its own text.
#include "app/gui/main_window.h"

#include "app/gui/qt_text.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <initializer_list>

namespace fazorys {

namespace {

// Turns the command box's keys into undo, redo, diagram export and browsing of the session log.
// HandleCommandKey sees shortcuts twice, first as a ShortcutOverride that it only claims, then as
// the press that acts. Up and Down go on to ShowHistoryLine, which keeps the position in
// m_historyIndex, negative until browsing starts, and the unfinished text in m_historyDraft.
bool Matches(const QKeyEvent *key, std::initializer_list<QKeySequence::StandardKey> keys,
             std::initializer_list<QKeySequence> extra = {})
{
    const QKeySequence pressed(key->keyCombination());
    for (const auto standard : keys) {
        if (key->matches(standard))
            return true;
    }
    for (const QKeySequence &sequence : extra) {
        if (pressed == sequence)
            return true;
    }
    return false;
}

} // namespace

void TForm1::ShowHistoryLine(int index)
{
    const auto &log = m_session.log();
    const int count = static_cast<int>(log.LineCount());
    // The typed text is saved only on entering the history, before a log line replaces it.
    if (m_historyIndex < 0) {
        m_historyIndex = count;
        m_historyDraft = komenda->text();
    }
    // Position count, one past the last line, stands for the draft: with 3 lines, Down from 2
    // gives 3 and restores it, and another Down is clamped to 3.
    index = std::clamp(index, 0, count);
    if (count == 0)
        return;
    m_historyIndex = index;
    if (index == count) {
        komenda->setText(m_historyDraft);
    } else {
        const std::string_view line = log.Line(static_cast<std::size_t>(index));
        komenda->setText(FromUtf8(line));
    }
}

bool TForm1::HandleCommandKey(QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = Matches(key, {QKeySequence::Undo});
    const bool redo =
        Matches(key, {}, {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Accepting makes Qt deliver the key as an ordinary press, handled below; acting here too
    // would run the command twice.
    if (event->type() == QEvent::ShortcutOverride) {
        // The command box would take these for its own text; here they undo commands.
        if (undo || redo || Matches(key, {}, {QKeySequence(Qt::CTRL | Qt::Key_E)})) {
            event->accept();
            return true;
        }
        return false;
    }
    if (undo) {
        Undo();
        return true;
    }
    if (redo) {
        Redo();
        return true;
    }
    if (Matches(key, {}, {QKeySequence(Qt::CTRL | Qt::Key_E)})) {
        ExportDiagram();
        return true;
    }
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        const int start = m_historyIndex < 0 ? static_cast<int>(m_session.log().LineCount()) : m_historyIndex;
        ShowHistoryLine(start + (key->key() == Qt::Key_Up ? -1 : +1));
        return true;
    }
    return false;
}

} // namespace fazorys
