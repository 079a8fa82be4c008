#pragma once

#include <QAbstractScrollArea>

#include <cstdint>
#include <vector>

namespace fazorys {

class CommandLog;

// The read-only log box: shows the command lines of a log, each wrapped at
// any character to the box's width (for display only), with a vertical
// scroll bar. Text can be selected with the mouse or Ctrl+A and copied.
// Only the rows in sight are laid out, so a log of millions of lines costs
// no more to show than a short one, and a typed line costs its own length.
class LogView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit LogView(const CommandLog &log, QWidget *parent = nullptr);

    // The log was replaced, emptied or cut back: every line is read afresh.
    void Reset();
    // Lines were only added at the end (or the last line completed).
    void Appended();

    // The lines shown, each ended by a line feed where the log's line has
    // its break.
    QString toPlainText() const;
    // How often the whole log was read afresh (Reset).
    int resets() const { return m_resets; }
    int lineCount() const { return static_cast<int>(m_chars.size()); }
    QString selectedText() const;
    void selectAll();
    void copy() const;
    void scrollToEnd();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A place in the text: a line and a character (a code point) in it.
    struct Spot
    {
        std::size_t line = 0;
        qsizetype column = 0;
        auto operator<=>(const Spot &) const = default;
    };

    QString LineText(std::size_t line) const;
    void ReadLines(std::size_t from);
    void Relayout(std::size_t from);
    int CharsPerRow() const;
    std::size_t LineOfRow(std::uint64_t row) const;
    Spot SpotAt(QPoint position) const;

    const CommandLog &m_log;
    std::vector<std::uint32_t> m_chars;    // characters (code points) of each line
    std::vector<std::uint64_t> m_rowStart; // first row of each line, then the total
    int m_charsPerRow = 1;
    bool m_endsWithBreak = false;
    int m_resets = 0;
    Spot m_anchor, m_cursor; // the selection runs between them
};

} // namespace fazorys
