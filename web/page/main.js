// The page: the main window's panel and diagram over the core compiled to
// WebAssembly. The core does the work (commands, log, replay, pictures,
// listing, texts); this module wires the controls to it as the window does.
//
// Test interface. When the page is ready it sets window.fazorys and resolves
// window.fazorysReady (created when this module starts). Every method is
// synchronous unless marked async; none shows a box.
//   setSeparator(sep)          "." or ","; as the page's switch, then a repaint.
//   setDiagramSize(w, h)       fixes the backing store of `w` to w x h device
//                              pixels and repaints; null, null lets it follow
//                              its element again.
//   setSettings({grid, axes, gridStepText, scaleU, scaleI, labels})
//                              any subset, set as the user would set the
//                              controls (the grid step text as typed), then
//                              one repaint; returns its error box text or null.
//   async openLog(bytes, answer)
//                              what "Otwórz" does after the file picker, every
//                              "Jesteś pewny?" of it answered 'yes' or 'no';
//                              resolves to {error, line} (line from 1, or 0).
//   fit()                      "Dopasuj skale"; the error text or null.
//   listing()                  the listing's lines.
//   stateJson()                the state as `fazorys --json` prints it, with
//                              the failure of the last open (or of a fit).
//   waveformPixels(w, h)       {width, height, data} of the waveforms the core
//                              draws now at that size, or {error, width,
//                              height, data} with the part drawn before it.
//   diagramPixels()            getImageData of `w` as {width, height, data}.
//   redrawWaveforms()          the waveforms' panel repainted (shown first).
//   diagramLabels()            the names' boxes {x, y, width, height, text}
//                              the core placed on `w`.
//   setLogCapacity(bytes)      the log's capacity (tests of large files).
//   setAnswerer(fn | null)     fn(boxId, text) answers every box instead of
//                              the user: 'OK', 'yes', 'no' or 'cancel'.
// Errors are given as the error box shows them before shortening.
import createFazorysCore from './fazorys_core.js';
import { askClearConfirmation, modalBoxOpen, runWhenNoModalBox, setScriptedAnswer, showErrorBox, showMessage } from './dialogs.js';
import { SpinEdit, UpDown, makeMovable } from './controls.js';
import { UndoStack } from './undo.js';

let resolveReady;
window.fazorysReady = new Promise(resolve => (resolveReady = resolve));

const $ = id => document.getElementById(id);

// The decimal separator of the browser's language.
function languageSeparator() {
    try {
        const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
        const decimal = parts.find(p => p.type === 'decimal');
        return decimal && decimal.value === ',' ? ',' : '.';
    } catch {
        return '.';
    }
}

const module = await createFazorysCore();
let separator = languageSeparator();
const core = new module.WebSession(separator);

const w = $('w');
const komenda = $('komenda');
const Memo1 = $('Memo1');
const Memo2 = $('Memo2');
const CheckSiatka = $('CheckSiatka');
const CheckOs = $('CheckOs');
const skalau = $('skalau');
const skalai = $('skalai');
const Frame2 = $('Frame2');
const Form3 = $('Form3');
const ws = $('ws');
const context = w.getContext('2d', { willReadFrequently: true });

document.querySelector('#ErrorBox .caption').textContent = module.applicationTitle();
document.querySelector('#MessageBox .caption').textContent = module.applicationTitle();
document.querySelector('#ConfirmBox .caption').textContent = module.confirmTitle();
const question = module.confirmQuestion();

let labels = false;
let fixedSize = null; // the test interface's size of `w`
let pictureDirty = false;
let pictureScheduled = false;
let repaintPending = false;
let busy = false; // an open runs: other input waits

// ---- repaints -------------------------------------------------------------

// The size of `w`'s backing store: its element in device pixels.
let elementPixels = { width: 1128, height: 743 };

function diagramSize() {
    return fixedSize || elementPixels;
}

// Gives the core the panel's settings, as the window reads its controls at
// every repaint.
function pushSettings() {
    const size = diagramSize();
    core.setDiagramSize(size.width, size.height);
    core.setGrid(CheckSiatka.checked);
    core.setAxes(CheckOs.checked);
    core.setLabels(labels);
    core.setGridStepText(SpinEdit1.text);
    core.setScales(skalau.value, skalai.value);
}

