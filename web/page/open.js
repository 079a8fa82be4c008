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

// The bytes a file is read in: the core takes them one slice at a time.
const kSliceBytes = 1 << 20;

// Reads `blob` into the core slice by slice through the log file's decoder,
// stopping where it stops: at the NUL that ends the text (once the bytes
// after it show whether they hold data), or as soon as the text cannot fit.
// The page never holds more than one slice of it, and the core no more than
// the capacity and a slice. Resolves to the core's {error} or {binary}, or {}
// with the text kept for the replay; data after the NUL is refused when
// `refuseBinary`.
async function decodeBlob(blob, refuseBinary) {
    core.beginDecode();
    for (let at = 0; at < blob.size; at += kSliceBytes) {
        let bytes;
        try {
            bytes = new Uint8Array(await blob.slice(at, at + kSliceBytes).arrayBuffer());
        } catch (e) {
            core.finishDecode(false);
            throw e;
        }
        if (!core.decodeSlice(bytes))
            break;
    }
    return core.finishDecode(refuseBinary);
}

// Reads the file before anything changes: a file that cannot be read
// leaves the log and the phasors as they were. Resolves to openBytes's
// result, or undefined when the file was refused before anything changed.
export async function openFile(file) {
    if (opening())
        return { error: null, line: 0 };
    let decoded;
    try {
        decoded = await decodeBlob(file, true);
    } catch (e) {
        await report(`Cannot open file "${file.name}". ${e && e.message ? e.message : 'The file cannot be read'}`);
        return;
    }
    // A picture or a program picked by mistake would open as the few bytes
    // before its first NUL, after the log was emptied: it is refused first.
    if (decoded.binary) {
        await report(`Cannot open file "${file.name}". It holds binary data, not command lines`);
        return;
    }
    if (decoded.error) {
        await report(decoded.error);
        return;
    }
    const result = await openBytes(null, null, { decoded: true });
    await report(result.error);
    return result;
}

// Decodes the bytes (whole: they are in memory already), asks the question
// of the opening "c", and replays the log line by line with a repaint after
// each; a C line in it asks again.
// With `answer` given ('yes' or 'no') every question takes it unasked.
// Options: `decoded` (the core holds the text already: bytes are not read),
// `askFirst: false` (the opening "c" clears unasked), `before` (run in the
// same undo step before the replay), `after` (run in it once the replay has
// ended, before the picture). Resolves to {error, line} (line from 1,
// or 0); shows no error box.
export async function openBytes(bytes, answer, { decoded = false, askFirst = true, before = null, after = null } = {}) {
    if (opening())
        return { error: null, line: 0 };
    let error = decoded ? '' : (await decodeBlob(new Blob([bytes]), false)).error;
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
        await undo.recordAsync(async () => {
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
