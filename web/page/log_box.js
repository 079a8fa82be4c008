// The log box: the log's text as the core holds it, line breaks as the
// browser's text box shows them. A log longer than kPlainBytes is shown by
// log_view.js instead, which lays out only the rows in sight: the text box
// takes seconds to lay out a few megabytes and minutes for the largest log.
import { $, core } from './core.js';
import { hideLogView, showLogView } from './log_view.js';

const kPlainBytes = 256 * 1024;

let shownLogLength = 0;
let logShownWhole = false;

function shownText(text) {
    return text.replace(/\r\n/g, '\n');
}

// What was appended since the last call is added at the end; the whole text
// is set after the log was emptied or replaced.
export function showLog() {
    const length = core.logLength();
    if (logShownWhole && length === shownLogLength)
        return;
    if (length > kPlainBytes) {
        $('Memo1').value = '';
        showLogView(!logShownWhole || length < shownLogLength);
        shownLogLength = length;
        logShownWhole = true;
        return;
    }
    const Memo1 = $('Memo1');
    if (!$('LogView').hidden) {
        hideLogView();
        logShownWhole = false;
    }
    if (logShownWhole && length > shownLogLength) {
        const added = shownText(core.logText(shownLogLength));
        Memo1.setRangeText(added, Memo1.value.length, Memo1.value.length, 'end');
    } else {
        Memo1.value = shownText(core.logText(0));
    }
    shownLogLength = length;
    logShownWhole = true;
    Memo1.scrollTop = Memo1.scrollHeight;
}

// The next showLog sets the whole text.
export function logReplaced() {
    logShownWhole = false;
}

// After a command or an open: a log shorter than the one shown was emptied
// on the way, so it is shown whole.
export function showChangedLog() {
    if (core.logLength() < shownLogLength)
        logReplaced();
    showLog();
}