// Repaints the diagram and rebuilds the listing: every effect but the
// pixels now; the picture once control is back in the event loop or a box
// opens. Returns the error text or ''.
function redrawDiagram() {
    pushSettings();
    const error = core.repaint();
    schedulePicture();
    return error;
}

function schedulePicture() {
    pictureDirty = true;
    if (!pictureScheduled) {
        pictureScheduled = true;
        setTimeout(flushPicture, 0);
    }
}

// The core's pixels where they lie in its memory, without a copy: the view
// is used at once, before the memory can grow and move.
function clampedView(bytes) {
    return new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
}

function flushPicture() {
    pictureScheduled = false;
    if (!pictureDirty)
        return;
    pictureDirty = false;
    core.drawDiagram();
    const width = core.diagramWidth(), height = core.diagramHeight();
    if (w.width !== width || w.height !== height) {
        w.width = width;
        w.height = height;
    }
    if (width > 0 && height > 0) {
        context.putImageData(new ImageData(clampedView(core.diagramPixels()), width, height), 0, 0);
        drawLabels(context, core.diagramLabels());
    }
    const listing = core.listing();
    const lines = [];
    for (let i = 0; i < listing.size(); i++)
        lines.push(listing.get(i));
    listing.delete();
    Memo2.value = lines.join('\n');
}

// The names beside the arrows, in the page's font.
function drawLabels(ctx, list) {
    if (!list.length)
        return;
    ctx.save();
    ctx.font = 'bold 13px "Liberation Sans", Arial, sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    for (const label of list) {
        const c = label.color;
        ctx.fillStyle = `rgb(${c & 0xff}, ${(c >> 8) & 0xff}, ${(c >> 16) & 0xff})`;
        ctx.fillText(label.text, label.x + label.width / 2, label.y + label.height / 2);
    }
    ctx.restore();
}

// ---- the log box ----------------------------------------------------------

let shownLogLength = 0;
let logShownWhole = false;

function shownText(text) {
    return text.replace(/\r\n/g, '\n');
}

