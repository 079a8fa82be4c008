// The modal boxes: the error box, the question of C and a plain message.
// While one is open the page takes no other input, and work that must not
// open a box over it waits until it is closed.
import { module } from './core.js';
import { t } from './i18n.js';

let openBoxes = 0;
let waiting = [];

export function modalBoxOpen() {
    return openBoxes > 0;
}

// Runs `work` now, or once no box is open.
export function runWhenNoModalBox(work) {
    if (openBoxes === 0)
        work();
    else
        waiting.push(work);
}

// An answerer the tests may install: it gets the box's id and text and
// returns the value of the button to press, without the box being shown.
let scriptedAnswer = null;
export function setScriptedAnswer(answer) {
    scriptedAnswer = answer;
}

// Shows the box with this id (its text, if it has one, set to `text`) and
// gives the value of the button pressed; Escape presses the last button.
export function runBox(id, text) {
    if (scriptedAnswer)
        return Promise.resolve(scriptedAnswer(id, text));
    const box = document.getElementById(id);
    const textElement = box.querySelector('.text');
    if (textElement)
        textElement.textContent = text;
    openBoxes++;
    const focused = document.activeElement;
    return new Promise(resolve => {
        const buttons = [...box.querySelectorAll('.buttons button')];
        const finish = value => {
            box.removeEventListener('cancel', onCancel);
            box.removeEventListener('keydown', onKey);
            for (const b of buttons)
                b.onclick = null;
            box.close();
            openBoxes--;
            if (focused && typeof focused.focus === 'function')
                focused.focus();
            resolve(value);
            if (openBoxes === 0) {
                const work = waiting;
                waiting = [];
                for (const w of work)
                    w();
            }
        };
        // Escape: the error box's OK, the question's Cancel.
        const onCancel = event => {
            event.preventDefault();
            finish(buttons[buttons.length - 1].value);
        };
        const onKey = event => {
            if (event.altKey || event.ctrlKey || event.metaKey)
                return;
            // The underlined letters of Yes and No.
            const key = event.key.toLowerCase();
            const match = buttons.find(b => b.querySelector('u') && b.querySelector('u').textContent.toLowerCase() === key);
            if (match) {
                event.preventDefault();
                finish(match.value);
            }
        };
        box.addEventListener('cancel', onCancel);
        box.addEventListener('keydown', onKey);
        for (const b of buttons)
            b.onclick = () => finish(b.value);
        box.showModal();
        // The default button has the focus, so Enter presses it.
        buttons[0].focus();
    });
}

let errorBoxOpen = false;

// The error box: the message as the core gives it (full stop added,
// shortened), the program's title, the error icon and one OK button. An
// error box never opens over another.
export async function showErrorBox(text) {
    if (errorBoxOpen)
        return;
    errorBoxOpen = true;
    try {
        await runBox('ErrorBox', text);
    } finally {
        errorBoxOpen = false;
    }
}

// The question of C, "Jesteś pewny?" with Yes (the default), No and Cancel;
// true only for Yes.
export async function askClearConfirmation() {
    return (await runBox('ConfirmBox', t(module.confirmQuestion()))) === 'yes';
}

// A message of the page itself (what a browser cannot do).
export async function showMessage(text) {
    await runBox('MessageBox', text);
}
