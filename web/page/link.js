// Links that carry a diagram: "Kopiuj link" (and Ctrl+Shift+C) puts on the
// clipboard this page's address with a fragment holding the log and the
// panel's settings; the core makes and reads the fragment. A link's fragment
// opens when the page loads (no question: the table is empty) and whenever
// the address changes to another link (with the question of "Otwórz", as any
// open over the table asks it). The fragment never reaches a server.
import { setLabelValues } from './angles.js';
import { addMenuItem } from './context_menus.js';
import { core } from './core.js';
import { runWhenNoModalBox, showMessage } from './dialogs.js';
import { t } from './i18n.js';
import { addShortcut } from './keys.js';
import { openBytes } from './open.js';
import { applySettings } from './panel.js';
import { pushSettings, redrawDiagram, report } from './repaint.js';
import { readSettings } from './state.js';

// The page's address without its fragment: the base of the links it makes.
function pageAddress() {
    return location.href.split('#')[0];
}

// A fragment written as a link of some format version.
export function isLinkFragment(hash) {
    return /^#v[0-9]+=/.test(hash);
}

// {url} of a link to this page with the log and the settings, or {error}.
export function makeLink() {
    pushSettings();
    const s = readSettings();
    return core.makeLink(pageAddress(), s.upDown1, s.upDown2);
}

async function copyLink() {
    const made = makeLink();
    if (made.error) {
        await report(made.error);
        return;
    }
    try {
        if (!navigator.clipboard)
            throw new Error('no clipboard');
        await navigator.clipboard.writeText(made.url);
    } catch {
        await showMessage(t('Przeglądarka nie pozwala skopiować linku do schowka. Link: %1').replace('%1', made.url));
    }
}

// Opens a link (a whole URL) as "Otwórz" opens a file, its settings set in
// the same undo step before the replay. A link that cannot be read changes
// nothing. `answer` ('yes' or 'no') answers every question unasked; with
// `askFirst` false the opening "c" clears unasked. Resolves to {error, line}.
export async function openLink(url, { answer = null, askFirst = true } = {}) {
    const link = core.readLink(url);
    if (link.error)
        return { error: link.error, line: 0 };
    return openBytes(null, answer, {
        decoded: true,
        askFirst,
        before: () => {
            applySettings({
                grid: link.grid, axes: link.axes, labels: link.labels, gridStepText: link.gridStep,
                scaleU: link.scaleU, scaleI: link.scaleI, upDown1: link.upDownU, upDown2: link.upDownI,
            });
            setLabelValues(link.labelValues);
            core.setValues(link.values);
        },
        // The markers name the log's phasors: they are set once it is open,
        // and those without their phasors are left out with a word in the
        // status line.
        after: () => {
            if (link.angles.length > 0) {
                core.setLinkAngleMarkers(link.angles);
                report(redrawDiagram());
            }
        },
    });
}

// The link the page was loaded with, if any; an error shows the error box
// without holding up the start.
export async function openLinkAtStart() {
    if (!isLinkFragment(location.hash))
        return;
    const result = await openLink(location.href, { askFirst: false });
    report(result.error);
}

// "Kopiuj link" in the diagram's menu and as Ctrl+Shift+C, and a changed
// address opening its link.
export function initLink() {
    addMenuItem('diagram', { id: 'linkAction', text: 'Kopiuj link', run: copyLink });
    addShortcut((event, key) => key === 'c' && event.shiftKey, copyLink);
    window.addEventListener('hashchange', () => {
        if (!isLinkFragment(location.hash))
            return;
        const url = location.href;
        runWhenNoModalBox(async () => report((await openLink(url)).error));
    });
}
