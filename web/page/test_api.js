// Test interface. When the page is ready it sets window.fazorys and resolves
// window.fazorysReady (created when the core starts loading). Every method is
// synchronous unless marked async; none shows a box.
//   setSeparator(sep)          "." or ","; as the page's switch, then a repaint.
//   setDiagramSize(w, h)       fixes `w` to w x h CSS pixels and repaints
//                              (its backing store is that times the pixel
//                              ratio); null, null lets it follow its element
//                              again.
//   setPixelRatio(r)           draws the pictures at r device pixels per CSS
//                              pixel instead of the screen's devicePixelRatio
//                              (null: the screen's again); no repaint.
//   setSettings({grid, axes, gridStepText, scaleU, scaleI, labels, labelValues})
//                              any subset, set as the user would set the
//                              controls (the grid step text as typed), then
//                              one repaint; returns its error box text or null.
//   async openLog(bytes, answer)
//                              what "Otwórz" does after the file picker, every
//                              "Jesteś pewny?" of it answered 'yes' or 'no';
//                              resolves to {error, line} (line from 1, or 0).
//   fit()                      "Dopasuj skale"; the error text or null.
//   listing()                  the listing's lines.
//   stateJson()                the state as `fazorys --json` prints it, with
//                              the failure of the last open (or of a fit).
//   waveformPixels(w, h)       {width, height, data} of the waveforms the core
//                              draws now at w x h CSS pixels (width and height
//                              in device pixels), or {error, width, height,
//                              data} with the part drawn before it.
//   diagramPixels()            getImageData of `w` as {width, height, data}.
//   redrawWaveforms()          the waveforms' panel repainted (shown first).
//   diagramLabels()            the names' boxes {x, y, width, height, text}
//                              the core placed on `w`.
//   setPhase(degrees)          the diagram and the waveforms drawn at the
//                              instant ωt = degrees, as --phase draws them;
//                              null: no instant (the static pictures).
//   setAngles([[A, B], ...])   the angle markers, as --angle gives them, then
//                              a repaint; its error box text or null.
//   waveformLabels()           the boxes of the curves' names the core placed
//                              in the last waveformPixels or panel repaint.
//   setLogCapacity(bytes)      the log's capacity (tests of large files).
//   makeLink()                 "Kopiuj link"'s link: {url} or {error}.
//   async openLink(url, answer)
//                              a link opened as a changed address opens it,
//                              every question answered 'yes' or 'no';
//                              resolves to {error, line}.
//   setAnswerer(fn | null)     fn(boxId, text) answers every box instead of
//                              the user: 'OK', 'yes', 'no' or 'cancel'.
//   animation()                the animation's clock: {on, paused, degrees,
//                              turnSeconds}.
//   logView()                  the log box of a large log: {lines, rows,
//                              perRow, rowHeight, top, mostTop, scale,
//                              shown: the rows' texts in the page, selected}
//                              or null while #Memo1 shows the log.
//   scrollLogTo(line)          that box scrolled to line `line` (from 0).
//   animationFrame(seconds)    one frame as the page's animation draws it,
//                              `seconds` after the last: what a benchmark
//                              times.
//   setValues(name)            'peak' or 'rms', as --values sets them, then a
//                              repaint (no step of the undo); its error box
//                              text or null.
//   calculations()             the "Obliczenia" panel as shown: {shown,
//                              empty, text, pairs, chosen}.
//   trianglesPicture()         the panel's triangles: {width, height, data}
//                              of its canvas and the names' boxes {x, y,
//                              width, height, text}.
// Errors are given as the error box shows them before shortening.
import { animationFrame } from './animation.js';
import { calculationsShown } from './calculations.js';
import { setLabelValues } from './angles.js';
import { core, pageReady } from './core.js';
import { setScriptedAnswer } from './dialogs.js';
import { fitScales } from './fit.js';
import { makeLink, openLink } from './link.js';
import { logViewShown, logViewState, scrollLogToLine } from './log_view.js';
import { openBytes } from './open.js';
import { applySettings } from './panel.js';
import {
    diagramImage, flushPicture, listingLines, pushSettings, redrawDiagram, schedulePicture, setFixedDiagramSize,
    setFixedPixelRatio,
} from './repaint.js';
import { setSeparator } from './state.js';
import { redrawWaveforms, showWaveforms, waveformsShown } from './waveforms.js';