// What was appended since the last call is added at the end; the whole text
// is set after the log was emptied or replaced.
function showLog() {
    const length = core.logLength();
    if (logShownWhole && length === shownLogLength)
        return;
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

function logReplaced() {
    logShownWhole = false;
}

// ---- errors ----------------------------------------------------------------

// Shows the error box for `error` (if any) over the current log and picture.
async function report(error) {
    if (!error)
        return;
    showLog();
    flushPicture();
    await showErrorBox(module.shownMessage(module.boxMessage(error)));
}

// A repaint asked for by the event loop: waits while a box is open, so no box
// opens over it.
function scheduleRepaint() {
    if (repaintPending)
        return;
    repaintPending = true;
    setTimeout(() => runWhenNoModalBox(() => {
        repaintPending = false;
        if (busy) {
            scheduleRepaint();
            return;
        }
        report(redrawDiagram());
    }), 0);
}

// ---- undo ------------------------------------------------------------------

function captureSettings() {
    return {
        scaleU: skalau.value, scaleI: skalai.value, gridStepText: SpinEdit1.text,
        upDown1: UpDown1.position, upDown2: UpDown2.position,
        grid: CheckSiatka.checked, axes: CheckOs.checked,
    };
}

function restoreSettings(s) {
    skalau.value = s.scaleU;
    skalai.value = s.scaleI;
    SpinEdit1.input.value = s.gridStepText;
    UpDown1.setPosition(s.upDown1);
    UpDown2.setPosition(s.upDown2);
    CheckSiatka.checked = s.grid;
    CheckOs.checked = s.axes;
}

const undo = new UndoStack(core, captureSettings, (settings) => {
    restoreSettings(settings);
    logReplaced();
    historyIndex = -1;
    showLog();
    report(redrawDiagram());
});

// ---- the handlers ----------------------------------------------------------

const UpDown1 = new UpDown($('UpDown1'), -9, 9, () => UpDown1Click(), () => modalBoxOpen());
const UpDown2 = new UpDown($('UpDown2'), -9, 9, () => UpDown2Click(), () => modalBoxOpen());
const SpinEdit1 = new SpinEdit($('SpinEdit1'), document.querySelector('.spin .updown'), module, separator,
    () => SpinEdit1Change(), () => modalBoxOpen());

function FormCreate() {
    SpinEdit1.input.value = '40';
    undo.settle();
    return redrawDiagram();
}

function CheckSiatkaClick() {
    report(undo.record('Siatka i osie', null, () => redrawDiagram()));
}

function UpDown1Click() {
    report(undo.record('Skala napięcia', null, () => {
        skalau.value = module.scaleText(UpDown1.position, separator);
        return redrawDiagram();
    }));
}

function UpDown2Click() {
    report(undo.record('Skala prądu', null, () => {
        skalai.value = module.scaleText(UpDown2.position, separator);
        return redrawDiagram();
    }));
}

function SpinEdit1Change() {
    // Keystrokes in the box merge into one step.
    report(undo.record('Skala siatki', 'grid-step', () => redrawDiagram()));
}

async function komendaKeyPress() {
    historyIndex = -1;
    const line = komenda.value;
    let error = '';
    await undo.recordAsync('Polecenie', async () => {
        error = core.logTypedLine(line); // logged before it runs
        if (error)
            return;
        let answer = true;
        if (core.lineAsksToClear(line)) {
            // The box is modal: what lies under it is shown as it stands.
            showLog();
            flushPicture();
            answer = await ask();
        }
        pushSettings();
        error = core.runLoggedLine(line, answer);
        schedulePicture();
        if (core.logLength() < shownLogLength)
            logReplaced();
        showLog();
        if (!error)
            komenda.value = '';
    });
    await report(error);
}

// The answerer of the test interface, or the real box.
let answerer = null;
async function ask() {
    if (answerer)
        return answerer('ConfirmBox', question) === 'yes';
    return askClearConfirmation(question);
}

function BitBtn1Click() {
    // The log's bytes exactly, as the window writes them.
    const blob = new Blob([core.logBytes().slice()], { type: 'application/octet-stream' });
    download(blob, 'wektory.fzr');
}

function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 0);
}

function BitBtn2Click() {
    const input = $('openFile');
    input.value = '';
    input.click();
}

$('openFile').addEventListener('change', () => {
    const file = $('openFile').files[0];
    if (file) // a cancelled picker does nothing at all
        openFile(file);
});

// Reads the whole file before anything changes: a file that cannot be read
// leaves the log and the phasors as they were.
async function openFile(file) {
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
}

// Decodes the bytes, asks the question of the opening "c", and replays the
// log line by line with a repaint after each; a C line in it asks again.
// With `answer` given ('yes' or 'no') every question takes it unasked.
async function openBytes(bytes, answer) {
    if (busy)
        return { error: null, line: 0 };
    let error = core.decodeLog(bytes);
    if (error)
        return { error, line: 0 };
    const answerQuestion = async () => {
        if (answer !== null)
            return answer === 'yes';
        showLog();
        flushPicture();
        return ask();
    };
    busy = true;
    try {
        await undo.recordAsync('Otwórz', async () => {
            const first = await answerQuestion();
            pushSettings();
            error = core.beginOpen(first);
            logReplaced();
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
            if (core.logLength() < shownLogLength)
                logReplaced();
            showLog();
            schedulePicture();
        });
    } finally {
        busy = false;
    }
    return { error: error || null, line: error ? core.failedLine() : 0 };
}

function BitBtn3Click() {
    Frame2.hidden = !Frame2.hidden;
}

// ---- the waveforms ---------------------------------------------------------

const wsContext = ws.getContext('2d', { willReadFrequently: true });
const client = Form3.querySelector('.client');
let form3Shown = false;

function RedrawWaveforms() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.round(client.clientWidth * ratio);
    const height = Math.round(client.clientHeight * ratio);
    pushSettings();
    const error = core.drawWaveforms(width, height);
    ws.width = width;
    ws.height = height;
    ws.style.width = width / ratio + 'px';
    ws.style.height = height / ratio + 'px';
    if (width > 0 && height > 0)
        wsContext.putImageData(new ImageData(clampedView(core.waveformPixels()), width, height), 0, 0);
    return error;
}

