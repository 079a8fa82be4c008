// Undo and redo of the panel's changes, as the window keeps them: the core
// keeps the history (each step's log, phasors and angle markers, and the
// panel's settings before and after it); the page gives it the panel's
// settings around each change and puts back those a step brings.

export class UndoStack {
    constructor(core, capture, restore) {
        this.core = core;
        this.capture = capture;
        this.restore = restore;
        this.mergeNumbers = new Map();
    }

    // The core's number for a merge id (keystrokes in one box make one step).
    mergeNumber(id) {
        if (id === null)
            return -1;
        if (!this.mergeNumbers.has(id))
            this.mergeNumbers.set(id, this.mergeNumbers.size + 1);
        return this.mergeNumbers.get(id);
    }

    // The panel's present settings become the settled ones.
    settle() {
        this.core.settleUndo(this.capture());
    }

    // Runs a change as one step (also when it fails part-way); returns what
    // the change returns. Inside another step it is part of that one.
    record(mergeId, change) {
        if (!this.core.beginStep(this.capture()))
            return change();
        try {
            return change();
        } finally {
            this.core.endStep(this.mergeNumber(mergeId), this.capture());
        }
    }

    async recordAsync(change) {
        if (!this.core.beginStep(this.capture()))
            return change();
        try {
            return await change();
        } finally {
            this.core.endStep(-1, this.capture());
        }
    }

    undo() {
        const settings = this.core.undo();
        if (settings)
            this.restore(settings);
    }

    redo() {
        const settings = this.core.redo();
        if (settings)
            this.restore(settings);
    }
}
