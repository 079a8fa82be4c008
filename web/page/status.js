// The status line under the panel's controls: the core's words for what the
// last typed line did where the program is otherwise silent, and for the
// phasors that leave the picture, with "Dopasuj skale" offered when it
// brings them in. It is a polite live region, empty while there is nothing
// to say.
import { $, core } from './core.js';
import { onLanguageChange, t } from './i18n.js';

let shownText = null;
let shownFit = false;

export function showStatus() {
    const status = core.statusLine();
    let text = status.text;
    // The page's separator lies under the panel: the note says where.
    if (status.separator)
        text += ' ' + t('Zmienisz go w polu „Separator:” na dole panelu.');
    const changed = text !== shownText || status.offersFit !== shownFit;
    if (text !== shownText) {
        $('StatusText').textContent = text;
        $('StatusLine').classList.toggle('said', text !== '');
        shownText = text;
    }
    if (status.offersFit !== shownFit) {
        $('StatusFit').hidden = !status.offersFit;
        shownFit = status.offersFit;
    }
    if (changed && text !== '')
        bringIntoSight();
}

// Where the panel is lower than its controls it scrolls, and a new word under
// them would be said out of sight: the panel scrolls just far enough to show
// it, but never past the command box, where the hand is typing.
function bringIntoSight() {
    const panel = $('Panel1');
    if (panel.scrollHeight <= panel.clientHeight)
        return;
    const view = panel.getBoundingClientRect();
    const below = $('StatusLine').getBoundingClientRect().bottom - (view.top + panel.clientHeight);
    const room = $('komenda').getBoundingClientRect().top - view.top - 4;
    const by = Math.min(below, room);
    if (by > 0)
        panel.scrollTop += by;
}

// `fit` runs "Dopasuj skale".
export function initStatus(fit) {
    // The core words the line in the language in force.
    onLanguageChange(() => {
        shownText = null;
        showStatus();
    });
    $('StatusFit').addEventListener('click', () => {
        fit();
        // The button goes with the message it answered: the focus stays in the panel.
        $('komenda').focus();
    });
}