async function BitBtn4Click() {
    if (!form3Shown) {
        // The first press: the window's design size and place.
        Form3.hidden = false;
        Form3.style.visibility = 'hidden';
        const caption = Form3.querySelector('.caption').offsetHeight;
        Form3.style.width = 942 + 'px';
        Form3.style.height = 822 + caption + 'px';
        Form3.style.left = Math.max(0, Math.min(748, window.innerWidth - 944)) + 'px';
        Form3.style.top = Math.max(0, Math.min(182, window.innerHeight - 822 - caption)) + 'px';
        Form3.hidden = true;
        Form3.style.visibility = '';
    }
    const wasHidden = Form3.hidden;
    Form3.hidden = false;
    const error = RedrawWaveforms();
    if (error) {
        // An error ends the handler before the window is shown.
        Form3.hidden = wasHidden;
        await report(error);
        return;
    }
    form3Shown = true;
    Form3.style.zIndex = '11';
}

makeMovable(Form3, Form3.querySelector('.caption'));
Form3.querySelector('.close').addEventListener('click', () => (Form3.hidden = true));
let waveResizePending = false;
let lastClientSize = '';
new ResizeObserver(() => {
    const size = client.clientWidth + 'x' + client.clientHeight;
    if (Form3.hidden || size === lastClientSize || waveResizePending) {
        lastClientSize = size;
        return;
    }
    lastClientSize = size;
    waveResizePending = true;
    setTimeout(() => runWhenNoModalBox(() => {
        waveResizePending = false;
        if (!Form3.hidden)
            report(RedrawWaveforms());
    }), 0);
}).observe(client);

// ---- the extras: context menus, export, copy, fit, history -----------------

const menu = $('menu');

function showMenu(event, items) {
    event.preventDefault();
    menu.replaceChildren();
    for (const item of items) {
        const b = document.createElement('button');
        b.textContent = item.text;
        b.id = item.id;
        if (item.checked !== undefined) {
            b.setAttribute('role', 'menuitemcheckbox');
            b.setAttribute('aria-checked', String(item.checked));
        }
        b.addEventListener('click', () => {
            menu.hidden = true;
            item.run();
        });
        menu.appendChild(b);
    }
    menu.hidden = false;
    menu.style.left = Math.min(event.clientX, window.innerWidth - menu.offsetWidth) + 'px';
    menu.style.top = Math.min(event.clientY, window.innerHeight - menu.offsetHeight) + 'px';
    menu.firstChild.focus();
}

document.addEventListener('pointerdown', event => {
    if (!menu.hidden && !menu.contains(event.target))
        menu.hidden = true;
});
menu.addEventListener('keydown', event => {
    if (event.key === 'Escape')
        menu.hidden = true;
});

w.addEventListener('contextmenu', event => showMenu(event, [
    { id: 'labelsAction', text: 'Etykiety', checked: labels, run: () => {
        labels = !labels;
        report(redrawDiagram());
    } },
    { id: 'exportAction', text: 'Eksportuj obraz…', run: ExportDiagram },
    { id: 'copyAction', text: 'Kopiuj obraz', run: CopyDiagram },
    { id: 'fitAction', text: 'Dopasuj skale', run: () => report(FitScales()) },
]));

ws.addEventListener('contextmenu', event => showMenu(event, [
    { id: 'waveExportAction', text: 'Eksportuj obraz…', run: () => ws.toBlob(b => download(b, 'przebiegi.png'), 'image/png') },
    { id: 'waveCopyAction', text: 'Kopiuj obraz', run: () => copyCanvas(ws) },
]));

function ExportDiagram() {
    flushPicture();
    w.toBlob(blob => download(blob, 'wykres.png'), 'image/png');
}

function CopyDiagram() {
    flushPicture();
    copyCanvas(w);
}

async function copyCanvas(canvas) {
    try {
        if (!navigator.clipboard || typeof ClipboardItem === 'undefined')
            throw new Error('no clipboard');
        const blob = await new Promise(resolve => canvas.toBlob(resolve, 'image/png'));
        await navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
    } catch {
        await showMessage('Przeglądarka nie pozwala skopiować obrazu do schowka. Użyj „Eksportuj obraz…”.');
    }
}

