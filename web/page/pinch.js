// Pinching the diagram changes both scales as the fingers move: the scale
// is divided by the ratio of the fingers' distance to their distance when
// the gesture began, snapped to the up-downs' steps (the core's rule), so
// fingers twice as far apart show the arrows about twice as long; a whole
// gesture is one step of the undo. The page itself is not zoomed by it
// (touch-action in fazorys.css).
import { module } from './core.js';
import { undo } from './panel.js';
import { redrawDiagram, report } from './repaint.js';
import { captureSettings, diagramCanvas, setScaleFromUpDown, setSettings } from './state.js';

let gestures = 0;

// Sets both up-downs to where the spread leads from where the gesture began.
// An up-down the spread does not move keeps its scale's text (a typed scale
// is kept, as a click of its arrow at the table's end keeps it); when
// neither moves, nothing happens.
function scaleBySpread(start, spread, mergeId) {
    const before = captureSettings();
    const upDown1 = module.pinchedScalePosition(start.upDown1, spread);
    const upDown2 = module.pinchedScalePosition(start.upDown2, spread);
    const voltageMoved = upDown1 !== before.upDown1;
    const currentMoved = upDown2 !== before.upDown2;
    if (!voltageMoved && !currentMoved)
        return;
    report(undo.record(mergeId, () => {
        setSettings({ upDown1, upDown2 });
        if (voltageMoved)
            setScaleFromUpDown(true);
        if (currentMoved)
            setScaleFromUpDown(false);
        return redrawDiagram();
    }));
}

export function initPinch() {
    const w = diagramCanvas();
    const points = new Map();
    let base = 0;
    let start = null;
    let mergeId = null;
    const distance = () => {
        const [a, b] = [...points.values()];
        return Math.hypot(a.x - b.x, a.y - b.y);
    };
    w.addEventListener('pointerdown', event => {
        if (event.pointerType === 'mouse')
            return;
        points.set(event.pointerId, { x: event.clientX, y: event.clientY });
        if (points.size === 2) {
            base = distance();
            start = captureSettings();
            mergeId = 'pinch-' + ++gestures;
        }
    });
    w.addEventListener('pointermove', event => {
        if (!points.has(event.pointerId))
            return;
        points.set(event.pointerId, { x: event.clientX, y: event.clientY });
        if (points.size !== 2 || base <= 0)
            return;
        scaleBySpread(start, distance() / base, mergeId);
    });
    for (const type of ['pointerup', 'pointercancel']) {
        w.addEventListener(type, event => {
            points.delete(event.pointerId);
            base = 0;
        });
    }
}
