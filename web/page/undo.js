// Undo and redo of the panel's changes, as the window keeps them: each step
// holds the panel's settings before and after it; the core keeps the table
// and the step's change of the log. Up-downs, the spin box and the check
// boxes have already moved when their handler runs, so the settings before a
// step are those settled after the last one.
const kStepLimit = 1000;

function same(a, b) {
    return JSON.stringify(a) === JSON.stringify(b);
}

export class UndoStack {
    constructor(core, capture, restore) {
        this.core = core;
        this.capture = capture;
        this.restore = restore;
        this.steps = [];
        this.index = 0; // steps before it are done
        this.settled = null;
        this.recording = false;
    }

    settle() {
        this.settled = this.capture();
    }

    begin() {
        this.core.beginStep();
        this.recording = true;
        return this.settled || this.capture();
    }

    push(text, mergeId, before) {
        this.recording = false;
        const coreId = this.core.endStep();
        const after = this.capture();
        this.settled = after;
        if (coreId < 0 && same(before, after))
            return;
        // A new step drops the steps undone before it.
        for (const step of this.steps.splice(this.index))
            this.dropCore(step);
        const last = this.steps[this.steps.length - 1];
        if (mergeId !== null && last && last.mergeId === mergeId && last.coreId < 0 && coreId < 0) {
            last.after = after; // keystrokes in the grid step box make one step
            return;
        }
        this.steps.push({ text, mergeId, before, after, coreId });
        while (this.steps.length > kStepLimit)
            this.dropCore(this.steps.shift());
        this.index = this.steps.length;
    }

    dropCore(step) {
        if (step.coreId >= 0)
            this.core.dropStep(step.coreId);
    }

    // Runs a change as one step (also when it fails part-way); returns what
    // the change returns.
    record(text, mergeId, change) {
        if (this.recording)
            return change();
        const before = this.begin();
        try {
            return change();
        } finally {
            this.push(text, mergeId, before);
        }
    }

    async recordAsync(text, change) {
        if (this.recording)
            return change();
        const before = this.begin();
        try {
            return await change();
        } finally {
            this.push(text, null, before);
        }
    }

    undo() {
        if (this.index === 0 || this.recording)
            return;
        const step = this.steps[--this.index];
        if (step.coreId >= 0)
            this.core.applyStep(step.coreId, true);
        this.settled = step.before;
        this.restore(step.before);
    }

    redo() {
        if (this.index === this.steps.length || this.recording)
            return;
        const step = this.steps[this.index++];
        if (step.coreId >= 0)
            this.core.applyStep(step.coreId, false);
        this.settled = step.after;
        this.restore(step.after);
    }
}
