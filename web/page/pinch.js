// Pinching the diagram steps both scales as their up-downs do: fingers
// moving apart by a quarter step them down (longer arrows), moving together
// by a fifth step them up; a whole gesture is one step of the undo. The
// page itself is not zoomed by it (touch-action in fazorys.css).
import { undo } from './panel.js';
import { redrawDiagram, report } from './repaint.js';
import { captureSettings, diagramCanvas, setScaleFromUpDown, setSettings } from './state.js';

const kStepRatio = 1.25;

let gestures = 0;

// An up-down already at its end stays as it is, its scale's text with it
// (a typed scale is kept), as a click of its arrow there does nothing; when
// neither moves, nothing happens.
function stepScales(delta, mergeId) {
    const before = captureSettings();
    setSettings({ upDown1: before.upDown1 + delta, upDown2: before.upDown2 + delta });
    const after = captureSettings();
    const voltageMoved = after.upDown1 !== before.upDown1;
    const currentMoved = after.upDown2 !== before.upDown2;
    if (!voltageMoved && !currentMoved)
        return;
    setSettings({ upDown1: before.upDown1, upDown2: before.upDown2 });
    report(undo.record('Skala', mergeId, () => {
        setSettings({ upDown1: after.upDown1, upDown2: after.upDown2 });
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
            mergeId = 'pinch-' + ++gestures;
        }
    });
    w.addEventListener('pointermove', event => {
        if (!points.has(event.pointerId))
            return;
        points.set(event.pointerId, { x: event.clientX, y: event.clientY });
        if (points.size !== 2 || base <= 0)
            return;
        const d = distance();
        while (d > base * kStepRatio) {
            base *= kStepRatio;
            stepScales(-1, mergeId);
        }
        while (d < base / kStepRatio) {
            base /= kStepRatio;
            stepScales(+1, mergeId);
        }
    });
    for (const type of ['pointerup', 'pointercancel']) {
        w.addEventListener(type, event => {
            points.delete(event.pointerId);
            base = 0;
        });
    }
}
