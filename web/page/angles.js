// Angle markers and value labels in the diagram's context menu: "Zaznacz
// kąt…" asks for two active phasors and marks the angle between them,
// "Usuń znaczniki kątów" clears the markers, "Etykiety z wartościami" makes
// the labels read name, magnitude and angle. The core keeps the markers
// beside the table, draws them and drops those whose phasors are gone; the
// undo keeps them with the panel's settings.
import { addMenuItem } from './context_menus.js';
import { $, core } from './core.js';
import { runBox } from './dialogs.js';
import { undo } from './panel.js';
import { redrawDiagram, report } from './repaint.js';

let labelValues = false;

export function labelValuesShown() {
    return labelValues;
}

export function setLabelValues(on) {
    labelValues = !!on;
    core.setLabelValues(labelValues);
}

function fill(select, names, selected) {
    select.replaceChildren(...names.map(name => {
        const option = document.createElement('option');
        option.textContent = name;
        option.value = name;
        return option;
    }));
    select.selectedIndex = selected;
}

// "Zaznacz kąt…": the two lists hold the active phasors' names in slot order.
export async function markAngle() {
    const list = core.activeNames();
    const names = [];
    for (let i = 0; i < list.size(); ++i)
        names.push(list.get(i));
    list.delete();
    if (names.length === 0)
        return;
    const angleFrom = $('angleFrom'), angleTo = $('angleTo');
    fill(angleFrom, names, 0);
    fill(angleTo, names, names.length > 1 ? 1 : 0);
    if (await runBox('AngleBox', '') !== 'ok')
        return;
    const from = angleFrom.value, to = angleTo.value;
    report(undo.record(null, () => core.addAngleMarker(from, to) || redrawDiagram()));
}

export function clearAngleMarkers() {
    if (core.angleMarkers().length === 0)
        return;
    report(undo.record(null, () => {
        core.setAngleMarkers([]);
        return redrawDiagram();
    }));
}

// The items of the diagram's menu.
export function initAngles() {
    const labelValuesItem = {
        id: 'labelValuesAction', text: 'Etykiety z wartościami', checked: labelValuesShown, run: () => {
            setLabelValues(!labelValues);
            report(redrawDiagram());
        },
    };
    addMenuItem('diagram', labelValuesItem, 'exportAction');
    addMenuItem('diagram', { id: 'angleAction', text: 'Zaznacz kąt…', run: markAngle });
    addMenuItem('diagram', { id: 'clearAnglesAction', text: 'Usuń znaczniki kątów', run: clearAngleMarkers });
}
