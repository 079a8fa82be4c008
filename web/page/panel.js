// The panel: its check boxes, scales, grid step, separator switch and command
// line, their settings as the core reads them, and the undo of their changes.
import { $, core, module, startSeparator } from './core.js';
import { SpinEdit, UpDown } from './controls.js';
import { modalBoxOpen } from './dialogs.js';
import { resetHistory } from './extras.js';
import { logReplaced, showChangedLog, showLog } from './log_box.js';
import { ask } from './open.js';
import { diagramSize, flushPicture, redrawDiagram, report, schedulePicture } from './repaint.js';
import { UndoStack } from './undo.js';

const komenda = $('komenda');
const CheckSiatka = $('CheckSiatka');
const CheckOs = $('CheckOs');
const skalau = $('skalau');
const skalai = $('skalai');
const Frame2 = $('Frame2');

let separator = startSeparator;
let labels = false;

export function currentSeparator() {
    return separator;
}

export function labelsShown() {
    return labels;
}

export function setLabels(on) {
    labels = !!on;
}

const UpDown1 = new UpDown($('UpDown1'), -9, 9, () => UpDown1Click(), () => modalBoxOpen());
const UpDown2 = new UpDown($('UpDown2'), -9, 9, () => UpDown2Click(), () => modalBoxOpen());
const SpinEdit1 = new SpinEdit($('SpinEdit1'), document.querySelector('.spin .updown'), module, separator,
    () => SpinEdit1Change(), () => modalBoxOpen());

// Gives the core the panel's settings, as the window reads its controls at
// every repaint.
export function pushSettings() {
    const size = diagramSize();
    core.setDiagramSize(size.width, size.height);
    core.setGrid(CheckSiatka.checked);
    core.setAxes(CheckOs.checked);
    core.setLabels(labels);
    core.setGridStepText(SpinEdit1.text);
    core.setScales(skalau.value, skalai.value);
}

// What a step of the undo restores: the labels are no part of it; the angle
// markers ([[from, to], ...], kept by the core) are.
function captureSettings() {
    return {
        scaleU: skalau.value, scaleI: skalai.value, gridStepText: SpinEdit1.text,
        upDown1: UpDown1.position, upDown2: UpDown2.position,
        grid: CheckSiatka.checked, axes: CheckOs.checked,
        angles: core.angleMarkers(),
    };
}

function restoreSettings(s) {
    skalau.value = s.scaleU;
    skalai.value = s.scaleI;
    SpinEdit1.input.value = s.gridStepText;
    UpDown1.setPosition(s.upDown1);
    UpDown2.setPosition(s.upDown2);
    CheckSiatka.checked = s.grid;
    CheckOs.checked = s.axes;
    core.setAngleMarkers(s.angles);
}

// The panel's settings with the labels' switch; applySettings takes them back.
export function readSettings() {
    return { ...captureSettings(), labels };
}

// Sets any subset of readSettings' fields as the user would set the controls
// (the grid step text as typed), without a step of the undo and without a
// repaint: the caller repaints once.
export function applySettings(s) {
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
    undo.settle();
}

export const undo = new UndoStack(core, captureSettings, (settings) => {
    restoreSettings(settings);
    logReplaced();
    resetHistory();
    showLog();
    report(redrawDiagram());
});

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

// ---- the handlers ----------------------------------------------------------

// The panel as the window starts; returns the first repaint's error text.
export function startPanel() {
    SpinEdit1.input.value = '40';
    undo.settle();
    return redrawDiagram();
}

function CheckSiatkaClick() {
    report(undo.record('Siatka i osie', null, () => redrawDiagram()));
}

function UpDown1Click() {
    report(undo.record('Skala napięcia', null, () => {
        skalau.value = module.scaleText(UpDown1.position, separator);
        return redrawDiagram();
    }));
}

function UpDown2Click() {
    report(undo.record('Skala prądu', null, () => {
        skalai.value = module.scaleText(UpDown2.position, separator);
        return redrawDiagram();
    }));
}

function SpinEdit1Change() {
    // Keystrokes in the box merge into one step.
    report(undo.record('Skala siatki', 'grid-step', () => redrawDiagram()));
}

// The line typed into the command box, run as Enter runs it.
export async function runTypedLine() {
    resetHistory();
    const line = komenda.value;
    let error = '';
    await undo.recordAsync('Polecenie', async () => {
        error = core.logTypedLine(line); // logged before it runs
        if (error)
            return;
        let answer = true;
        if (core.lineAsksToClear(line)) {
            // The box is modal: what lies under it is shown as it stands.
            showLog();
            flushPicture();
            answer = await ask();
        }
        pushSettings();
        error = core.runLoggedLine(line, answer);
        schedulePicture();
        showChangedLog();
        if (!error)
            komenda.value = '';
    });
    await report(error);
}

const separatorChoice = $('separator');
separatorChoice.value = separator;
separatorChoice.addEventListener('change', () => {
    setSeparator(separatorChoice.value);
    report(redrawDiagram());
});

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

CheckSiatka.addEventListener('click', CheckSiatkaClick);
CheckOs.addEventListener('click', CheckSiatkaClick);
$('BitBtn3').addEventListener('click', () => (Frame2.hidden = !Frame2.hidden));
Frame2.querySelector('textarea').value = (() => {
    const lines = module.instructionLines();
    const out = [];
    for (let i = 0; i < lines.size(); i++)
        out.push(lines.get(i));
    lines.delete();
    return out.join('\n');
})();

// The splitter between the panel and the diagram.
const Panel1 = $('Panel1');
const Splitter1 = $('Splitter1');
Splitter1.addEventListener('pointerdown', event => {
    event.preventDefault();
    Splitter1.setPointerCapture(event.pointerId);
    const startX = event.clientX, startWidth = Panel1.offsetWidth;
    const move = e => {
        const max = document.body.clientWidth - 3 - 120;
        Panel1.style.width = Math.max(30, Math.min(max, startWidth + e.clientX - startX)) + 'px';
    };
    const up = () => {
        Splitter1.removeEventListener('pointermove', move);
        Splitter1.removeEventListener('pointerup', up);
    };
    Splitter1.addEventListener('pointermove', move);
    Splitter1.addEventListener('pointerup', up);
});
