// The diagram: the core repaints it with the panel's settings, its pixels
// and names go onto `w` and the listing into its box; the error box shows
// what failed.
import { $, core, module } from './core.js';
import { runWhenNoModalBox, showErrorBox } from './dialogs.js';
import { onLanguageChange, t } from './i18n.js';
import { showLog } from './log_box.js';
import { diagramCanvas, opening, pushPanelSettings } from './state.js';
import { showStatus } from './status.js';

let w = null;
let context = null;

let pictureDirty = false;
let pictureScheduled = false;
let repaintPending = false;

// The diagram's size in CSS pixels: its element's, unless a test fixed it.
// The core draws it at the screen's pixel ratio into a backing store of the
// size times the ratio (rounded as the core rounds), so each of its pixels is
// a device pixel.
let elementSize = { width: 1128, height: 743 };
let fixedSize = null;
let fixedRatio = null;

export function diagramSize() {
    return fixedSize || elementSize;
}

// The device pixels per CSS pixel the pictures are drawn at: the screen's,
// unless a test fixed it (the core holds it in [1, 4]).
export function pixelRatio() {
    return fixedRatio || window.devicePixelRatio || 1;
}

// Fixes the ratio the pictures are drawn at; null follows the screen again.
export function setFixedPixelRatio(ratio) {
    fixedRatio = ratio || null;
}

// Fixes the diagram to width x height CSS pixels, its element sized to match;
// null lets it follow its element again.
export function setFixedDiagramSize(width, height) {
    fixedSize = width === null || width === undefined ? null : { width, height };
    if (fixedSize) {
        w.style.width = width + 'px';
        w.style.height = height + 'px';
    } else {
        w.style.width = '';
        w.style.height = '';
    }
}

// The element's size as laid out now, before its first resize is observed.
export function measureDiagram() {
    const rect = w.getBoundingClientRect();
    elementSize = { width: Math.round(rect.width), height: Math.round(rect.height) };
}

// Gives the core the diagram's size, the pixel ratio and the panel's
// settings, as the window reads its controls at every repaint.
export function pushSettings() {
    const size = diagramSize();
    core.setDiagramSize(size.width, size.height);
    core.setPixelRatio(pixelRatio());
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
    // One timer at a time: a picture flushed early (a box opening, a test
    // reading the listing) leaves its timer to find nothing to do.
    if (!pictureScheduled) {
        pictureScheduled = true;
        setTimeout(() => {
            pictureScheduled = false;
            flushPicture();
        }, 0);
    }
}

// The core's pixels where they lie in its memory, without a copy: the view
// is used at once, before the memory can grow and move.
export function clampedView(bytes) {
    return new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
}

// The ImageData over the core's diagram pixels, made again only when they
// move (the memory grew, the surface was resized).
let diagramImageData = null;

function diagramPixelsImage(width, height) {
    const bytes = core.diagramPixels();
    const last = diagramImageData;
    if (!last || last.data.buffer !== bytes.buffer || last.data.byteOffset !== bytes.byteOffset ||
        last.width !== width || last.height !== height)
        diagramImageData = new ImageData(clampedView(bytes), width, height);
    return diagramImageData;
}

// Whether an animation frame drew a picture since the listing was last
// taken, so that the listing is taken again at the next repaint.
let listingStale = false;

// What follows each new picture of the table and the settings (not an
// animation frame): called once it is shown.
const pictureFollowers = [];
export function onPictureShown(follow) {
    pictureFollowers.push(follow);
}

export function flushPicture() {
    if (!pictureDirty)
        return;
    pictureDirty = false;
    // A line that changed nothing may still have something to say.
    showStatus();
    // The picture drawn last has the same table and settings, so the same
    // listing too, unless an animation frame drew since it was taken.
    const drawn = paintPicture();
    if (drawn) {
        for (const shown of pictureFollowers)
            shown();
    }
    if (!drawn && !listingStale)
        return;
    listingStale = false;
    const { lines, description } = core.listingAndDescription();
    // A new picture often has the same listing (the grid switched, a new
    // scale): the box and the text alternative are written only when their
    // text changes, so the page lays nothing out again for them.
    const text = lines.join('\n');
    if (text !== shownListing) {
        $('Memo2').value = text;
        shownListing = text;
    }
    // The diagram's text alternative names each phasor with its value.
    shownDescription = description;
    labelDiagram();
}

