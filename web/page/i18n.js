// The page's words in the language in force. Polish is the page's own:
// index.html and every module write it, and with Polish in force nothing here
// touches the page. Another language has a catalog, lang/<code>.json
// ({Polish: translation}, made at build time from i18n/fazorys_<code>.ts),
// fetched only when that language comes into force. Then every text of the
// document and its aria-label, title, alt and placeholder attributes are
// looked up in it, and every text a module makes goes through t().
//
// The language in force: a ?lang=<code> in the address (remembered, and taken
// out of the address again), else the one remembered in the browser, else
// the browser's preferred languages by the core's rule (Polish when they name
// none, as under the C locale).
import { core, module } from './core.js';

const kRemembered = 'fazorys.language';
// The elements whose texts are the user's or the core's, never the page's
// words: the log, the listing, the instructions' box (renewed whole), the
// status line and the phasors' names of the angle box (their attributes are
// the page's).
const kNotTranslated = 'textarea, #LogView, #StatusText, #angleFrom, #angleTo, #calcPair, #phaseSequence';
const kAttributes = ['aria-label', 'title', 'alt', 'placeholder'];

let code = 'pl';
let catalog = null;
const renewers = [];
// What the document showed before a translation: text node (or element and
// attribute) -> {polish, shown}. A text changed since it was shown was
// written by a module in the language then in force. Made by the first
// translation.
let shownTexts = null;
let shownAttributes = null;

// The text in the language in force for the Polish `text`; Polish itself
// when the catalog has no translation of it.
export function t(text) {
    return catalog !== null && Object.hasOwn(catalog, text) ? catalog[text] : text;
}

export function languageInForce() {
    return code;
}

// The languages offered, [code, the menu item's name in that language], the
// page's own first; index.html lists the others the build found catalogs for.
export function offeredLanguages() {
    let others = {};
    try {
        others = JSON.parse(document.querySelector('meta[name="fazorys-languages"]').content);
    } catch {
        others = {};
    }
    return [['pl', 'Język: polski'], ...Object.entries(others)];
}

// `renew` runs after every switch of the language, so that a module writes
// its texts afresh in the new one.
export function onLanguageChange(renew) {
    renewers.push(renew);
}

function offered(wanted) {
    return offeredLanguages().some(([c]) => c === wanted);
}

function remembered() {
    try {
        return localStorage.getItem(kRemembered);
    } catch {
        return null; // storage the browser keeps from the page
    }
}

function remember(wanted) {
    try {
        localStorage.setItem(kRemembered, wanted);
    } catch {
        // the choice lasts as long as the page
    }
}

// The language asked for in the address, remembered, and the address given
// back without it (its fragment kept), so a link shared from there does not
// carry it.
function languageOfAddress() {
    const url = new URL(location.href);
    if (!url.searchParams.has('lang'))
        return null;
    const wanted = url.searchParams.get('lang');
    url.searchParams.delete('lang');
    history.replaceState(history.state, '', url.pathname + url.search + url.hash);
    if (!offered(wanted))
        return null;
    remember(wanted);
    return wanted;
}

function languageOfBrowser() {
    const list = new module.StringList();
    const codes = new module.StringList();
    for (const language of navigator.languages || [navigator.language])
        list.push_back(String(language));
    for (const [offeredCode] of offeredLanguages())
        codes.push_back(offeredCode);
    try {
        return module.languageOfPreferences(list, codes);
    } finally {
        list.delete();
        codes.delete();
    }
}

async function fetchCatalog(wanted) {
    const response = await fetch(`lang/${wanted}.json`);
    if (!response.ok)
        throw new Error(`${response.status} ${response.statusText}`);
    return response.json();
}

// Puts `wanted` in force with its catalog (null for Polish).
function setLanguage(wanted, words) {
    code = wanted;
    catalog = words;
    document.documentElement.lang = wanted;
    // The core words its own texts (the status line, the drawn "(ind.)") from
    // the same catalog.
    core.setWords(words);
    // The box of a failed start is index.html's own script.
    window.fazorysText = t;
}

// Chooses the language at the start, before the modules write their texts;
// a catalog that cannot be fetched leaves the page in Polish.
export async function chooseLanguageAtStart() {
    let wanted = languageOfAddress();
    if (wanted === null) {
        const kept = remembered();
        wanted = kept !== null && offered(kept) ? kept : languageOfBrowser();
    }
    if (wanted === 'pl' || !offered(wanted))
        return;
    try {
        setLanguage(wanted, await fetchCatalog(wanted));
    } catch (error) {
        console.warn(`The page stays in Polish: its ${wanted} catalog did not load:`, error);
    }
}

// Translates the document's texts once the modules have set up the page.
export function translatePageAtStart() {
    if (code !== 'pl')
        translateDocument();
}

// The language chosen in the menu: every text at once, remembered.
export async function switchLanguage(wanted) {
    if (!offered(wanted))
        return;
    if (wanted === code) {
        remember(wanted);
        return;
    }
    let words = null;
    try {
        words = wanted === 'pl' ? null : await fetchCatalog(wanted);
    } catch (error) {
        console.warn(`The page keeps its language: the ${wanted} catalog did not load:`, error);
        return;
    }
    remember(wanted);
    setLanguage(wanted, words);
    for (const renew of renewers)
        renew();
    translateDocument();
}

// A text in the language in force, the spaces around it kept.
function translated(polish) {
    const text = polish.trim();
    if (text === '')
        return polish;
    const at = polish.indexOf(text);
    return polish.slice(0, at) + t(text) + polish.slice(at + text.length);
}

function translateDocument() {
    shownTexts ??= new WeakMap();
    shownAttributes ??= new WeakMap();
    const texts = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
        acceptNode: node => node.parentElement.closest(kNotTranslated)
            ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT,
    });
    for (let node = texts.nextNode(); node; node = texts.nextNode()) {
        const before = shownTexts.get(node);
        const polish = before && before.shown === node.data ? before.polish : node.data;
        const shown = translated(polish);
        if (shown !== node.data)
            node.data = shown;
        shownTexts.set(node, { polish, shown });
    }
    for (const element of document.body.querySelectorAll('*')) {
        for (const name of kAttributes) {
            const value = element.getAttribute(name);
            if (value === null)
                continue;
            let records = shownAttributes.get(element);
            if (!records)
                shownAttributes.set(element, (records = {}));
            const before = records[name];
            const polish = before && before.shown === value ? before.polish : value;
            const shown = translated(polish);
            if (shown !== value)
                element.setAttribute(name, shown);
            records[name] = { polish, shown };
        }
    }
}
