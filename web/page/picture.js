// The diagram's PNG file, and a picture copied to the clipboard.
import { showMessage } from './dialogs.js';
import { t } from './i18n.js';
import { download } from './open.js';
import { flushPicture } from './repaint.js';
import { diagramCanvas } from './state.js';

// The diagram as shown, downloaded as a PNG file.
export function exportDiagram() {
    flushPicture();
    diagramCanvas().toBlob(blob => download(blob, 'wykres.png'), 'image/png');
}

export function copyDiagram() {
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
        await showMessage(t('Przeglądarka nie pozwala skopiować obrazu do schowka. Użyj „Eksportuj obraz…”.'));
    }
}