export function installTestInterface() {
    pageReady({
        setSeparator(sep) {
            setSeparator(sep);
            return redrawDiagram() || null;
        },
        setPixelRatio(ratio) {
            setFixedPixelRatio(ratio);
        },
        setDiagramSize(width, height) {
            setFixedDiagramSize(width, height);
            const error = redrawDiagram();
            flushPicture();
            return error || null;
        },
        setSettings(s) {
            if (s.labelValues !== undefined)
                setLabelValues(s.labelValues);
            applySettings(s);
            return redrawDiagram() || null;
        },
        async openLog(bytes, answer) {
            return openBytes(bytes, answer === 'no' ? 'no' : 'yes');
        },
        fit() {
            const error = fitScales();
            if (error)
                core.noteFailure(error);
            return error || null;
        },
        listing() {
            return listingLines();
        },
        stateJson() {
            return core.stateJson();
        },
        waveformPixels(width, height) {
            pushSettings();
            const error = core.drawWaveforms(width, height);
            const data = new Uint8ClampedArray(core.waveformPixels());
            const size = { width: core.waveformWidth(), height: core.waveformHeight() };
            return error ? { error, ...size, data } : { ...size, data };
        },
        // The waveforms' panel repainted at its size, as its button does, with
        // nothing returned: what a benchmark times.
        redrawWaveforms() {
            if (!waveformsShown())
                showWaveforms();
            return redrawWaveforms() || null;
        },
        diagramLabels() {
            flushPicture();
            return Array.from(core.diagramLabels(), (l) => ({ x: l.x, y: l.y, width: l.width, height: l.height, text: l.text }));
        },
        // Angle markers as the command line's --angle gives them: [[A, B], ...].
        setAngles(list) {
            const refused = core.setAngleMarkers(list);
            if (refused)
                return refused;
            const error = redrawDiagram();
            flushPicture();
            return error || null;
        },
        setPhase(degrees) {
            const shown = degrees !== null && degrees !== undefined;
            core.setPhase(shown, shown ? Number(degrees) : 0);
            schedulePicture();
            flushPicture();
            if (waveformsShown())
                redrawWaveforms();
        },
        waveformLabels() {
            return Array.from(core.waveformLabels(), (l) => ({ x: l.x, y: l.y, width: l.width, height: l.height, text: l.text }));
        },
        diagramPixels() {
            return diagramImage();
        },
        setLogCapacity(bytes) {
            core.setLogCapacity(bytes);
        },
        setAnswerer(fn) {
            setScriptedAnswer(fn);
        },
        makeLink() {
            return makeLink();
        },
        async openLink(url, answer) {
            return openLink(url, { answer: answer === 'no' ? 'no' : 'yes' });
        },
        setValues(name) {
            core.setValues(name);
            const error = redrawDiagram();
            flushPicture();
            return error || null;
        },
        calculations() {
            flushPicture();
            const pair = document.getElementById('calcPair');
            return {
                shown: calculationsShown(),
                empty: !document.getElementById('calcEmpty').hidden,
                text: document.getElementById('calcText').value,
                pairs: Array.from(pair.options, (o) => o.textContent),
                chosen: pair.selectedIndex,
            };
        },
        trianglesPicture() {
            flushPicture();
            const canvas = document.getElementById('calcTriangles');
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
            const labels = Array.from(core.trianglesLabels(),
                (l) => ({ x: l.x, y: l.y, width: l.width, height: l.height, text: l.text }));
            return { width: data.width, height: data.height, data: data.data, labels };
        },
        animation() {
            return {
                on: core.animation(), paused: core.animationPaused(), degrees: core.phaseDegrees(),
                turnSeconds: core.turnSeconds(),
            };
        },
        animationFrame(seconds) {
            animationFrame(seconds);
        },
        logView() {
            return logViewShown() ? logViewState() : null;
        },
        scrollLogTo(line) {
            scrollLogToLine(line);
        },
    });
}