function labelDiagram() {
    const name = t('Wykres wskazowy');
    const label = shownDescription ? name + ': ' + shownDescription : name;
    if (label !== shownLabel) {
        diagramCanvas().setAttribute('aria-label', label);
        shownLabel = label;
    }
}

// The texts the listing box and the diagram's text alternative were last
// given (only this module writes them).
let shownListing = null;
let shownLabel = null;
let shownDescription = '';

// Puts the core's picture on `w`; true when the core drew it anew.
function paintPicture() {
    // The core leaves its pixels as they are when the picture is the one
    // drawn last; `w` then shows them already, unless resizing cleared it.
    const drawn = core.drawDiagram();
    const width = core.diagramWidth(), height = core.diagramHeight();
    let changed = drawn;
    if (w.width !== width || w.height !== height) {
        w.width = width;
        w.height = height;
        changed = true;
    }
    if (changed && width > 0 && height > 0) {
        context.putImageData(diagramPixelsImage(width, height), 0, 0);
        drawLabels(context, core.diagramLabels());
    }
    return drawn;
}

// A frame of the animation: the last repaint's picture at the core's
// instant. The listing and the text alternative do not turn, so they stay
// (a screen reader is not told of every frame), unless a repaint waits to
// be shown.
export function showDiagramFrame() {
    if (pictureDirty)
        flushPicture();
    else if (paintPicture())
        listingStale = true;
}

// The names beside the arrows (or the curves), in the page's font, its size
// the core's for the box (13 pixels in a 14-pixel box, scaled with it).
export function drawLabels(ctx, list) {
    if (!list.length)
        return;
    ctx.save();
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    let fontHeight = -1;
    for (const label of list) {
        if (label.height !== fontHeight) {
            fontHeight = label.height;
            ctx.font = `bold ${core.labelFontPixels(fontHeight)}px "Liberation Sans", Arial, sans-serif`;
        }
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
    const text = shownListing ?? $('Memo2').value;
    return text === '' ? [] : text.split('\n');
}

// Shows the error box for `error` (if any) over the current log and picture.
export async function report(error) {
    if (!error)
        return;
    showLog();
    flushPicture();
    showStatus();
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

// `w` fills its panel; its backing store has the element's size times the
// pixel ratio, so the core's pixels are shown one to one on the screen's.
export function initRepaint() {
    w = diagramCanvas();
    context = w.getContext('2d', { willReadFrequently: true });
    followElement(w, followElementSize);
    // The core draws its words ("(ind.)") in the language in force.
    onLanguageChange(() => {
        labelDiagram();
        report(redrawDiagram());
    });
}

// Whether the browser observes an element's size in device pixels (some
// engines know only the CSS boxes, and refuse the device-pixel box).
export function observesDevicePixels() {
    return typeof ResizeObserverEntry !== 'undefined' &&
        'devicePixelContentBoxSize' in ResizeObserverEntry.prototype;
}

// Calls `changed` with the element's content box whenever its size or the
// pixel ratio changes. Observed in device pixels where the browser can, so
// that a change of the ratio alone (a zoom, a move to another screen) is
// seen too; elsewhere the CSS box is observed and a media query on the
// current resolution tells of a change of ratio alone.
function followElement(element, changed) {
    const observer = new ResizeObserver(entries => changed(entries[0].contentRect));
    if (observesDevicePixels()) {
        try {
            observer.observe(element, { box: 'device-pixel-content-box' });
            return;
        } catch {
            // An engine that lists the size but refuses the box: the CSS box below.
        }
    }
    observer.observe(element);
    followRatio(() => changed(element.getBoundingClientRect()));
}

// Calls `changed` at every change of devicePixelRatio: the query matches the
// ratio of now and is asked again for the new one each time it stops matching.
export function followRatio(changed) {
    if (typeof window.matchMedia !== 'function')
        return;
    const listen = () => {
        const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
        const onChange = () => {
            query.removeEventListener('change', onChange);
            listen();
            changed();
        };
        query.addEventListener('change', onChange);
    };
    listen();
}

let observedRatio = 0;
function followElementSize(box) {
    const width = Math.round(box.width);
    const height = Math.round(box.height);
    const ratio = pixelRatio();
    if (width === elementSize.width && height === elementSize.height && ratio === observedRatio)
        return;
    elementSize = { width, height };
    observedRatio = ratio;
    if (!fixedSize)
        scheduleRepaint();
}
