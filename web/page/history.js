// The command line's history: the up and down arrows in it step through the
// log's lines, from after the last one, where the text typed before the
// first step waits.
import { $, core } from './core.js';

let historyIndex = -1;
let historyDraft = '';

// The next arrow key starts again from the end of the log.
export function resetHistory() {
    historyIndex = -1;
}

function showHistoryLine(index) {
    const komenda = $('komenda');
    const count = core.logLineCount();
    if (historyIndex < 0) {
        historyIndex = count;
        historyDraft = komenda.value;
    }
    index = Math.min(count, Math.max(0, index));
    if (count === 0)
        return;
    historyIndex = index;
    komenda.value = index === count ? historyDraft : core.logLine(index);
}

// One line up (-1) or down (+1) from the line shown.
export function stepHistory(delta) {
    const start = historyIndex < 0 ? core.logLineCount() : historyIndex;
    showHistoryLine(start + delta);
}
