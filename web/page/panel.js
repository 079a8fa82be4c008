// The panel: the handlers of its check boxes, scales, grid step, separator
// switch and command line, and the undo of their changes (the controls and
// their settings are in state.js).
import { $, core, module } from './core.js';
import { askClearConfirmation } from './dialogs.js';
import { resetHistory } from './history.js';
import { onLanguageChange, t } from './i18n.js';
import { logReplaced, showChangedLog, showLog } from './log_box.js';
import { flushPicture, pushSettings, redrawDiagram, report, schedulePicture } from './repaint.js';
import { captureSettings, initState, restoreSettings, setScaleFromUpDown, setSeparator, setSettings } from './state.js';
import { UndoStack } from './undo.js';

// The undo of the panel's changes, once initPanel has made it.
export let undo = null;

// Sets any subset of readSettings' fields as the user would set the controls
// (the grid step text as typed), without a step of the undo and without a
// repaint: the caller repaints once.
export function applySettings(s) {
    setSettings(s);
    undo.settle();
}

// ---- the handlers ----------------------------------------------------------

// The panel as the window starts; returns the first repaint's error text.
export function startPanel() {
    setSettings({ gridStepText: '40' });
    undo.settle();
    return redrawDiagram();
}

function CheckSiatkaClick() {
    report(undo.record(null, () => redrawDiagram()));
}

function UpDown1Click() {
    report(undo.record(null, () => {
        setScaleFromUpDown(true);
        return redrawDiagram();
    }));
}

function UpDown2Click() {
    report(undo.record(null, () => {
        setScaleFromUpDown(false);
        return redrawDiagram();
    }));
}

function SpinEdit1Change() {
    // Keystrokes in the box merge into one step.
    report(undo.record('grid-step', () => redrawDiagram()));
}

// The line typed into the command box, run as Enter runs it.
export async function runTypedLine() {
    resetHistory();
    const komenda = $('komenda');
    const line = komenda.value;
    let error = '';
    await undo.recordAsync(async () => {
        error = core.logTypedLine(line); // logged before it runs
        if (error)
            return;
        let answer = true;
        if (core.lineAsksToClear(line)) {
            // The box is modal: what lies under it is shown as it stands.
            showLog();
            flushPicture();
            answer = await askClearConfirmation();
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

// The controls, the undo and the handlers.
export function initPanel() {
    initState({ scaleUStepped: UpDown1Click, scaleIStepped: UpDown2Click, gridStepChanged: SpinEdit1Change });
    undo = new UndoStack(core, captureSettings, (settings) => {
        restoreSettings(settings);
        logReplaced();
        resetHistory();
        showLog();
        report(redrawDiagram());
    });
    const separatorChoice = $('separator');
    separatorChoice.addEventListener('change', () => {
        setSeparator(separatorChoice.value);
        report(redrawDiagram());
    });
    $('CheckSiatka').addEventListener('click', CheckSiatkaClick);
    $('CheckOs').addEventListener('click', CheckSiatkaClick);
    const Frame2 = $('Frame2');
    $('BitBtn3').addEventListener('click', () => (Frame2.hidden = !Frame2.hidden));
    // The instructions are translated whole, as one text.
    const instructions = Frame2.querySelector('textarea');
    const text = instructionText();
    instructions.value = t(text);
    onLanguageChange(() => (instructions.value = t(text)));
    initSplitter();
}

function instructionText() {
    const lines = module.instructionLines();
    const out = [];
    for (let i = 0; i < lines.size(); i++)
        out.push(lines.get(i));
    lines.delete();
    return out.join('\n');
}

// The splitter between the panel and the diagram.
function initSplitter() {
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
}
