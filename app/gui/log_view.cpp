/*
 * Shows a command log as wrapped rows of a fixed number of characters, with scrolling and
 * selection. It keeps a character count for each line and the row each line starts at, and fetches
 * a line's text when it is painted or copied, so a long log costs little to show. The scroll bar's
 * value is the number of the top row. After the log changes, Reset or Appended must be called, as
 * painting and mouse handling rely on those two arrays. Selection ends are a line and a column in
 * characters, so they survive a new wrapping.
 */
#include "app/gui/log_view.h"

#include "app/gui/qt_text.h"
#include "model/command_log.h"
#include "text/utf8.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace fazorys {

namespace {

constexpr int kTextIndent = 2;

// Where the character numbered `characters` starts in `text`, in UTF-16 code
// units: a character beyond U+FFFF is a surrogate pair, which rows and
// selections never split.
qsizetype Utf16Offset(const QString &text, qsizetype characters, qsizetype from = 0)
{
    // Starting from a known offset lets paintEvent go on from the end of the previous row instead
    // of counting from the line's start. In a text of "a", one character beyond U+FFFF and "b",
    // character 2 starts at unit 3. A lone surrogate counts as one character.
    qsizetype at = from;
    for (; characters > 0 && at < text.size(); --characters)
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return at;
}

} // namespace

