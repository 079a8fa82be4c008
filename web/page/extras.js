// The extras around the panel: context menus, the image's export and copy,
// fitting the scales, the command line's keys, keyboard shortcuts and
// dropped files.
import { $, core } from './core.js';
import { modalBoxOpen, showMessage } from './dialogs.js';
import { stepHistory } from './history.js';
import { initMenu, openMenu, openOnLongPress, openOnMenuKey } from './menu.js';
import { download, openFile, pickFile, saveLog } from './open.js';
import { runTypedLine, undo } from './panel.js';
import { flushPicture, pushSettings, redrawDiagram, report } from './repaint.js';
import { diagramCanvas, labelsShown, opening, setFittedScales, setLabels, waveformCanvas } from './state.js';

// The context menus' items, in order: {id, text, run, checked}, where
// checked (optional) is a function giving the item's check mark when the
// menu opens.
const menus = {
    diagram: [
        { id: 'labelsAction', text: 'Etykiety', checked: () => labelsShown(), run: () => {
            setLabels(!labelsShown());
            report(redrawDiagram());
        } },
        { id: 'exportAction', text: 'Eksportuj obraz…', run: exportDiagram },
        { id: 'copyAction', text: 'Kopiuj obraz', run: copyDiagram },
        { id: 'fitAction', text: 'Dopasuj skale', run: () => report(fitScales()) },
    ],
    waveforms: [
        { id: 'waveExportAction', text: 'Eksportuj obraz…', run: () => waveformCanvas().toBlob(b => download(b, 'przebiegi.png'), 'image/png') },
        { id: 'waveCopyAction', text: 'Kopiuj obraz', run: () => copyCanvas(waveformCanvas()) },
    ],
};

// Adds an item to the context menu of the diagram ('diagram') or of the
// waveforms ('waveforms'): before the item with id `beforeId`, or last.
export function addMenuItem(menuName, item, beforeId = null) {
    const items = menus[menuName];
    const at = items.findIndex(i => i.id === beforeId);
    items.splice(at < 0 ? items.length : at, 0, item);
}

// The menus open on their canvases by a right click, a long press or the
// Menu key, and the diagram's also by the menu button; they close on a press
// elsewhere or Escape.
function initMenus() {
    initMenu();
    for (const [canvas, items] of [[diagramCanvas(), menus.diagram], [waveformCanvas(), menus.waveforms]]) {
        canvas.addEventListener('contextmenu', event => {
            event.preventDefault();
            openMenu(items, event.clientX, event.clientY, canvas);
        });
        openOnLongPress(canvas, (x, y) => openMenu(items, x, y, canvas));
        openOnMenuKey(canvas, (x, y) => openMenu(items, x, y, canvas));
    }
    const button = $('MenuButton');
    button.addEventListener('click', () => {
        const rect = button.getBoundingClientRect();
        openMenu(menus.diagram, rect.right, rect.bottom, button);
    });
}

// The diagram as shown, downloaded as a PNG file.
export function exportDiagram() {
    flushPicture();
    diagramCanvas().toBlob(blob => download(blob, 'wykres.png'), 'image/png');
}

function copyDiagram() {
    flushPicture();
    copyCanvas(diagramCanvas());
}

export async function copyCanvas(canvas) {
    try {
        if (!navigator.clipboard || typeof ClipboardItem === 'undefined')
            throw new Error('no clipboard');
        // The clipboard is given the promise of the PNG, not the PNG once made:
        // some engines allow the write only within the click's own turn.
        const blob = new Promise((resolve, reject) => canvas.toBlob(
            made => (made ? resolve(made) : reject(new Error('no picture'))), 'image/png'));
        await navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
    } catch {
        await showMessage('Przeglądarka nie pozwala skopiować obrazu do schowka. Użyj „Eksportuj obraz…”.');
    }
}

// "Dopasuj skale" as one step of the undo; returns the error text or ''.
export function fitScales() {
    return undo.record(null, () => {
        pushSettings();
        setFittedScales(core.fitScales());
        return redrawDiagram();
    });
}

// ---- the command line's keys and the shortcuts -------------------------------

// Shortcuts other modules add: matches(event, key) with Ctrl (or Cmd) held
// and Alt not, key in lower case; run() acts.
const extraShortcuts = [];
export function addShortcut(matches, run) {
    extraShortcuts.push({ matches, run });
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
        exportDiagram();
    else if (key === 'o')
        pickFile();
    else if (key === 's')
        saveLog();
    else {
        const extra = extraShortcuts.find(s => s.matches(event, key));
        if (!extra)
            return false;
        extra.run();
    }
    return true;
}

function commandLineKey(event) {
    if (event.isComposing)
        return;
    if (event.key === 'Enter') {
        event.preventDefault();
        if (!opening())
            runTypedLine();
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        stepHistory(event.key === 'ArrowUp' ? -1 : +1);
    } else if (shortcut(event)) {
        event.preventDefault();
    }
}

function pageKey(event) {
    if (event.target === $('komenda') || modalBoxOpen() || opening())
        return;
    // Text boxes keep their own undo of their text.
    const editing = event.target instanceof HTMLTextAreaElement && !event.target.readOnly ||
        event.target instanceof HTMLInputElement && event.target.type === 'text';
    const key = event.key.toLowerCase();
    if (editing && (key === 'z' || key === 'y'))
        return;
    if (shortcut(event))
        event.preventDefault();
}

// Files dropped on the page open as "Otwórz" opens them.
function dropFile(event) {
    event.preventDefault();
    const files = event.dataTransfer && event.dataTransfer.files;
    if (files && files.length === 1 && !opening() && !modalBoxOpen())
        openFile(files[0]);
}

// The context menus, the command line's keys, the shortcuts and dropped files.
export function initExtras() {
    initMenus();
    $('komenda').addEventListener('keydown', commandLineKey);
    document.addEventListener('keydown', pageKey);
    document.addEventListener('dragover', event => event.preventDefault());
    document.addEventListener('drop', dropFile);
}
