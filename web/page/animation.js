// The animation of ωt: "Animacja" and the time of one turn in the diagram's
// and the waveforms' menus; each animation frame hands the core's clock the
// time since the last one and shows the pictures at its instant (not the
// listing). Space pauses and resumes on a focused picture, Left and Right
// step while paused. While a modal box is open the clock stands.
import { addMenuItem } from './context_menus.js';
import { core } from './core.js';
import { modalBoxOpen } from './dialogs.js';
import { t } from './i18n.js';
import { showDiagramFrame } from './repaint.js';
import { diagramCanvas, waveformCanvas } from './state.js';
import { showWaveformsFrame } from './waveforms.js';

let frame = 0;      // the animation frame asked for, 0 when none is
let lastTime = null; // the time of the last frame, in milliseconds

function drawFrame() {
    showDiagramFrame();
    showWaveformsFrame();
}

function tick(time) {
    frame = 0;
    if (!core.animationRunning())
        return;
    // The time a box stood open is dropped: the clock does not jump when
    // it closes.
    const seconds = lastTime === null || modalBoxOpen() ? 0 : (time - lastTime) / 1000;
    lastTime = time;
    if (core.advanceAnimation(seconds))
        drawFrame();
    frame = requestAnimationFrame(tick);
}

// A frame `seconds` after the last, drawn at once.
export function animationFrame(seconds) {
    core.advanceAnimation(seconds);
    drawFrame();
}

// Frames are asked for while the clock runs, and only then.
function followClock() {
    if (core.animationRunning() && !frame) {
        lastTime = null;
        frame = requestAnimationFrame(tick);
    } else if (!core.animationRunning() && frame) {
        cancelAnimationFrame(frame);
        frame = 0;
    }
}

// "Animacja": on from 0, or off with the static pictures back.
export function setAnimation(on) {
    core.setAnimation(on);
    followClock();
    drawFrame();
}

function animationKey(event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || !core.animation())
        return;
    let acted = false;
    if (event.key === ' ')
        acted = core.toggleAnimationPause();
    else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight')
        acted = core.stepAnimation(event.key === 'ArrowRight' ? 1 : -1);
    if (!acted)
        return;
    event.preventDefault();
    followClock();
    drawFrame();
}

export function initAnimation() {
    const list = core.turnChoices();
    const choices = [];
    for (let i = 0; i < list.size(); i++)
        choices.push(list.get(i));
    list.delete();
    for (const [menu, prefix] of [['diagram', 'animation'], ['waveforms', 'waveAnimation']]) {
        addMenuItem(menu, {
            id: prefix + 'Action', text: 'Animacja', checked: () => core.animation(),
            run: () => setAnimation(!core.animation()),
        });
        for (const seconds of choices) {
            addMenuItem(menu, {
                id: `${prefix}Turn${seconds}Action`, text: () => t('Obrót w %1 s').replace('%1', seconds), radio: true,
                checked: () => core.turnSeconds() === seconds, run: () => core.setTurnSeconds(seconds),
            });
        }
    }
    diagramCanvas().addEventListener('keydown', animationKey);
    waveformCanvas().addEventListener('keydown', animationKey);
}
