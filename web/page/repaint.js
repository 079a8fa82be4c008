// The diagram: the core repaints it with the panel's settings, its pixels
// and names go onto `w` and the listing into its box; the error box shows
// what failed.
import { $, core, module } from './core.js';
import { runWhenNoModalBox, showErrorBox } from './dialogs.js';
import { showLog } from './log_box.js';
import { diagramCanvas, opening, pushPanelSettings } from './state.js';

let w = null;
let context = null;

let pictureDirty = false;
let pictureScheduled = false;
let repaintPending = false;

// The size of `w`'s backing store: its element in device pixels, unless a
// test fixed it.
let elementPixels = { width: 1128, height: 743 };
let fixedSize = null;

export function diagramSize() {
    return fixedSize || elementPixels;
}

// Fixes the backing store of `w` to width x height device pixels, its element
// sized to match; null lets it follow its element again.
export function setFixedDiagramSize(width, height) {
    fixedSize = width === null || width === undefined ? null : { width, height };
    if (fixedSize) {
        w.style.width = width / (window.devicePixelRatio || 1) + 'px';
        w.style.height = height / (window.devicePixelRatio || 1) + 'px';
    } else {
        w.style.width = '';
        w.style.height = '';
    }
}

// The element's size as laid out now, before its first resize is observed.
export function measureDiagram() {
    const rect = w.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    elementPixels = { width: Math.round(rect.width * ratio), height: Math.round(rect.height * ratio) };
}

// Gives the core the diagram's size and the panel's settings, as the window
// reads its controls at every repaint.
export function pushSettings() {
    const size = diagramSize();
    core.setDiagramSize(size.width, size.height);
    pushPanelSettings();
}

// Repaints the diagram and rebuilds the listing: every effect but the
// pixels now; the picture once control is back in the event loop or a box
// opens. Returns the error text or ''.
export function redrawDiagram() {
    pushSettings();
    const error = core.repaint();
    schedulePicture();
    return error;
}

export function schedulePicture() {
    pictureDirty = true;
    if (!pictureScheduled) {
        pictureScheduled = true;
        setTimeout(flushPicture, 0);
    }
}

// The core's pixels where they lie in its memory, without a copy: the view
// is used at once, before the memory can grow and move.
export function clampedView(bytes) {
    return new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
}

export function flushPicture() {
    pictureScheduled = false;
    if (!pictureDirty)
        return;
    pictureDirty = false;
    // The core leaves its pixels as they are when the picture is the one
    // drawn last; `w` then shows them already, unless resizing cleared it.
    let changed = core.drawDiagram();
    const width = core.diagramWidth(), height = core.diagramHeight();
    if (w.width !== width || w.height !== height) {
        w.width = width;
        w.height = height;
        changed = true;
    }
    if (changed && width > 0 && height > 0) {
        context.putImageData(new ImageData(clampedView(core.diagramPixels()), width, height), 0, 0);
        drawLabels(context, core.diagramLabels());
    }
    const listing = core.listing();
    const lines = [];
    for (let i = 0; i < listing.size(); i++)
        lines.push(listing.get(i));
    listing.delete();
    $('Memo2').value = lines.join('\n');
    // The diagram's text alternative names each phasor with its value.
    const description = core.diagramDescription();
    w.setAttribute('aria-label', description ? 'Wykres wskazowy: ' + description : 'Wykres wskazowy');
}

// The names beside the arrows (or the curves), in the page's font.
export function drawLabels(ctx, list) {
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

// The pixels of `w` as shown, after any pending picture.
export function diagramImage() {
    flushPicture();
    const data = context.getImageData(0, 0, w.width, w.height);
    return { width: data.width, height: data.height, data: data.data };
}

// The listing's lines as shown, after any pending picture.
export function listingLines() {
    flushPicture();
    const text = $('Memo2').value;
    return text === '' ? [] : text.split('\n');
}

// Shows the error box for `error` (if any) over the current log and picture.
export async function report(error) {
    if (!error)
        return;
    showLog();
    flushPicture();
    await showErrorBox(module.shownMessage(module.boxMessage(error)));
}

// A repaint asked for by the event loop: waits while a box is open, so no box
// opens over it.
export function scheduleRepaint() {
    if (repaintPending)
        return;
    repaintPending = true;
    setTimeout(() => runWhenNoModalBox(() => {
        repaintPending = false;
        if (opening()) {
            scheduleRepaint();
            return;
        }
        report(redrawDiagram());
    }), 0);
}

// `w` fills its panel; its backing store has the element's size in device
// pixels, so the core's pixels are shown one to one.
export function initRepaint() {
    w = diagramCanvas();
    context = w.getContext('2d', { willReadFrequently: true });
    new ResizeObserver(followElementSize).observe(w, { box: 'device-pixel-content-box' });
}

function followElementSize(entries) {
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
}
