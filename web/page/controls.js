// The panel's small controls (up-down arrows and the grid step spin box),
// and what makes a panel a tool window: moved, resized, kept in view, closed.

// Holding an arrow repeats its step, as long as the pointer stays down.
function repeatOnHold(button, step, stopWhen) {
    let timer = null;
    const stop = () => {
        clearTimeout(timer);
        clearInterval(timer);
        timer = null;
    };
    button.addEventListener('pointerdown', event => {
        if (event.button !== 0)
            return;
        event.preventDefault();
        stop();
        step();
        timer = setTimeout(() => {
            timer = setInterval(() => (stopWhen() ? stop() : step()), 60);
        }, 400);
    });
    for (const type of ['pointerup', 'pointerleave', 'pointercancel'])
        button.addEventListener(type, stop);
}

// Up and down arrows over a position in a range, without wrap-around. The
// handler runs after the position has moved, and not at all when a step
// would leave the range.
export class UpDown {
    constructor(element, minimum, maximum, onStep, busy) {
        this.element = element;
        this.minimum = minimum;
        this.maximum = maximum;
        this.position = 0;
        this.onStep = onStep;
        repeatOnHold(element.querySelector('.up'), () => this.step(+1), busy);
        repeatOnHold(element.querySelector('.down'), () => this.step(-1), busy);
    }
    setPosition(position) {
        this.position = Math.min(this.maximum, Math.max(this.minimum, position));
    }
    step(delta) {
        const next = this.position + delta;
        if (next < this.minimum || next > this.maximum)
            return;
        this.position = next;
        this.onStep(delta > 0);
    }
}

// The whole-number spin box: a typed value passes at once as typed, a text
// that is no whole number has the value 1, the buttons and arrow keys step
// within 1 to 100, and leaving the box clamps a number outside the limits.
// `core` gives the reading of the text (the same as the window's).
export class SpinEdit {
    constructor(input, buttons, core, separator, onChange, busy) {
        this.input = input;
        this.core = core;
        this.separator = separator;
        this.minimum = 1;
        this.maximum = 100;
        this.onChange = onChange;
        repeatOnHold(buttons.querySelector('.up'), () => this.step(+1), busy);
        repeatOnHold(buttons.querySelector('.down'), () => this.step(-1), busy);
        input.addEventListener('beforeinput', event => {
            // Digits, signs and the decimal separator; editing keys pass.
            if (event.data && !this.accepts(event.data))
                event.preventDefault();
        });
        input.addEventListener('input', () => this.onChange());
        input.addEventListener('keydown', event => {
            if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
                event.preventDefault();
                this.step(event.key === 'ArrowUp' ? +1 : -1);
            } else if (event.key === 'Enter') {
                event.preventDefault(); // refused, as every other character that is none of the above
            }
        });
        input.addEventListener('blur', () => this.clampOnLeave());
    }
    accepts(text) {
        for (const c of text) {
            if (!(c >= '0' && c <= '9') && c !== '+' && c !== '-' && c !== this.separator)
                return false;
        }
        return true;
    }
    get text() {
        return this.input.value;
    }
    value() {
        return this.core.spinValue(this.input.value);
    }
    // Sets the text; the handler runs only when the text changes.
    setText(text) {
        if (this.input.value === text)
            return;
        this.input.value = text;
        this.onChange();
    }
    step(delta) {
        const next = Math.min(this.maximum, Math.max(this.minimum, this.value() + delta));
        this.setText(String(next));
    }
    clampOnLeave() {
        const v = this.core.wholeNumber(this.input.value);
        if (v === null)
            return; // a text that is no number stays, and its value is the minimum
        if (v < this.minimum)
            this.setText(String(this.minimum));
        else if (v > this.maximum)
            this.setText(String(this.maximum));
    }
}

