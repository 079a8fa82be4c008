// What the page's modules share: the panel's controls and the settings they
// hold (as the core reads them and the undo keeps them), the decimal
// separator, the labels' switch, whether an open runs, and the two canvases.
// initState makes the controls; the panel calls it with its handlers.
import { $, core, module, startSeparator } from './core.js';
import { SpinEdit, UpDown } from './controls.js';
import { modalBoxOpen } from './dialogs.js';

let busy = false; // an open runs: other input waits
let separator = '.';
let labels = false;
let CheckSiatka, CheckOs, skalau, skalai, separatorChoice;
let UpDown1, UpDown2, SpinEdit1;

// The diagram's canvas `w`, the waveforms' `ws` and the triangles' `calcTriangles`.
export const diagramCanvas = () => $('w');
export const waveformCanvas = () => $('ws');
export const trianglesCanvas = () => $('calcTriangles');

export function opening() {
    return busy;
}

export function setOpening(on) {
    busy = on;
}

// The decimal separator in force, "." or ",".
export function decimalSeparator() {
    return separator;
}

export function labelsShown() {
    return labels;
}

export function setLabels(on) {
    labels = !!on;
}

// The panel's controls as the window starts, with its handlers of a step of
// the voltage's and the current's up-down and of a change of the grid step.
export function initState({ scaleUStepped, scaleIStepped, gridStepChanged }) {
    separator = startSeparator;
    CheckSiatka = $('CheckSiatka');
    CheckOs = $('CheckOs');
    skalau = $('skalau');
    skalai = $('skalai');
    separatorChoice = $('separator');
    UpDown1 = new UpDown($('UpDown1'), -9, 9, () => scaleUStepped(), () => modalBoxOpen());
    UpDown2 = new UpDown($('UpDown2'), -9, 9, () => scaleIStepped(), () => modalBoxOpen());
    SpinEdit1 = new SpinEdit($('SpinEdit1'), document.querySelector('.spin .updown'), module, separator,
        () => gridStepChanged(), () => modalBoxOpen());
    separatorChoice.value = separator;
}

// Gives the core the panel's settings, as the window reads its controls at
// every repaint (the diagram's size aside).
export function pushPanelSettings() {
    core.setGrid(CheckSiatka.checked);
    core.setAxes(CheckOs.checked);
    core.setLabels(labels);
    core.setGridStepText(SpinEdit1.text);
    core.setScales(skalau.value, skalai.value);
}

// What a step of the undo restores: the labels are no part of it; the angle
// markers ([[from, to], ...], kept by the core) are.
export function captureSettings() {
    return {
        scaleU: skalau.value, scaleI: skalai.value, gridStepText: SpinEdit1.text,
        upDown1: UpDown1.position, upDown2: UpDown2.position,
        grid: CheckSiatka.checked, axes: CheckOs.checked,
        angles: core.angleMarkers(),
    };
}

export function restoreSettings(s) {
    skalau.value = s.scaleU;
    skalai.value = s.scaleI;
    SpinEdit1.input.value = s.gridStepText;
    UpDown1.setPosition(s.upDown1);
    UpDown2.setPosition(s.upDown2);
    CheckSiatka.checked = s.grid;
    CheckOs.checked = s.axes;
    core.setAngleMarkers(s.angles);
}

// The panel's settings with the labels' switch; setSettings takes them back.
export function readSettings() {
    return { ...captureSettings(), labels };
}

// Sets any subset of readSettings' fields as the user would set the controls
// (the grid step text as typed), with no repaint.
export function setSettings(s) {
    if (s.grid !== undefined)
        CheckSiatka.checked = !!s.grid;
    if (s.axes !== undefined)
        CheckOs.checked = !!s.axes;
    if (s.gridStepText !== undefined)
        SpinEdit1.input.value = s.gridStepText;
    if (s.scaleU !== undefined)
        skalau.value = s.scaleU;
    if (s.scaleI !== undefined)
        skalai.value = s.scaleI;
    if (s.upDown1 !== undefined)
        UpDown1.setPosition(s.upDown1);
    if (s.upDown2 !== undefined)
        UpDown2.setPosition(s.upDown2);
    if (s.labels !== undefined)
        labels = !!s.labels;
}

// The scale's text as its up-down's position gives it: the voltage's
// (`voltage` true) or the current's.
export function setScaleFromUpDown(voltage) {
    if (voltage)
        skalau.value = module.scaleText(UpDown1.position, separator);
    else
        skalai.value = module.scaleText(UpDown2.position, separator);
}

// The scales fitted by the core, set as their up-downs would set them.
export function setFittedScales(fitted) {
    if (fitted.voltage) {
        UpDown1.setPosition(fitted.voltage.position);
        skalau.value = fitted.voltage.text;
    }
    if (fitted.current) {
        UpDown2.setPosition(fitted.current.position);
        skalai.value = fitted.current.text;
    }
}

// The decimal separator of every number shown and read; no repaint.
export function setSeparator(next) {
    if (next === separator)
        return;
    // Scale texts an up-down wrote follow the separator.
    for (const [box, upDown] of [[skalau, UpDown1], [skalai, UpDown2]]) {
        if (box.value === module.scaleText(upDown.position, separator))
            box.value = module.scaleText(upDown.position, next);
    }
    separator = next;
    separatorChoice.value = next;
    SpinEdit1.separator = next;
    core.setSeparator(next);
}
