// Files dropped on the page open as "Otwórz" opens them.
import { modalBoxOpen } from './dialogs.js';
import { openFile } from './open.js';
import { opening } from './state.js';

function dropFile(event) {
    event.preventDefault();
    const files = event.dataTransfer && event.dataTransfer.files;
    if (files && files.length === 1 && !opening() && !modalBoxOpen())
        openFile(files[0]);
}

export function initDrop() {
    document.addEventListener('dragover', event => event.preventDefault());
    document.addEventListener('drop', dropFile);
}
