// The core compiled to WebAssembly, loaded once by loadCore and shared by
// every module of the page. window.fazorysReady exists from the moment the
// core starts loading, so a test can wait on it at once; pageReady resolves it.
import createFazorysCore from './fazorys_core.js';

let resolveReady;

// The core's module and the session the page drives, once loadCore is done.
export let module = null;
export let core = null;
// The decimal separator of the browser's language.
export let startSeparator = '.';

export const $ = id => document.getElementById(id);

function languageSeparator() {
    try {
        const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
        const decimal = parts.find(p => p.type === 'decimal');
        return decimal && decimal.value === ',' ? ',' : '.';
    } catch {
        return '.';
    }
}

export async function loadCore() {
    window.fazorysReady = new Promise(resolve => (resolveReady = resolve));
    startSeparator = languageSeparator();
    module = await createFazorysCore();
    core = new module.WebSession(startSeparator);
}

export function pageReady(api) {
    window.fazorys = api;
    resolveReady(api);
}
