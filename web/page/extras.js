// The extras around the panel: context menus, the image's export and copy,
// fitting the scales, the command line's history, keyboard shortcuts and
// dropped files.
import { $, core } from './core.js';
import { modalBoxOpen, showMessage } from './dialogs.js';
import { download, openFile, opening, pickFile, saveLog } from './open.js';
import { labelsShown, pushSettings, runTypedLine, setFittedScales, setLabels, undo } from './panel.js';
import { diagramCanvas, flushPicture, redrawDiagram, report } from './repaint.js';
import { waveformCanvas } from './waveforms.js';

const komenda = $('komenda');
const menu = $('menu');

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
        { id: 'waveExportAction', text: 'Eksportuj obraz…', run: () => waveformCanvas.toBlob(b => download(b, 'przebiegi.png'), 'image/png') },
        { id: 'waveCopyAction', text: 'Kopiuj obraz', run: () => copyCanvas(waveformCanvas) },
    ],
};

// Adds an item to the context menu of the diagram ('diagram') or of the
// waveforms ('waveforms'): before the item with id `beforeId`, or last.
export function addMenuItem(menuName, item, beforeId = null) {
    const items = menus[menuName];
    const at = items.findIndex(i => i.id === beforeId);
    items.splice(at < 0 ? items.length : at, 0, item);
}

function showMenu(event, items) {
    event.preventDefault();
    menu.replaceChildren();
    for (const item of items) {
        const b = document.createElement('button');
        b.textContent = item.text;
        b.id = item.id;
        if (item.checked !== undefined) {
            b.setAttribute('role', 'menuitemcheckbox');
            b.setAttribute('aria-checked', String(item.checked()));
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
diagramCanvas.addEventListener('contextmenu', event => showMenu(event, menus.diagram));
waveformCanvas.addEventListener('contextmenu', event => showMenu(event, menus.waveforms));

// The diagram as shown, downloaded as a PNG file.
export function exportDiagram() {
    flushPicture();
    diagramCanvas.toBlob(blob => download(blob, 'wykres.png'), 'image/png');
}

function copyDiagram() {
    flushPicture();
    copyCanvas(diagramCanvas);
}

export async function copyCanvas(canvas) {
    try {
        if (!navigator.clipboard || typeof ClipboardItem === 'undefined')
            throw new Error('no clipboard');
        const blob = await new Promise(resolve => canvas.toBlob(resolve, 'image/png'));
        await navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
    } catch {
        await showMessage('Przeglądarka nie pozwala skopiować obrazu do schowka. Użyj „Eksportuj obraz…”.');
    }
}

// "Dopasuj skale" as one step of the undo; returns the error text or ''.
export function fitScales() {
    return undo.record('Dopasuj skale', null, () => {
        pushSettings();
        setFittedScales(core.fitScales());
        return redrawDiagram();
    });
}

// ---- the command line's history and the shortcuts ----------------------------

let historyIndex = -1;
let historyDraft = '';

// The next arrow key starts again from the end of the log.
export function resetHistory() {
    historyIndex = -1;
}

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

komenda.addEventListener('keydown', event => {
    if (event.isComposing)
        return;
    if (event.key === 'Enter') {
        event.preventDefault();
        if (!opening())
            runTypedLine();
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        const start = historyIndex < 0 ? core.logLineCount() : historyIndex;
        showHistoryLine(start + (event.key === 'ArrowUp' ? -1 : +1));
    } else if (shortcut(event)) {
        event.preventDefault();
    }
});

document.addEventListener('keydown', event => {
    if (event.target === komenda || modalBoxOpen() || opening())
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
    if (files && files.length === 1 && !opening() && !modalBoxOpen())
        openFile(files[0]);
});