function FitScales() {
    return undo.record('Dopasuj skale', null, () => {
        pushSettings();
        const fitted = core.fitScales();
        if (fitted.voltage) {
            UpDown1.setPosition(fitted.voltage.position);
            skalau.value = fitted.voltage.text;
        }
        if (fitted.current) {
            UpDown2.setPosition(fitted.current.position);
            skalai.value = fitted.current.text;
        }
        return redrawDiagram();
    });
}

let historyIndex = -1;
let historyDraft = '';

function showHistoryLine(index) {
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

function shortcut(event) {
    const key = event.key.toLowerCase();
    const ctrl = event.ctrlKey || event.metaKey;
    if (!ctrl || event.altKey)
        return false;
    if (key === 'z' && !event.shiftKey)
        undo.undo();
    else if (key === 'y' || (key === 'z' && event.shiftKey))
        undo.redo();
    else if (key === 'e')
        ExportDiagram();
    else if (key === 'o')
        BitBtn2Click();
    else if (key === 's')
        BitBtn1Click();
    else
        return false;
    return true;
}

komenda.addEventListener('keydown', event => {
    if (event.isComposing)
        return;
    if (event.key === 'Enter') {
        event.preventDefault();
        if (!busy)
            komendaKeyPress();
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        const start = historyIndex < 0 ? core.logLineCount() : historyIndex;
        showHistoryLine(start + (event.key === 'ArrowUp' ? -1 : +1));
    } else if (shortcut(event)) {
        event.preventDefault();
    }
});

document.addEventListener('keydown', event => {
    if (event.target === komenda || modalBoxOpen() || busy)
        return;
    // Text boxes keep their own undo of their text.
    const editing = event.target instanceof HTMLTextAreaElement && !event.target.readOnly ||
        event.target instanceof HTMLInputElement && event.target.type === 'text';
    const key = event.key.toLowerCase();
    if (editing && (key === 'z' || key === 'y'))
        return;
    if (shortcut(event))
        event.preventDefault();
});

// Files dropped on the page open as "Otwórz" opens them.
document.addEventListener('dragover', event => event.preventDefault());
document.addEventListener('drop', event => {
    event.preventDefault();
    const files = event.dataTransfer && event.dataTransfer.files;
    if (files && files.length === 1 && !busy && !modalBoxOpen())
        openFile(files[0]);
});

// ---- layout: the splitter, resizes, the separator switch --------------------

const Panel1 = $('Panel1');
const Panel2 = $('Panel2');
const Splitter1 = $('Splitter1');
Splitter1.addEventListener('pointerdown', event => {
    event.preventDefault();
    Splitter1.setPointerCapture(event.pointerId);
    const startX = event.clientX, startWidth = Panel1.offsetWidth;
    const move = e => {
        const max = document.body.clientWidth - 3 - 120;
        Panel1.style.width = Math.max(30, Math.min(max, startWidth + e.clientX - startX)) + 'px';
    };
    const up = () => {
        Splitter1.removeEventListener('pointermove', move);
        Splitter1.removeEventListener('pointerup', up);
    };
    Splitter1.addEventListener('pointermove', move);
    Splitter1.addEventListener('pointerup', up);
});

// `w` fills its panel; its backing store has the element's size in device
// pixels, so the core's pixels are shown one to one.
new ResizeObserver(entries => {
    const entry = entries[0];
    let width, height;
    if (entry.devicePixelContentBoxSize) {
        width = entry.devicePixelContentBoxSize[0].inlineSize;
        height = entry.devicePixelContentBoxSize[0].blockSize;
    } else {
        const ratio = window.devicePixelRatio || 1;
        width = Math.round(entry.contentRect.width * ratio);
        height = Math.round(entry.contentRect.height * ratio);
    }
    if (width === elementPixels.width && height === elementPixels.height)
        return;
    elementPixels = { width, height };
    if (!fixedSize)
        scheduleRepaint();
}).observe(w, { box: 'device-pixel-content-box' });

const separatorChoice = $('separator');
separatorChoice.value = separator;
separatorChoice.addEventListener('change', () => {
    setSeparator(separatorChoice.value);
    report(redrawDiagram());
});

function setSeparator(next) {
    if (next === separator)
        return;
    // Scale texts an up-down wrote follow the separator.
    for (const [box, upDown] of [[skalau, UpDown1], [skalai, UpDown2]]) {
        if (box.value === module.scaleText(upDown.position, separator))
            box.value = module.scaleText(upDown.position, next);
    }
    separator = next;
    separatorChoice.value = next;
    SpinEdit1.separator = next;
    core.setSeparator(next);
}

// ---- wiring ---------------------------------------------------------------

CheckSiatka.addEventListener('click', CheckSiatkaClick);
CheckOs.addEventListener('click', CheckSiatkaClick);
$('BitBtn1').addEventListener('click', BitBtn1Click);
$('BitBtn2').addEventListener('click', BitBtn2Click);
$('BitBtn3').addEventListener('click', BitBtn3Click);
$('BitBtn4').addEventListener('click', BitBtn4Click);
Frame2.querySelector('textarea').value = (() => {
    const lines = module.instructionLines();
    const out = [];
    for (let i = 0; i < lines.size(); i++)
        out.push(lines.get(i));
    lines.delete();
    return out.join('\n');
})();

// Start-up: the first picture as soon as the panel is laid out.
{
    const rect = w.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    elementPixels = { width: Math.round(rect.width * ratio), height: Math.round(rect.height * ratio) };
}
await report(FormCreate());
flushPicture();
komenda.focus();

// ---- the test interface ---------------------------------------------------

function imageOf(ctx, canvas) {
    const data = ctx.getImageData(0, 0, canvas.width, canvas.height);
    return { width: data.width, height: data.height, data: data.data };
}

window.fazorys = {
    setSeparator(sep) {
        setSeparator(sep);
        return redrawDiagram() || null;
    },
    setDiagramSize(width, height) {
        fixedSize = width === null || width === undefined ? null : { width, height };
        if (fixedSize) {
            w.style.width = width / (window.devicePixelRatio || 1) + 'px';
            w.style.height = height / (window.devicePixelRatio || 1) + 'px';
        } else {
            w.style.width = '';
            w.style.height = '';
        }
        const error = redrawDiagram();
        flushPicture();
        return error || null;
    },
    setSettings(s) {
        if (s.grid !== undefined)
            CheckSiatka.checked = !!s.grid;
        if (s.axes !== undefined)
            CheckOs.checked = !!s.axes;
        if (s.gridStepText !== undefined)
            SpinEdit1.input.value = s.gridStepText;
        if (s.scaleU !== undefined)
            skalau.value = s.scaleU;
        if (s.scaleI !== undefined)
            skalai.value = s.scaleI;
        if (s.labels !== undefined)
            labels = !!s.labels;
        undo.settle();
        return redrawDiagram() || null;
    },
    async openLog(bytes, answer) {
        return openBytes(bytes, answer === 'no' ? 'no' : 'yes');
    },
    fit() {
        const error = FitScales();
        if (error)
            core.noteFailure(error);
        return error || null;
    },
    listing() {
        flushPicture();
        return Memo2.value === '' ? [] : Memo2.value.split('\n');
    },
    stateJson() {
        return core.stateJson();
    },
    waveformPixels(width, height) {
        pushSettings();
        const error = core.drawWaveforms(width, height);
        const data = new Uint8ClampedArray(core.waveformPixels());
        return error ? { error, width, height, data } : { width, height, data };
    },
    // The waveforms' panel repainted at its size, as its button does, with
    // nothing returned: what a benchmark times.
    redrawWaveforms() {
        if (Form3.hidden)
            BitBtn4Click();
        return RedrawWaveforms() || null;
    },
    diagramLabels() {
        flushPicture();
        return Array.from(core.diagramLabels(), (l) => ({ x: l.x, y: l.y, width: l.width, height: l.height, text: l.text }));
    },
    diagramPixels() {
        flushPicture();
        return imageOf(context, w);
    },
    setLogCapacity(bytes) {
        core.setLogCapacity(bytes);
    },
    setAnswerer(fn) {
        answerer = fn;
        setScriptedAnswer(fn);
    },
};
resolveReady(window.fazorys);
