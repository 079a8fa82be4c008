// The context menus of the diagram, the waveforms and the triangles: their
// items, which other modules add to, and how they open.
import { $ } from './core.js';
import { fitScales } from './fit.js';
import { languageInForce, offeredLanguages, switchLanguage } from './i18n.js';
import { initMenu, openMenu, openOnLongPress, openOnMenuKey } from './menu.js';
import { download } from './open.js';
import { copyCanvas, copyDiagram, exportDiagram } from './picture.js';
import { redrawDiagram, report } from './repaint.js';
import { diagramCanvas, labelsShown, setLabels, trianglesCanvas, waveformCanvas } from './state.js';

// The context menus' items, in order: {id, text, run, checked, radio}, where
// checked (optional) is a function giving the item's check mark when the
// menu opens.
const menus = {
    diagram: [
        { id: 'labelsAction', text: 'Etykiety', checked: () => labelsShown(), run: () => {
            setLabels(!labelsShown());
            report(redrawDiagram());
        } },
        { id: 'exportAction', text: 'Eksportuj obraz…', run: () => exportDiagram() },
        { id: 'copyAction', text: 'Kopiuj obraz', run: () => copyDiagram() },
        { id: 'fitAction', text: 'Dopasuj skale', run: () => report(fitScales()) },
    ],
    waveforms: [
        { id: 'waveExportAction', text: 'Eksportuj obraz…', run: () => waveformCanvas().toBlob(b => download(b, 'przebiegi.png'), 'image/png') },
        { id: 'waveCopyAction', text: 'Kopiuj obraz', run: () => copyCanvas(waveformCanvas()) },
    ],
    triangles: [
        { id: 'trianglesExportAction', text: 'Eksportuj obraz…', run: () => trianglesCanvas().toBlob(b => download(b, 'trojkaty.png'), 'image/png') },
    ],
};

// Adds an item to the context menu of the diagram ('diagram'), of the
// waveforms ('waveforms') or of the triangles ('triangles'): before the item
// with id `beforeId`, or last.
export function addMenuItem(menuName, item, beforeId = null) {
    const items = menus[menuName];
    const at = items.findIndex(i => i.id === beforeId);
    items.splice(at < 0 ? items.length : at, 0, item);
}

// The diagram's menu ends with one item per language, each named in its own
// language.
export function addLanguageItems() {
    addMenuItem('diagram', { id: 'languageSeparator', separator: true });
    for (const [code, name] of offeredLanguages()) {
        addMenuItem('diagram', {
            id: `language${code[0].toUpperCase()}${code.slice(1)}Action`, text: () => name, radio: true,
            checked: () => languageInForce() === code, run: () => switchLanguage(code),
        });
    }
}

// The menus open on their canvases by a right click, a long press or the
// Menu key, and the diagram's also by the menu button; they close on a press
// elsewhere or Escape.
export function initContextMenus() {
    initMenu();
    for (const [canvas, items] of [[diagramCanvas(), menus.diagram], [waveformCanvas(), menus.waveforms],
        [trianglesCanvas(), menus.triangles]]) {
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
