// "Dopasuj skale": the scales the core fits to the phasors.
import { core } from './core.js';
import { undo } from './panel.js';
import { pushSettings, redrawDiagram } from './repaint.js';
import { setFittedScales } from './state.js';

// "Dopasuj skale" as one step of the undo; returns the error text or ''.
export function fitScales() {
    return undo.record(null, () => {
        pushSettings();
        setFittedScales(core.fitScales());
        return redrawDiagram();
    });
}
