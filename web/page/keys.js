// The command line's keys (Enter runs the line, the arrows step through the
// history) and the page's keyboard shortcuts.
import { $ } from './core.js';
import { modalBoxOpen } from './dialogs.js';
import { stepHistory } from './history.js';
import { pickFile, saveLog } from './open.js';
import { runTypedLine, undo } from './panel.js';
import { exportDiagram } from './picture.js';
import { opening } from './state.js';

// Shortcuts other modules add: matches(event, key) with Ctrl (or Cmd) held
// and Alt not, key in lower case; run() acts.
const extraShortcuts = [];
export function addShortcut(matches, run) {
    extraShortcuts.push({ matches, run });
}

function shortcut(event) {
    const key = event.key.toLowerCase();
    const ctrl = event.ctrlKey || event.metaKey;
    if (!ctrl || event.altKey)
        return false;
    if (key === 'z' && !event.shiftKey)
        undo.undo();
    else if (key === 'y' || (key === 'z' && event.shiftKey))
        undo.redo();
    else if (key === 'e')
        exportDiagram();
    else if (key === 'o')
        pickFile();
    else if (key === 's')
        saveLog();
    else {
        const extra = extraShortcuts.find(s => s.matches(event, key));
        if (!extra)
            return false;
        extra.run();
    }
    return true;
}

function commandLineKey(event) {
    if (event.isComposing)
        return;
    if (event.key === 'Enter') {
        event.preventDefault();
        if (!opening())
            runTypedLine();
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        stepHistory(event.key === 'ArrowUp' ? -1 : +1);
    } else if (shortcut(event)) {
        event.preventDefault();
    }
}

function pageKey(event) {
    if (event.target === $('komenda') || modalBoxOpen() || opening())
        return;
    // Text boxes keep their own undo of their text.
    const editing = event.target instanceof HTMLTextAreaElement && !event.target.readOnly ||
        event.target instanceof HTMLInputElement && event.target.type === 'text';
    const key = event.key.toLowerCase();
    if (editing && (key === 'z' || key === 'y'))
        return;
    if (shortcut(event))
        event.preventDefault();
}

export function initKeys() {
    $('komenda').addEventListener('keydown', commandLineKey);
    document.addEventListener('keydown', pageKey);
}
