// The AC lesson's quantities: "Wartości: amplitudy" and "Wartości: skuteczne"
// in the diagram's menu (whether the magnitudes are peak or RMS values, kept
// by the core beside the table, one step of the undo), and "Obliczenia", a
// panel with the core's text of every marked voltage–current pair and the
// power and impedance triangles of the one chosen, drawn by the core at the
// screen's pixel ratio. The panel follows every picture shown while it is
// open.
import { addMenuItem } from './context_menus.js';
import { $, core } from './core.js';
import { keepInViewport, makeToolWindow } from './controls.js';
import { runWhenNoModalBox } from './dialogs.js';
import { onLanguageChange } from './i18n.js';
import { undo } from './panel.js';
import { clampedView, drawLabels, followRatio, onPictureShown, pushSettings, redrawDiagram, report } from './repaint.js';
import { diagramCanvas } from './state.js';
import { redrawWaveforms, waveformsShown } from './waveforms.js';

let form = null;
let text = null;
let pairs = null;
let empty = null;
let area = null;
let canvas = null;
let context = null;
let placed = false;
let toolWindow = null; // its caption, grip, close box, Escape and the focus's way back
let resizePending = false;
let drawn = null; // {index, width, height}: the pair and CSS size of the triangles shown

// "peak" or "rms", as the core names them.
export function setValues(name) {
    if (core.values() === name)
        return;
    report(undo.record(null, () => {
        core.setValues(name);
        const error = redrawDiagram();
        if (waveformsShown())
            return error || redrawWaveforms();
        return error;
    }));
}

export function calculationsShown() {
    return form !== null && !form.hidden;
}

function listOf(vector) {
    const out = [];
    for (let i = 0; i < vector.size(); i++)
        out.push(vector.get(i));
    vector.delete();
    return out;
}

// The panel's texts and triangles as the table, the markers and the values
// give them now. Nothing while hidden.
export function refreshCalculations() {
    if (!calculationsShown())
        return;
    pushSettings();
    const headings = listOf(core.quantityPairs());
    const none = headings.length === 0;
    empty.hidden = !none;
    text.hidden = none;
    pairs.parentElement.hidden = none;
    area.hidden = none;
    text.value = core.quantitiesText();
    const chosen = Math.max(0, Math.min(pairs.selectedIndex, headings.length - 1));
    const shown = [...pairs.options].map(o => o.textContent);
    if (shown.join('\n') !== headings.join('\n')) {
        pairs.replaceChildren(...headings.map((heading, i) => {
            const option = document.createElement('option');
            option.textContent = heading;
            option.value = String(i);
            return option;
        }));
    }
    pairs.selectedIndex = none ? -1 : chosen;
    drawTriangles();
}

function drawTriangles() {
    const index = pairs.selectedIndex;
    const width = area.clientWidth, height = area.clientHeight;
    if (index < 0 || width <= 0 || height <= 0 || !core.drawTriangles(index, width, height))
        return;
    const pixelWidth = core.trianglesWidth(), pixelHeight = core.trianglesHeight();
    canvas.width = pixelWidth;
    canvas.height = pixelHeight;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.setAttribute('aria-label', pairs.options[index].textContent);
    drawn = { index, width, height };
    if (pixelWidth > 0 && pixelHeight > 0) {
        context.putImageData(new ImageData(clampedView(core.trianglesPixels()), pixelWidth, pixelHeight), 0, 0);
        drawLabels(context, core.trianglesLabels());
    }
}

// "Obliczenia": shows the panel, filled.
export function showCalculations() {
    const wasHidden = form.hidden;
    form.hidden = false;
    if (!placed) {
        form.style.width = '720px';
        form.style.height = '620px';
        form.style.left = '120px';
        form.style.top = '60px';
        placed = true;
    }
    keepInViewport(form);
    form.style.zIndex = '12';
    refreshCalculations();
    if (wasHidden) {
        toolWindow.opened();
        form.querySelector('.close').focus();
    }
}

// The pair and the size in CSS pixels of the triangles on show, which their
// files are drawn at; null before any.
export function shownTriangles() {
    return drawn;
}

// A new size of the triangles' area draws them again once control is back
// in the event loop and no box is open.
function followAreaSize() {
    if (resizePending || !calculationsShown())
        return;
    resizePending = true;
    setTimeout(() => runWhenNoModalBox(() => {
        resizePending = false;
        if (calculationsShown())
            drawTriangles();
    }), 0);
}

export function initCalculations() {
    form = $('CalcForm');
    text = $('calcText');
    pairs = $('calcPair');
    empty = $('calcEmpty');
    area = form.querySelector('.triangles');
    canvas = $('calcTriangles');
    context = canvas.getContext('2d', { willReadFrequently: true });
    toolWindow = makeToolWindow(form, diagramCanvas);
    pairs.addEventListener('change', drawTriangles);
    new ResizeObserver(followAreaSize).observe(area);
    followRatio(followAreaSize);
    onPictureShown(refreshCalculations);
    onLanguageChange(refreshCalculations);
    for (const [name, id, label] of [['peak', 'valuesPeakAction', 'Wartości: amplitudy'],
        ['rms', 'valuesRmsAction', 'Wartości: skuteczne']]) {
        addMenuItem('diagram', {
            id, text: label, radio: true, checked: () => core.values() === name, run: () => setValues(name),
        });
    }
    addMenuItem('diagram', { id: 'calculationsAction', text: 'Obliczenia', run: showCalculations });
}
