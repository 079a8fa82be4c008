// The waveforms' tool window: the core draws the waveforms at the window's
// size in CSS pixels, at the screen's pixel ratio.
import { $, core } from './core.js';
import { keepInViewport, makeToolWindow } from './controls.js';
import { runWhenNoModalBox } from './dialogs.js';
import { clampedView, drawLabels, followRatio, pushSettings, report } from './repaint.js';
import { diagramCanvas, waveformCanvas } from './state.js';

let Form3 = null;
let ws = null;
let wsContext = null;
let client = null;
let form3Shown = false;
let waveResizePending = false;
let lastClientSize = '';
// The window's caption, grip, close box and Escape, and where the focus goes
// back to when it closes.
let toolWindow = null;

// The size the waveforms were last drawn at, in CSS pixels.
let shownSize = { width: 0, height: 0 };
export function waveformSize() {
    return shownSize;
}

export function waveformsShown() {
    return !Form3.hidden;
}

// Repaints the waveforms at the window's size; returns the error text or ''.
export function redrawWaveforms() {
    const logicalWidth = client.clientWidth, logicalHeight = client.clientHeight;
    pushSettings();
    const error = core.drawWaveforms(logicalWidth, logicalHeight);
    const width = core.waveformWidth(), height = core.waveformHeight();
    shownSize = { width: logicalWidth, height: logicalHeight };
    ws.width = width;
    ws.height = height;
    ws.style.width = logicalWidth + 'px';
    ws.style.height = logicalHeight + 'px';
    putWaveforms();
    return error;
}

function putWaveforms() {
    const width = core.waveformWidth(), height = core.waveformHeight();
    if (width > 0 && height > 0) {
        wsContext.putImageData(new ImageData(clampedView(core.waveformPixels()), width, height), 0, 0);
        drawLabels(wsContext, core.waveformLabels());
    }
}

// A frame of the animation: the waveforms at the core's instant, at the
// size they were last drawn at, with the settings last given (a box being
// typed in is read at the next repaint, as ever). Nothing while hidden.
export function showWaveformsFrame() {
    if (Form3.hidden)
        return;
    core.drawWaveforms(shownSize.width, shownSize.height);
    if (ws.width !== core.waveformWidth() || ws.height !== core.waveformHeight()) {
        ws.width = core.waveformWidth();
        ws.height = core.waveformHeight();
    }
    putWaveforms();
}

// "Wykresy czasowe": shows the window, painted.
export async function showWaveforms() {
    if (!form3Shown) {
        // The first press: the window's design size and place, moved and
        // then made smaller where the viewport does not hold them.
        Form3.hidden = false;
        Form3.style.visibility = 'hidden';
        const caption = Form3.querySelector('.caption').offsetHeight;
        Form3.style.width = 942 + 'px';
        Form3.style.height = 822 + caption + 'px';
        Form3.style.left = Math.max(0, Math.min(748, window.innerWidth - Form3.offsetWidth)) + 'px';
        Form3.style.top = Math.max(0, Math.min(182, window.innerHeight - Form3.offsetHeight)) + 'px';
        keepInViewport(Form3);
        Form3.hidden = true;
        Form3.style.visibility = '';
    }
    const wasHidden = Form3.hidden;
    Form3.hidden = false;
    const error = redrawWaveforms();
    if (error) {
        // An error ends the handler before the window is shown.
        Form3.hidden = wasHidden;
        await report(error);
        return;
    }
    form3Shown = true;
    Form3.style.zIndex = '11';
    if (wasHidden) {
        toolWindow.opened();
        ws.focus();
    }
}


// The window's button, caption, close box, Escape and resizing (a grip on a
// touch screen, where the style sheet's resizing corner is too small).
export function initWaveforms() {
    Form3 = $('Form3');
    ws = waveformCanvas();
    wsContext = ws.getContext('2d', { willReadFrequently: true });
    client = Form3.querySelector('.client');
    $('BitBtn4').addEventListener('click', showWaveforms);
    toolWindow = makeToolWindow(Form3, diagramCanvas);
    new ResizeObserver(followClientSize).observe(client);
    // A change of the pixel ratio alone draws the curves again at the new one.
    followRatio(() => {
        lastClientSize = null;
        followClientSize();
    });
}

// A new size of the window's client area repaints the waveforms once
// control is back in the event loop and no box is open.
function followClientSize() {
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
            report(redrawWaveforms());
    }), 0);
}

