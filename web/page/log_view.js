// The log box of a large log (#LogView, in the place of #Memo1): only the
// rows in sight are in the page, so a log of millions of lines costs no more
// to show than a short one, and a typed line costs its own length. Each line
// wraps at any character to the box's width, as the window's log box wraps
// it. The text is selected with the mouse (a double click takes a line,
// Shift extends), Ctrl+A or the box's menu, and copied with Ctrl+C or the
// menu; the arrows, Page Up, Page Down, Home and End scroll it.
//
// Rows are counted in characters (code points) of the log's UTF-8 text, read
// from the core's bytes without copying them. Browsers lay out an element
// only up to some millions of pixels high: past kMostHeight the scrolled
// height stands for the rows' height in proportion, and the wheel, the keys
// and a finger move the rows by their own pixels.
import { $, core } from './core.js';
import { openMenu, openOnLongPress, openOnMenuKey } from './menu.js';

const kMostHeight = 15e6;
const kPadTop = 1, kPadLeft = 2; // as #Memo1's padding

// Where each line starts in the log's bytes (a line ends where the next
// starts, or at the text's end), grown as lines come and let go when the box
// is hidden; the first row of each line, then the total.
let starts = null;
let lineCount = 0;
let rowStart = null;
let perRow = 1, rowHeight = 18, advance = 9.6;
// The first pixel of the rows in sight, counted from the first row; the
// scroll offset this page set last (a scroll event of another is the user's).
let top = 0, scrollSet = -1;
// The selection runs between them: {line, column}.
let anchor = { line: 0, column: 0 }, cursor = { line: 0, column: 0 };
let decoder = null;

const view = () => $('LogView');
const spotBefore = (a, b) => a.line < b.line || (a.line === b.line && a.column < b.column);
const sameSpot = (a, b) => a.line === b.line && a.column === b.column;

function grow(array, size, Type) {
    if (array && array.length >= size)
        return array;
    const bigger = new Type(Math.max(size, 1024, array ? array.length * 2 : 0));
    if (array)
        bigger.set(array);
    return bigger;
}

// Reads the lines from line `from` on (the last line read may have been
// completed since) out of the log's bytes.
function readLines(from) {
    const bytes = core.logBytes();
    const length = bytes.length;
    let line = Math.min(from, lineCount);
    const start = line < lineCount ? starts[line] : 0;
    // A first guess of the lines' number, grown when it falls short.
    let lines = grow(starts, Math.ceil((length - start) / 16) + line + 2, Uint32Array);
    let room = lines.length - 2;
    lines[line] = start;
    for (let i = start; i < length; ++i) {
        if (bytes[i] === 10) {
            if (line >= room) {
                lines = grow(lines, lines.length * 2, Uint32Array);
                room = lines.length - 2;
            }
            lines[++line] = i + 1;
        }
    }
    if (lines[line] < length)
        lines[++line] = length;
    starts = lines;
    lineCount = line;
}

// The bytes of line `line` without its break.
function lineBytes(line, bytes) {
    let end = starts[line + 1];
    while (end > starts[line] && (bytes[end - 1] === 10 || bytes[end - 1] === 13))
        --end;
    return bytes.subarray(starts[line], end);
}

// The characters (code points) of a line, without its break.
function charsOf(line, bytes = core.logBytes()) {
    const text = lineBytes(line, bytes);
    let n = 0;
    for (let i = 0; i < text.length; ++i)
        n += (text[i] & 0xc0) !== 0x80;
    return n;
}

// The rows of the lines from line `from` on, for the box's width: a line no
// longer in bytes than a row is one row, a longer one is counted.
function layRows(from) {
    const bytes = core.logBytes();
    const rows = grow(rowStart, lineCount + 1, Uint32Array);
    const lines = starts, wide = perRow;
    let row = from > 0 ? rows[from] : 0;
    for (let i = from; i < lineCount; ++i) {
        rows[i] = row;
        // (The bytes with the break: a line this short needs no counting.)
        const length = lines[i + 1] - lines[i];
        row += length <= wide ? 1 : Math.max(1, Math.ceil(charsOf(i, bytes) / wide));
    }
    rows[lineCount] = row;
    rowStart = rows;
}

// The font's row height and advance, and the characters a row holds.
function measure() {
    const box = view();
    const probe = box.querySelector('.probe > div');
    const rect = probe.getBoundingClientRect();
    rowHeight = rect.height / 10 || 18;
    advance = rect.width / 10 || 9.6;
    box.style.setProperty('--row', rowHeight + 'px');
    return Math.max(1, Math.floor((box.clientWidth - 2 * kPadLeft) / advance));
}

