// The pictures' files as the desktop's "Eksportuj obraz…" writes them: the
// PNG of the core's pixels, and SVG and PDF formed by the core's own writers
// (the desktop's SVG writer itself), downloaded under the names its dialog
// suggests.
import { core } from './core.js';
import { showErrorBox } from './dialogs.js';
import { shownTriangles } from './calculations.js';
import { addMenuItem } from './context_menus.js';
import { download } from './open.js';
import { clampedView, drawLabels, flushPicture } from './repaint.js';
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

// The triangles' pair at the size the panel shows them, in CSS pixels, as
// --triangles-export draws it at --triangles-size.
function exportTriangles(form, name) {
    const shown = shownTriangles();
    if (!shown)
        return;
    const file = form(shown.index, shown.width, shown.height);
    if (file)
        download(file, name);
}

export function exportTrianglesSvg() {
    exportTriangles((index, width, height) => {
        const text = core.trianglesSvg(index, width, height);
        return text ? svgBlob(text) : null;
    }, 'trojkaty.svg');
}

export function exportTrianglesPdf() {
    exportTriangles((index, width, height) => {
        const bytes = core.trianglesPdf(index, width, height);
        return bytes ? pdfBlob(bytes) : null;
    }, 'trojkaty.pdf');
}

// A frame's names in the page's font, as drawLabels puts them on the
// pictures: the core's RGBA bytes on a canvas of their own, the names over
// them, and the bytes back into the core's memory.
let frameCanvas = null;

function paintFrameLabels(rgba, width, height, labels) {
    if (!frameCanvas)
        frameCanvas = document.createElement('canvas');
    if (frameCanvas.width !== width || frameCanvas.height !== height) {
        frameCanvas.width = width;
        frameCanvas.height = height;
    }
    const ctx = frameCanvas.getContext('2d', { willReadFrequently: true });
    ctx.putImageData(new ImageData(clampedView(rgba), width, height), 0, 0);
    drawLabels(ctx, labels);
    rgba.set(ctx.getImageData(0, 0, width, height).data);
}

// One turn of the diagram as the command line's --animation-export writes
// it (the core's GIF, in the frames the core chooses), the names in the
// page's font, with the waveforms beside it at the size their panel shows
// them while it is open.
// The core draws it at the canvas's device pixels, as the PNG, lowering the
// ratio where the frames' work would pass its bound; a GIF it cannot form
// comes back as the error box's text.
export function exportAnimation() {
    flushPicture();
    const { width, height } = waveformsShown() ? waveformSize() : { width: 0, height: 0 };
    const bytes = core.diagramGif(width, height, core.animationFrames(), paintFrameLabels);
    if (typeof bytes === 'string') {
        showErrorBox(bytes);
        return;
    }
    download(new Blob([bytes.slice()], { type: 'image/gif' }), 'wykres.gif');
}

// The items of the diagram's, the waveforms' and the triangles' menus.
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
    addMenuItem('triangles', { id: 'trianglesExportSvgAction', text: 'Eksportuj rysunek SVG', run: exportTrianglesSvg });
    addMenuItem('triangles', { id: 'trianglesExportPdfAction', text: 'Eksportuj dokument PDF', run: exportTrianglesPdf });
}
