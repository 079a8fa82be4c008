// The core compiled to WebAssembly, loaded once and shared by every module of
// the page. window.fazorysReady exists from the moment the core starts
// loading, so a test can wait on it at once; pageReady resolves it.
import createFazorysCore from './fazorys_core.js';

let resolveReady;
window.fazorysReady = new Promise(resolve => (resolveReady = resolve));

export function pageReady(api) {
    window.fazorys = api;
    resolveReady(api);
}

export const $ = id => document.getElementById(id);

// The decimal separator of the browser's language.
function languageSeparator() {
    try {
        const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
        const decimal = parts.find(p => p.type === 'decimal');
        return decimal && decimal.value === ',' ? ',' : '.';
    } catch {
        return '.';
    }
}

export const startSeparator = languageSeparator();
export const module = await createFazorysCore();
export const core = new module.WebSession(startSeparator);