// The lines are not read here; the view stays empty until Reset or Appended is called.
LogView::LogView(const CommandLog &log, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_log(log)
{
    setFocusPolicy(Qt::StrongFocus);
    // A bar that came and went would change the viewport's width, and with it the wrapping.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

QString LogView::LineText(std::size_t line) const
{
    return FromUtf8(m_log.Line(line));
}

// The selection is dropped because its lines and columns belong to the old text.
void LogView::Reset()
{
    ++m_resets;
    m_chars.clear();
    m_anchor = m_cursor = {};
    ReadLines(0);
}

// The selection and the scroll position are left alone; a caller that wants to follow the log
// calls scrollToEnd.
void LogView::Appended()
{
    // The last line shown may have been completed by a break: read it again.
    ReadLines(m_chars.empty() ? 0 : m_chars.size() - 1);
}

void LogView::ReadLines(std::size_t from)
{
    const std::size_t count = m_log.LineCount();
    m_chars.resize(std::min(from, count));
    m_chars.reserve(count);
    for (std::size_t i = m_chars.size(); i < count; ++i)
        m_chars.push_back(static_cast<std::uint32_t>(CharacterCount(m_log.Line(i))));
    const std::string &text = m_log.Text();
    // Remembered for toPlainText, which joins lines and would otherwise lose the closing break.
    m_endsWithBreak = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    Relayout(CharsPerRow() == m_charsPerRow ? from : 0);
}

// A viewport of 804 pixels and an advance of 10 give (804 - 4) / 10 = 80 characters. The result is
// at least 1, as Relayout divides by it.
int LogView::CharsPerRow() const
{
    const int advance = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M')));
    return std::max(1, (viewport()->width() - 2 * kTextIndent) / advance);
}

void LogView::Relayout(std::size_t from)
{
    // Rows of the lines before `from` are still right.
    m_charsPerRow = CharsPerRow();
    from = std::min(from, m_chars.size());
    // m_rowStart has one entry more than there are lines. If it does not reach `from`, there is no
    // start to go on from, so everything is laid out again.
    if (m_rowStart.size() <= from)
        from = 0;
    std::uint64_t row = m_rowStart.empty() ? 0 : m_rowStart[from];
    m_rowStart.resize(m_chars.size() + 1);
    for (std::size_t i = from; i < m_chars.size(); ++i) {
        m_rowStart[i] = row;
        // Rounded up, with one row for an empty line: at 80 characters per row, 0 and 80
        // characters take one row and 81 take two.
        row += std::max<std::uint64_t>(1, (m_chars[i] + m_charsPerRow - 1) / m_charsPerRow);
    }
    // The extra entry holds the total, so a line's row count is the next entry minus its own, for
    // the last line too.
    m_rowStart.back() = row;
    // Only whole rows count, so the lowest scroll position shows the last row in full: 100 rows
    // with 30 in sight give a maximum of 70.
    const int rowsInSight = std::max(1, viewport()->height() / fontMetrics().height());
    const auto total = static_cast<qint64>(row);
    // The scroll bar holds an int, while the rows are counted in 64 bits.
    verticalScrollBar()->setRange(0, static_cast<int>(std::clamp<qint64>(total - rowsInSight, 0, INT_MAX)));
    verticalScrollBar()->setPageStep(rowsInSight);
    verticalScrollBar()->setSingleStep(1);
    viewport()->update();
}

std::size_t LogView::LineOfRow(std::uint64_t row) const
{
    // The last line whose first row is at or before `row`.
    const auto end = m_rowStart.end() - 1;
    const auto after = std::upper_bound(m_rowStart.begin(), end, row);
    return after == m_rowStart.begin() ? 0 : static_cast<std::size_t>(after - m_rowStart.begin() - 1);
}

void LogView::scrollToEnd()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// Starts at the line that holds the top row and stops below the viewport, so the work depends on
// what is in sight. Text is placed by column times advance, which fits a font whose characters
// share one width.
void LogView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    if (m_chars.empty())
        return;
    const QFontMetrics metrics = fontMetrics();
    const int rowHeight = metrics.height();
    const auto firstRow = static_cast<std::uint64_t>(verticalScrollBar()->value());
    // The cursor lies before the anchor after a drag upwards, so the two ends are put in order
    // first.
    const Spot from = std::min(m_anchor, m_cursor), to = std::max(m_anchor, m_cursor);
    const QColor text = palette().color(QPalette::Text);
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlighted = palette().color(QPalette::HighlightedText);
    const int advance = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));

    int y = 0;
    for (std::size_t line = LineOfRow(firstRow); line < m_chars.size() && y < viewport()->height(); ++line) {
        const QString whole = LineText(line);
        const std::uint64_t rows = m_rowStart[line + 1] - m_rowStart[line];
        // The top row may lie inside a wrapped line: if the line starts at row 10 and the bar
        // stands at 12, painting begins with its third row.
        const std::uint64_t firstRowHere = line == LineOfRow(firstRow) ? firstRow - m_rowStart[line] : 0;
        // Rows and the selection count characters; the text is cut where they start.
        qsizetype unit = Utf16Offset(whole, static_cast<qsizetype>(firstRowHere) * m_charsPerRow);
        for (std::uint64_t r = firstRowHere; r < rows && y < viewport()->height(); ++r, y += rowHeight) {
            const qsizetype start = static_cast<qsizetype>(r) * m_charsPerRow;
            const qsizetype count = std::min<qsizetype>(m_charsPerRow, static_cast<qsizetype>(m_chars[line]) - start);
            // `unit` moves to the end of each piece, so a long line is walked through once.
            const qsizetype end = Utf16Offset(whole, count, unit);
            const QString piece = whole.mid(unit, end - unit);
            unit = end;
            // The selected part of this row, in columns.
            qsizetype selStart = count, selEnd = count;
            // Tests whether the row and the selection overlap. When they don't, both ends stay at
            // `count` and the row is drawn as plain text. At 80 characters per row, columns 85 to
            // 90 become 5 to 10 of the second row.
            if (from != to && Spot{line, start + count} > from && Spot{line, start} < to) {
                selStart = from.line == line ? std::clamp<qsizetype>(from.column - start, 0, count) : 0;
                selEnd = to.line == line ? std::clamp<qsizetype>(to.column - start, 0, count) : count;
                // A selection that goes on into the next line gets one more column for the break,
                // so an empty line inside it still shows as selected.
                const bool throughBreak = to.line > line && start + count >= static_cast<qsizetype>(m_chars[line]);
                const int right = kTextIndent + static_cast<int>(selEnd) * advance + (throughBreak ? advance : 0);
                painter.fillRect(QRect(kTextIndent + static_cast<int>(selStart) * advance, y,
                                       right - kTextIndent - static_cast<int>(selStart) * advance, rowHeight),
                                 highlight);
            }
            // The piece is drawn in three parts, before, inside and after the selection, as they
            // differ in colour.
            const qsizetype selStartUnit = Utf16Offset(piece, selStart);
            const qsizetype selEndUnit = Utf16Offset(piece, selEnd);
            const int baseline = y + metrics.ascent();
            painter.setPen(text);
            painter.drawText(kTextIndent, baseline, piece.left(selStartUnit));
            painter.setPen(highlighted);
            painter.drawText(kTextIndent + static_cast<int>(selStart) * advance, baseline,
                             piece.mid(selStartUnit, selEndUnit - selStartUnit));
            painter.setPen(text);
            painter.drawText(kTextIndent + static_cast<int>(selEnd) * advance, baseline, piece.mid(selEndUnit));
        }
    }
}