const totalHeight = () => rowStart[lineCount] * rowHeight;
const sightHeight = () => Math.max(0, view().clientHeight - 2 * kPadTop);
const mostTop = () => Math.max(0, totalHeight() - sightHeight());

// Content pixels per scrolled pixel: 1 unless the rows are too high.
function scale() {
    const box = view();
    const most = box.scrollHeight - box.clientHeight;
    return most > 0 && totalHeight() > kMostHeight ? mostTop() / most : 1;
}

function lineOfRow(row) {
    let lo = 0, hi = lineCount - 1;
    while (lo < hi) {
        const mid = (lo + hi + 1) >> 1;
        if (rowStart[mid] <= row)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// The text of a line, without its break.
function lineText(line, bytes = core.logBytes()) {
    decoder ??= new TextDecoder();
    return decoder.decode(lineBytes(line, bytes));
}

function render() {
    const box = view();
    const rows = box.querySelector('.rows > div');
    box.querySelector('.spacer').style.height = Math.min(totalHeight(), kMostHeight) + 'px';
    const firstRow = Math.floor(top / rowHeight);
    const inSight = Math.ceil(sightHeight() / rowHeight) + 1;
    const from = spotBefore(cursor, anchor) ? cursor : anchor, to = spotBefore(cursor, anchor) ? anchor : cursor;
    const selecting = !sameSpot(from, to);
    const made = [];
    if (lineCount > 0 && firstRow < rowStart[lineCount]) {
        const bytes = core.logBytes();
        for (let line = lineOfRow(firstRow), row = firstRow; line < lineCount && made.length < inSight; ++line) {
            const text = Array.from(lineText(line, bytes));
            const lastRow = rowStart[line + 1];
            for (; row < lastRow && made.length < inSight; ++row) {
                const start = (row - rowStart[line]) * perRow;
                const end = Math.min(text.length, start + perRow);
                const div = document.createElement('div');
                let selStart = end, selEnd = end;
                if (selecting && !spotBefore({ line, column: end }, from) && spotBefore({ line, column: start }, to)) {
                    selStart = from.line === line ? Math.min(Math.max(from.column, start), end) : start;
                    selEnd = to.line === line ? Math.min(Math.max(to.column, start), end) : end;
                }
                div.append(text.slice(start, selStart).join(''));
                // The line's break is selected when the selection goes on past it.
                const throughBreak = selecting && end === text.length && to.line > line &&
                    !spotBefore({ line, column: end }, from);
                if (selEnd > selStart || throughBreak) {
                    const sel = document.createElement('span');
                    sel.className = 'sel';
                    sel.textContent = text.slice(selStart, selEnd).join('') + (throughBreak ? ' ' : '');
                    div.append(sel);
                }
                div.append(text.slice(selEnd, end).join(''));
                made.push(div);
            }
        }
    }
    rows.replaceChildren(...made);
    // The rows' window over the box's client area, the rows in it moved up
    // by the part of the first one out of sight.
    rows.parentNode.style.top = box.scrollTop + kPadTop + 'px';
    rows.parentNode.style.height = sightHeight() + 'px';
    rows.style.transform = `translateY(${firstRow * rowHeight - top}px)`;
}

// Scrolls the rows so that pixel `to` of them is at the top of the box.
function scrollRowsTo(to) {
    const box = view();
    top = Math.min(Math.max(0, to), mostTop());
    box.scrollTop = Math.round(top / scale());
    scrollSet = box.scrollTop;
    render();
}

function scrolled() {
    const box = view();
    if (box.hidden || !rowStart)
        return;
    if (box.scrollTop !== scrollSet) {
        const most = box.scrollHeight - box.clientHeight;
        // The ends of the bar are the ends of the log.
        top = box.scrollTop >= most ? mostTop() : Math.min(box.scrollTop * scale(), mostTop());
        scrollSet = -1;
    }
    render();
}

// ---- the text's selection and copy ---------------------------------------

// The line and character at a point of the viewport.
function spotAt(x, y) {
    if (lineCount === 0)
        return { line: 0, column: 0 };
    const box = view();
    const rect = box.getBoundingClientRect();
    const rowInSight = Math.floor((y - rect.top - box.clientTop - kPadTop + (top % rowHeight)) / rowHeight);
    const row = Math.min(Math.max(0, Math.floor(top / rowHeight) + rowInSight), rowStart[lineCount] - 1);
    const line = lineOfRow(row);
    const column = Math.min(Math.max(0, Math.round((x - rect.left - box.clientLeft - kPadLeft) / advance)), perRow);
    return { line, column: Math.min((row - rowStart[line]) * perRow + column, charsOf(line)) };
}

// The selected text, lines joined by line feeds.
export function selectedLogText() {
    const from = spotBefore(cursor, anchor) ? cursor : anchor, to = spotBefore(cursor, anchor) ? anchor : cursor;
    if (sameSpot(from, to))
        return '';
    const bytes = core.logBytes();
    const first = Array.from(lineText(from.line, bytes));
    const last = Array.from(lineText(to.line, bytes));
    const end = starts[to.line + 1];
    decoder ??= new TextDecoder();
    const whole = decoder.decode(bytes.subarray(starts[from.line], end)).replace(/\r?\n$/, '').replace(/\r\n/g, '\n');
    const head = first.slice(0, from.column).join('').length;
    const tail = last.slice(to.column).join('').length;
    return whole.slice(head, whole.length - tail);
}

function selectAll() {
    anchor = { line: 0, column: 0 };
    cursor = lineCount ? { line: lineCount - 1, column: charsOf(lineCount - 1) } : anchor;
    render();
}

// Puts `text` on the clipboard within the user's own key press or click.
function copyText(text) {
    if (!text)
        return;
    const give = event => {
        event.clipboardData.setData('text/plain', text);
        event.preventDefault();
    };
    document.addEventListener('copy', give, { once: true });
    let done = false;
    try {
        done = document.execCommand('copy');
    } catch {
        done = false;
    }
    document.removeEventListener('copy', give);
    if (!done && navigator.clipboard)
        navigator.clipboard.writeText(text).catch(() => {});
}

function menuItems() {
    return [
        { id: 'logCopyAction', text: 'Kopiuj', run: () => copyText(selectedLogText()) },
        { id: 'logSelectAllAction', text: 'Zaznacz wszystko', run: selectAll },
    ];
}

function key(event) {
    const ctrl = (event.ctrlKey || event.metaKey) && !event.altKey;
    const k = event.key;
    const page = Math.max(rowHeight, Math.floor(sightHeight() / rowHeight) * rowHeight);
    if (ctrl && !event.shiftKey && k.toLowerCase() === 'c')
        copyText(selectedLogText());
    else if (ctrl && !event.shiftKey && k.toLowerCase() === 'a')
        selectAll();
    else if (event.altKey || event.ctrlKey || event.metaKey)
        return;
    else if (k === 'ArrowUp' || k === 'ArrowDown')
        scrollRowsTo(top + (k === 'ArrowUp' ? -rowHeight : rowHeight));
    else if (k === 'PageUp' || k === 'PageDown')
        scrollRowsTo(top + (k === 'PageUp' ? -page : page));
    else if (k === 'Home' || k === 'End')
        scrollRowsTo(k === 'Home' ? 0 : mostTop());
    else
        return;
    event.preventDefault();
}

// ---- shown, hidden, changed ----------------------------------------------

// The box in the place of #Memo1, with the log read afresh (`whole`) or from
// its last line on, scrolled to its end.
export function showLogView(whole) {
    const box = view();
    const memo = $('Memo1');
    if (box.hidden) {
        box.hidden = false;
        memo.hidden = true;
        if (document.activeElement === memo)
            box.focus();
        whole = true;
    }
    if (whole) {
        lineCount = 0;
        anchor = cursor = { line: 0, column: 0 };
    }
    const from = Math.max(0, lineCount - 1);
    readLines(from);
    const wide = measure();
    if (wide !== perRow) {
        perRow = wide;
        layRows(0);
    } else {
        layRows(whole ? 0 : from);
    }
    if (lineCount === 0 || spotBefore({ line: lineCount - 1, column: charsOf(lineCount - 1) }, cursor))
        anchor = cursor = { line: 0, column: 0 };
    render();
    scrollRowsTo(mostTop());
}

// #Memo1 back in its place; the view's index is let go.
export function hideLogView() {
    const box = view();
    if (box.hidden)
        return;
    box.hidden = true;
    $('Memo1').hidden = false;
    if (document.activeElement === box || document.activeElement === document.body)
        $('Memo1').focus({ preventScroll: true });
    starts = rowStart = null;
    lineCount = 0;
}

export function logViewShown() {
    return !view().hidden;
}

// The view's width changed: rows laid out afresh, the end kept in sight.
function resized() {
    if (view().hidden)
        return;
    const atEnd = top >= mostTop() - 1;
    const firstLine = lineCount ? lineOfRow(Math.floor(top / rowHeight)) : 0;
    const wide = measure();
    if (wide !== perRow) {
        perRow = wide;
        layRows(0);
    }
    scrollRowsTo(atEnd ? mostTop() : rowStart[firstLine] * rowHeight);
}

export function initLogView() {
    const box = view();
    box.addEventListener('scroll', scrolled);
    box.addEventListener('keydown', key);
    box.addEventListener('wheel', event => {
        if (scale() === 1)
            return; // the browser's own scrolling
        event.preventDefault();
        const unit = event.deltaMode === 1 ? rowHeight : event.deltaMode === 2 ? sightHeight() : 1;
        scrollRowsTo(top + event.deltaY * unit);
    }, { passive: false });
    // A finger moves the rows by its own pixels where the bar cannot.
    let fingerY = null;
    box.addEventListener('touchstart', event => {
        fingerY = event.touches.length === 1 ? event.touches[0].clientY : null;
    }, { passive: true });
    box.addEventListener('touchmove', event => {
        if (fingerY === null || scale() === 1 || event.touches.length !== 1)
            return;
        event.preventDefault();
        const y = event.touches[0].clientY;
        scrollRowsTo(top + fingerY - y);
        fingerY = y;
    }, { passive: false });
    // The mouse selects; the box keeps its focus for the keys.
    let lastPress = { time: -1e9, line: -1 };
    box.addEventListener('pointerdown', event => {
        if (event.pointerType !== 'mouse' || event.button !== 0)
            return;
        const rect = box.getBoundingClientRect();
        if (event.clientX >= rect.left + box.clientLeft + box.clientWidth)
            return; // the scroll bar
        event.preventDefault();
        box.focus({ preventScroll: true });
        cursor = spotAt(event.clientX, event.clientY);
        // A second press soon on the same line takes the whole line.
        const again = event.timeStamp - lastPress.time < 500 && lastPress.line === cursor.line;
        lastPress = { time: again ? -1e9 : event.timeStamp, line: cursor.line };
        if (again && !event.shiftKey) {
            anchor = { line: cursor.line, column: 0 };
            cursor = { line: cursor.line, column: lineCount ? charsOf(cursor.line) : 0 };
        } else if (!event.shiftKey) {
            anchor = cursor;
        }
        box.setPointerCapture(event.pointerId);
        render();
    });
    box.addEventListener('pointermove', event => {
        if (!box.hasPointerCapture(event.pointerId))
            return;
        const rect = box.getBoundingClientRect();
        if (event.clientY < rect.top)
            scrollRowsTo(top - rowHeight);
        else if (event.clientY > rect.bottom)
            scrollRowsTo(top + rowHeight);
        cursor = spotAt(event.clientX, event.clientY);
        render();
    });
    box.addEventListener('contextmenu', event => {
        event.preventDefault();
        openMenu(menuItems(), event.clientX, event.clientY, box);
    });
    openOnLongPress(box, (x, y) => openMenu(menuItems(), x, y, box));
    openOnMenuKey(box, (x, y) => openMenu(menuItems(), x, y, box));
    // Copy from the browser's own menu or keys while the box has the focus.
    document.addEventListener('copy', event => {
        if (document.activeElement !== box || box.hidden)
            return;
        const text = selectedLogText();
        if (text) {
            event.clipboardData.setData('text/plain', text);
            event.preventDefault();
        }
    });
    new ResizeObserver(resized).observe(box);
}

// What a test reads: the lines, the rows of each line, the text in sight.
export function logViewState() {
    const box = view();
    return {
        lines: lineCount, rows: rowStart[lineCount], perRow, rowHeight, top, mostTop: mostTop(), scale: scale(),
        shown: [...box.querySelectorAll('.rows > div > div')].map(d => d.textContent),
        selected: selectedLogText(),
    };
}

// Scrolls line `line` (from 0) to the top of the box, as far as it goes.
export function scrollLogToLine(line) {
    scrollRowsTo(rowStart[Math.min(Math.max(0, line), lineCount)] * rowHeight);
}
