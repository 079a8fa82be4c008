// Saving the log, and opening a log file (the picker, a dropped file or
// bytes from elsewhere) and replaying it.
import { $, core, module } from './core.js';
import { askClearConfirmation } from './dialogs.js';
import { logReplaced, showChangedLog, showLog } from './log_box.js';
import { undo } from './panel.js';
import { flushPicture, pushSettings, report, schedulePicture } from './repaint.js';
import { opening, setOpening } from './state.js';

export function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 0);
}

export function saveLog() {
    // The log's bytes exactly, as the window writes them.
    const blob = new Blob([core.logBytes().slice()], { type: 'application/octet-stream' });
    download(blob, 'wektory.fzr');
}

// "Otwórz": the file picker, then the file opened.
export function pickFile() {
    const input = $('openFile');
    input.value = '';
    input.click();
}

// The buttons "Zapisz" and "Otwórz" and the file picker.
export function initOpen() {
    $('openFile').addEventListener('change', () => {
        const file = $('openFile').files[0];
        if (file) // a cancelled picker does nothing at all
            openFile(file);
    });
    $('BitBtn1').addEventListener('click', saveLog);
    $('BitBtn2').addEventListener('click', pickFile);
}

// Reads the whole file before anything changes: a file that cannot be read
// leaves the log and the phasors as they were. Resolves to openBytes's
// result, or undefined when the file was refused before anything changed.
export async function openFile(file) {
    let bytes;
    try {
        bytes = new Uint8Array(await file.arrayBuffer());
    } catch (e) {
        await report(`Cannot open file "${file.name}". ${e && e.message ? e.message : 'The file cannot be read'}`);
        return;
    }
    // A picture or a program picked by mistake would open as the few bytes
    // before its first NUL, after the log was emptied: it is refused first.
    if (module.WebSession.holdsDataAfterNul(bytes)) {
        await report(`Cannot open file "${file.name}". It holds binary data, not command lines`);
        return;
    }
    const result = await openBytes(bytes, null);
    await report(result.error);
    return result;
}

// Decodes the bytes, asks the question of the opening "c", and replays the
// log line by line with a repaint after each; a C line in it asks again.
// With `answer` given ('yes' or 'no') every question takes it unasked.
// Options: `decoded` (the core holds the text already: bytes are not read),
// `askFirst: false` (the opening "c" clears unasked), `before` (run in the
// same undo step before the replay), `after` (run in it once the replay has
// ended, before the picture). Resolves to {error, line} (line from 1,
// or 0); shows no error box.
export async function openBytes(bytes, answer, { decoded = false, askFirst = true, before = null, after = null } = {}) {
    if (opening())
        return { error: null, line: 0 };
    let error = decoded ? '' : core.decodeLog(bytes);
    if (error)
        return { error, line: 0 };
    const answerQuestion = async () => {
        if (answer !== null)
            return answer === 'yes';
        showLog();
        flushPicture();
        return askClearConfirmation();
    };
    setOpening(true);
    try {
        await undo.recordAsync('Otwórz', async () => {
            const first = askFirst ? await answerQuestion() : true;
            if (before)
                before();
            pushSettings();
            error = core.beginOpen(first);
            logReplaced();
            const komenda = $('komenda');
            let started = performance.now();
            while (!error && !core.replayDone()) {
                const asks = core.nextLineAsks();
                error = core.replay(4096, asks ? await answerQuestion() : true);
                if (core.replayedLines() > 0 && komenda.value !== '')
                    komenda.value = '';
                if (answer === null && performance.now() - started > 100) {
                    // A long log keeps the page alive while it opens.
                    showLog();
                    await new Promise(resolve => setTimeout(resolve, 0));
                    started = performance.now();
                }
            }
            if (after)
                after();
            showChangedLog();
            schedulePicture();
        });
    } finally {
        setOpening(false);
    }
    return { error: error || null, line: error ? core.failedLine() : 0 };
}