void LogView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Read before Relayout, which changes the maximum; a view that stood at the end is then put
    // back there.
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    Relayout(0);
    if (atEnd)
        scrollToEnd();
}

void LogView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // Another font changes both the characters per row and the row height.
    if (event->type() == QEvent::FontChange)
        Relayout(0);
}

// Turns a point in the viewport into the nearest place in the text; points outside are drawn in to
// the closest row and column.
LogView::Spot LogView::SpotAt(QPoint position) const
{
    if (m_chars.empty())
        return {};
    const QFontMetrics metrics = fontMetrics();
    const int advance = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    // Division rounds towards zero, so a point just above the viewport would count as row 0
    // without this case.
    const qint64 rowInSight = position.y() < 0 ? -1 : position.y() / metrics.height();
    const qint64 row =
        std::clamp<qint64>(verticalScrollBar()->value() + rowInSight, 0, static_cast<qint64>(m_rowStart.back()) - 1);
    const std::size_t line = LineOfRow(static_cast<std::uint64_t>(row));
    // Half an advance is added to round to the nearer gap between characters: with an advance of
    // 10, x = 26 gives column 2 and x = 27 gives column 3.
    const qsizetype column = std::clamp((position.x() - kTextIndent + advance / 2) / advance, 0, m_charsPerRow);
    const qsizetype start = static_cast<qsizetype>(row - static_cast<qint64>(m_rowStart[line])) * m_charsPerRow;
    // The minimum keeps a click to the right of a short row at the line's end.
    return {line, std::min<qsizetype>(start + column, m_chars[line])};
}

void LogView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_cursor = SpotAt(event->position().toPoint());
    // With Shift the anchor stays, so the click extends the selection.
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = m_cursor;
    viewport()->update();
}

void LogView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    // Scrolling comes before SpotAt, so the cursor lands on the row just brought into view. Each
    // move event outside the viewport scrolls one row.
    if (at.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (at.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    m_cursor = SpotAt(at);
    viewport()->update();
}

void LogView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The whole line.
    const Spot at = SpotAt(event->position().toPoint());
    m_anchor = {at.line, 0};
    m_cursor = {at.line, static_cast<qsizetype>(m_chars.empty() ? 0 : m_chars[at.line])};
    viewport()->update();
}

void LogView::keyPressEvent(QKeyEvent *event)
{
    // The shortcuts are tested first, since the switch below looks at the key without its
    // modifiers.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    // These keys scroll the view and leave the selection as it is.
    switch (event->key()) {
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    default:
        // Other keys go to the base class, which lets them travel on to the parent.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void LogView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(Tr("Kopiuj"), this, &LogView::copy);
    // Equal ends mean that nothing is selected.
    copyAction->setEnabled(m_anchor != m_cursor);
    menu.addAction(Tr("Zaznacz wszystko"), this, &LogView::selectAll);
    menu.exec(event->globalPos());
}

void LogView::selectAll()
{
    m_anchor = {};
    // Ends after the last line's last character; a break that closes the log is not part of the
    // selection.
    m_cursor = m_chars.empty() ? Spot{} : Spot{m_chars.size() - 1, static_cast<qsizetype>(m_chars.back())};
    viewport()->update();
}

QString LogView::selectedText() const
{
    const Spot from = std::min(m_anchor, m_cursor), to = std::max(m_anchor, m_cursor);
    // Also covers an empty log, where there is no line to fetch.
    if (from == to)
        return {};
    QString text;
    for (std::size_t line = from.line; line <= to.line; ++line) {
        const QString whole = LineText(line);
        const qsizetype start = line == from.line ? Utf16Offset(whole, from.column) : 0;
        const qsizetype end = line == to.line ? Utf16Offset(whole, to.column) : whole.size();
        text += whole.mid(start, end - start);
        if (line != to.line)
            text += QLatin1Char('\n');
    }
    return text;
}

void LogView::copy() const
{
    const QString text = selectedText();
    // Copying without a selection leaves the clipboard's content in place.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// The whole log with "\n" between lines, and one more at the end if the log closes with a break.
QString LogView::toPlainText() const
{
    QString text;
    for (std::size_t line = 0; line < m_chars.size(); ++line) {
        if (line != 0)
            text += QLatin1Char('\n');
        text += LineText(line);
    }
    if (m_endsWithBreak)
        text += QLatin1Char('\n');
    return text;
}

} // namespace fazorys
