// The pictures' files as the desktop's "Eksportuj obraz…" writes them: the
// PNG of the core's pixels, and SVG and PDF formed by the core's own writers
// (the desktop's SVG writer itself), downloaded under the names its dialog
// suggests.
import { core } from './core.js';
import { addMenuItem } from './extras.js';
import { download } from './open.js';
import { flushPicture } from './repaint.js';
import { waveformSize, waveformsShown } from './waveforms.js';

// A copy of the core's bytes: the view into its memory lasts only until the
// core runs again.
function pdfBlob(bytes) {
    return new Blob([bytes.slice()], { type: 'application/pdf' });
}

function svgBlob(text) {
    return new Blob([text], { type: 'image/svg+xml' });
}

export function exportDiagramSvg() {
    flushPicture();
    download(svgBlob(core.diagramSvg()), 'wykres.svg');
}

export function exportDiagramPdf() {
    flushPicture();
    download(pdfBlob(core.diagramPdf()), 'wykres.pdf');
}

// The waveforms at the size their panel shows them, in CSS pixels, as the
// desktop's export takes the size of its surface; an error stops the drawing
// where the panel's repaint stopped and showed it.
function exportWaveforms(form, name) {
    const { width, height } = waveformSize();
    if (width > 0 && height > 0)
        download(form(width, height), name);
}

export function exportWaveformsSvg() {
    exportWaveforms((width, height) => svgBlob(core.waveformSvg(width, height)), 'przebiegi.svg');
}

export function exportWaveformsPdf() {
    exportWaveforms((width, height) => pdfBlob(core.waveformPdf(width, height)), 'przebiegi.pdf');
}

// One turn of the diagram as the command line's --animation-export writes
// it (the core's GIF, 72 frames), with the waveforms beside it at the size
// their panel shows them while it is open.
export function exportAnimation() {
    flushPicture();
    const { width, height } = waveformsShown() ? waveformSize() : { width: 0, height: 0 };
    const bytes = core.diagramGif(width, height, 72);
    download(new Blob([bytes.slice()], { type: 'image/gif' }), 'wykres.gif');
}

// The items of the diagram's and the waveforms' menus.
export function initExport() {
    addMenuItem('diagram', { id: 'exportSvgAction', text: 'Eksportuj rysunek SVG', run: exportDiagramSvg },
        'copyAction');
    addMenuItem('diagram', { id: 'exportPdfAction', text: 'Eksportuj dokument PDF', run: exportDiagramPdf },
        'copyAction');
    addMenuItem('diagram', { id: 'exportAnimationAction', text: 'Eksportuj animację', run: exportAnimation },
        'copyAction');
    addMenuItem('waveforms', { id: 'waveExportSvgAction', text: 'Eksportuj rysunek SVG', run: exportWaveformsSvg },
        'waveCopyAction');
    addMenuItem('waveforms', { id: 'waveExportPdfAction', text: 'Eksportuj dokument PDF', run: exportWaveformsPdf },
        'waveCopyAction');
}
