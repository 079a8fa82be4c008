// The context menu as a menu of the platform's kind: its items are
// menuitem, menuitemcheckbox or menuitemradio elements, the arrow keys, Home
// and End move between them, Enter and Space run one, Escape or Tab closes it and gives
// the focus back to what opened it. It opens on a right click, a long press
// of a finger or pen, the Menu key or Shift+F10 on a canvas, or the menu
// button.
import { $ } from './core.js';
import { t } from './i18n.js';

const kLongPressMs = 500;
const kLongPressSlop = 10; // CSS pixels a finger may move during a long press

let opener = null;

export function menuShown() {
    return !$('menu').hidden;
}

// Shows `items` ({id, text, run, checked, radio}, or {separator: true} for a
// line between groups: `text` the Polish text,
// shown in the language in force, or a function giving the text) with the menu's top left at
// (x, y) in the viewport, kept inside it, and focuses the first item; the
// focus goes back to `from` when the menu closes without running an item.
export function openMenu(items, x, y, from) {
    const menu = $('menu');
    menu.replaceChildren();
    for (const item of items) {
        if (item.separator) {
            // A line between groups, as between the languages and the rest.
            const line = document.createElement('div');
            line.setAttribute('role', 'separator');
            menu.appendChild(line);
            continue;
        }
        const b = document.createElement('button');
        b.textContent = typeof item.text === 'function' ? item.text() : t(item.text);
        b.id = item.id;
        b.tabIndex = -1;
        if (item.checked !== undefined) {
            // One of a group (`radio`) or a switch of its own.
            b.setAttribute('role', item.radio ? 'menuitemradio' : 'menuitemcheckbox');
            b.setAttribute('aria-checked', String(item.checked()));
        } else {
            b.setAttribute('role', 'menuitem');
        }
        // The focus goes back to what opened the menu before the item runs,
        // so a box the item opens gives it back there too.
        b.addEventListener('click', () => {
            closeMenu(true);
            item.run();
        });
        menu.appendChild(b);
    }
    opener = from || null;
    menu.hidden = false;
    placeInView(menu, x, y);
    if (menu.firstChild)
        focusItem(menu.firstChild);
}

// Keeps the menu inside the part of the page in sight (the visual viewport:
// less the on-screen keyboard, or a pinch-zoomed part); a menu taller than
// that scrolls inside.
function placeInView(menu, x, y) {
    const view = window.visualViewport;
    const left = view ? view.offsetLeft : 0, top = view ? view.offsetTop : 0;
    const width = view ? view.width : window.innerWidth, height = view ? view.height : window.innerHeight;
    menu.style.maxHeight = Math.max(0, Math.floor(height)) + 'px';
    menu.scrollTop = 0;
    menu.style.left = Math.max(left, Math.min(x, left + width - menu.offsetWidth)) + 'px';
    menu.style.top = Math.max(top, Math.min(y, top + height - menu.offsetHeight)) + 'px';
}

// Focuses an item and brings it into the menu's view.
function focusItem(item) {
    item.focus({ preventScroll: true });
    item.scrollIntoView({ block: 'nearest' });
}

// Hides the menu; `giveFocusBack` returns the focus to what opened it.
export function closeMenu(giveFocusBack) {
    const menu = $('menu');
    if (menu.hidden)
        return;
    menu.hidden = true;
    if (giveFocusBack && opener && opener.isConnected)
        opener.focus();
    opener = null;
}

function menuKey(event) {
    const items = [...$('menu').querySelectorAll('button')];
    const at = items.indexOf(document.activeElement);
    let next = -1;
    if (event.key === 'ArrowDown')
        next = (at + 1) % items.length;
    else if (event.key === 'ArrowUp')
        next = (at - 1 + items.length) % items.length;
    else if (event.key === 'Home')
        next = 0;
    else if (event.key === 'End')
        next = items.length - 1;
    else if (event.key === 'Escape' || event.key === 'Tab') {
        event.preventDefault();
        closeMenu(true);
        return;
    } else if ((event.key === 'Enter' || event.key === ' ') && at >= 0) {
        event.preventDefault();
        items[at].click();
        return;
    } else {
        return;
    }
    event.preventDefault();
    focusItem(items[next]);
}

// The Menu key or Shift+F10 on `element` calls open(x, y) with its top left
// corner; the browser's own contextmenu event of those keys is caught by the
// caller's contextmenu handler, which opens the same menu.
export function openOnMenuKey(element, open) {
    element.addEventListener('keydown', event => {
        if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey && !event.ctrlKey && !event.altKey)) {
            event.preventDefault();
            const rect = element.getBoundingClientRect();
            open(rect.left + 8, rect.top + 8);
        }
    });
}

// A finger or pen held still on `element` for half a second calls
// open(x, y) with the point; mice have their right button.
export function openOnLongPress(element, open) {
    let timer = 0;
    let start = null;
    let fired = false;
    const cancel = () => {
        clearTimeout(timer);
        timer = 0;
        start = null;
    };
    element.addEventListener('pointerdown', event => {
        cancel();
        if (event.pointerType === 'mouse' || !event.isPrimary)
            return;
        start = { x: event.clientX, y: event.clientY, id: event.pointerId };
        fired = false;
        timer = setTimeout(() => {
            const at = start;
            cancel();
            fired = true;
            open(at.x, at.y);
        }, kLongPressMs);
    });
    element.addEventListener('pointermove', event => {
        if (start && event.pointerId === start.id &&
            Math.hypot(event.clientX - start.x, event.clientY - start.y) > kLongPressSlop)
            cancel();
    });
    for (const type of ['pointerup', 'pointercancel', 'pointerleave'])
        element.addEventListener(type, cancel);
    // The finger lifted after the menu opened is no tap: it would take the
    // focus from the menu.
    element.addEventListener('touchend', event => {
        if (fired && event.cancelable)
            event.preventDefault();
        fired = false;
    }, { passive: false });
}

// The menu closes on a press elsewhere and keeps its keys.
export function initMenu() {
    const menu = $('menu');
    document.addEventListener('pointerdown', event => {
        if (!menu.hidden && !menu.contains(event.target))
            closeMenu(false);
    });
    menu.addEventListener('keydown', menuKey);
}
