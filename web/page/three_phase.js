// "Układ trójfazowy…": a box asking for a three-phase set (the phase voltage,
// the first phase's angle, the sequence, the line voltages, a balanced load);
// OK types the core's command lines for it into the log as if each were
// typed, all of them one step of the undo. The numbers are read by the core
// with the separator in force.
import { addMenuItem } from './context_menus.js';
import { $, core } from './core.js';
import { runBox } from './dialogs.js';
import { showChangedLog } from './log_box.js';
import { undo } from './panel.js';
import { pushSettings, report, schedulePicture } from './repaint.js';
import { decimalSeparator } from './state.js';

// The box's fields as a new box shows them, the numbers with the separator
// in force.
function resetFields() {
    const sep = decimalSeparator();
    $('phaseVoltage').value = '230';
    $('phaseAngle').value = '0';
    $('phaseSequence').value = 'abc';
    $('phaseLines').checked = false;
    $('phaseLoad').checked = false;
    $('loadCurrent').value = '10';
    $('loadFactor').value = `0${sep}8`;
    $('loadCharacter').value = 'ind';
    followLoad();
}

// The load's fields take input only when there is a load.
function followLoad() {
    const on = $('phaseLoad').checked;
    for (const id of ['loadCurrent', 'loadFactor', 'loadCharacter'])
        $(id).disabled = !on;
}

// The lines typed, each logged and run as the command box runs a line, with
// one repaint after the last. "" or the error box's text.
function typeLines(lines) {
    pushSettings();
    let error = '';
    for (const line of lines) {
        error = core.logTypedLine(line) || core.runLoggedLine(line, true);
        if (error)
            break;
    }
    schedulePicture();
    showChangedLog();
    return error;
}

export async function askThreePhase() {
    resetFields();
    if (await runBox('ThreePhaseBox', '') !== 'ok')
        return;
    const made = core.threePhaseLines($('phaseVoltage').value, $('phaseAngle').value,
        $('phaseSequence').value === 'acb', $('phaseLines').checked, $('phaseLoad').checked,
        $('loadCurrent').value, $('loadFactor').value, $('loadCharacter').value === 'cap');
    if (made.error) {
        await report(made.error);
        return;
    }
    await report(undo.record(null, () => typeLines(made.lines)));
}

export function initThreePhase() {
    // The phases' letters, the same in every language.
    $('phaseSequence').replaceChildren(...[['abc', 'A-B-C'], ['acb', 'A-C-B']].map(([value, text]) => {
        const option = document.createElement('option');
        option.value = value;
        option.textContent = text;
        return option;
    }));
    $('phaseLoad').addEventListener('change', followLoad);
    addMenuItem('diagram', { id: 'threePhaseAction', text: 'Układ trójfazowy…', run: askThreePhase });
}
