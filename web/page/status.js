// The status line under the panel's controls: the core's words for what the
// last typed line did where the program is otherwise silent, and for the
// phasors that leave the picture, with "Dopasuj skale" offered when it
// brings them in. It is a polite live region, empty while there is nothing
// to say.
import { $, core } from './core.js';

let shownText = null;
let shownFit = false;

export function showStatus() {
    const status = core.statusLine();
    let text = status.text;
    // The page's separator lies under the panel: the note says where.
    if (status.separator)
        text += ' Zmienisz go w polu „Separator:” na dole panelu.';
    if (text !== shownText) {
        $('StatusText').textContent = text;
        $('StatusLine').classList.toggle('said', text !== '');
        shownText = text;
    }
    if (status.offersFit !== shownFit) {
        $('StatusFit').hidden = !status.offersFit;
        shownFit = status.offersFit;
    }
}

// `fit` runs "Dopasuj skale".
export function initStatus(fit) {
    $('StatusFit').addEventListener('click', () => {
        fit();
        // The button goes with the message it answered: the focus stays in the panel.
        $('komenda').focus();
    });
}