// A panel moved by dragging its caption.
export function makeMovable(panel, handle) {
    handle.addEventListener('pointerdown', event => {
        if (event.button !== 0 || event.target.closest('button'))
            return;
        event.preventDefault();
        const startX = event.clientX - panel.offsetLeft;
        const startY = event.clientY - panel.offsetTop;
        handle.setPointerCapture(event.pointerId);
        const move = e => {
            panel.style.left = Math.max(0, e.clientX - startX) + 'px';
            panel.style.top = Math.max(0, e.clientY - startY) + 'px';
        };
        const up = () => {
            handle.removeEventListener('pointermove', move);
            handle.removeEventListener('pointerup', up);
        };
        handle.addEventListener('pointermove', move);
        handle.addEventListener('pointerup', up);
    });
}

// A panel resized by dragging a grip at its lower right corner, within the
// viewport and the panel's smallest size.
export function makeResizable(panel, grip) {
    grip.addEventListener('pointerdown', event => {
        if (event.button !== 0)
            return;
        event.preventDefault();
        const startX = event.clientX - panel.clientWidth;
        const startY = event.clientY - panel.clientHeight;
        const style = getComputedStyle(panel);
        const minWidth = parseFloat(style.minWidth) || 0, minHeight = parseFloat(style.minHeight) || 0;
        const borders = panel.offsetWidth - panel.clientWidth;
        grip.setPointerCapture(event.pointerId);
        const move = e => {
            const maxWidth = window.innerWidth - panel.offsetLeft - borders;
            const maxHeight = window.innerHeight - panel.offsetTop - borders;
            panel.style.width = Math.max(minWidth, Math.min(maxWidth, e.clientX - startX)) + 'px';
            panel.style.height = Math.max(minHeight, Math.min(maxHeight, e.clientY - startY)) + 'px';
        };
        const up = () => {
            grip.removeEventListener('pointermove', move);
            grip.removeEventListener('pointerup', up);
        };
        grip.addEventListener('pointermove', move);
        grip.addEventListener('pointerup', up);
    });
}

// The panel lies wholly inside the viewport, its caption, close box and
// resizing corner in reach: a viewport smaller than the panel makes it
// smaller, and it is moved in. (In the narrow layout the style sheet has it
// fill the screen.)
export function keepInViewport(panel) {
    const borders = panel.offsetWidth - panel.clientWidth;
    if (panel.offsetWidth > window.innerWidth)
        panel.style.width = Math.max(120, window.innerWidth - borders) + 'px';
    if (panel.offsetHeight > window.innerHeight)
        panel.style.height = Math.max(80, window.innerHeight - borders) + 'px';
    const left = parseFloat(panel.style.left) || 0, top = parseFloat(panel.style.top) || 0;
    panel.style.left = Math.max(0, Math.min(left, window.innerWidth - panel.offsetWidth)) + 'px';
    panel.style.top = Math.max(0, Math.min(top, window.innerHeight - panel.offsetHeight)) + 'px';
}

// A tool window of the page: moved by its caption, resized by its grip
// (a finger's grip on a touch screen, where the style sheet's corner is too
// small), kept inside the viewport, hidden by its close box and Escape.
// `opened()` notes where the focus was as the window opens; on closing, the
// focus, if it was inside, goes back there, or to `fallback()`.
export function makeToolWindow(panel, fallback) {
    let returnFocus = null;
    makeMovable(panel, panel.querySelector('.caption'));
    makeResizable(panel, panel.querySelector('.grip'));
    const close = () => {
        const hadFocus = panel.contains(document.activeElement);
        panel.hidden = true;
        if (hadFocus) {
            if (returnFocus && returnFocus.isConnected)
                returnFocus.focus();
            if (document.activeElement === document.body || !document.activeElement)
                fallback().focus();
        }
        returnFocus = null;
    };
    panel.querySelector('.close').addEventListener('click', close);
    panel.addEventListener('keydown', event => {
        if (event.key === 'Escape' && !event.defaultPrevented) {
            event.preventDefault();
            close();
        }
    });
    window.addEventListener('resize', () => {
        if (!panel.hidden)
            keepInViewport(panel);
    });
    return {
        opened() {
            const focused = document.activeElement;
            returnFocus = focused && focused !== document.body && !panel.contains(focused) ? focused : null;
        },
        close,
    };
}
