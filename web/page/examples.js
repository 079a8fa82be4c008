// The examples offered on a first visit: a page opened with no link and an
// empty log shows a list of the example logs over the diagram, each opening
// as "Otwórz" opens a picked file, so a newcomer sees a diagram before
// typing; they are written with a decimal point, which the page switches to
// first. The build copies the examples into examples/ beside the page with
// their names in examples/index.json. Browsers driven by a test (the
// WebDriver flag) do not show it unasked.
import { $, core } from './core.js';
import { fitScales } from './fit.js';
import { onLanguageChange, t } from './i18n.js';
import { isLinkFragment } from './link.js';
import { openFile } from './open.js';
import { report } from './repaint.js';
import { opening, setSeparator } from './state.js';

export function hideExamples() {
    $('Examples').hidden = true;
}

// Fills and shows the list; resolves once it is shown or found missing.
export async function showExamples() {
    let names;
    try {
        const response = await fetch('examples/index.json');
        names = response.ok ? await response.json() : [];
    } catch {
        names = [];
    }
    if (!names.length)
        return;
    const list = $('Examples').querySelector('ul');
    list.replaceChildren(...names.map(name => {
        const item = document.createElement('li');
        const link = document.createElement('a');
        link.href = 'examples/' + encodeURIComponent(name);
        // In another language a title, the file keeping its name.
        link.textContent = t(name);
        link.dataset.name = name;
        link.addEventListener('click', event => {
            event.preventDefault();
            openExample(name, link.href);
        });
        item.appendChild(link);
        return item;
    }));
    $('Examples').hidden = false;
}

async function openExample(name, url) {
    if (opening())
        return;
    hideExamples();
    // The examples are written with a decimal point.
    setSeparator('.');
    let file;
    try {
        const response = await fetch(url);
        if (!response.ok)
            throw new Error(response.statusText);
        file = new File([await response.blob()], name);
    } catch (e) {
        // openFile reports a file it cannot read.
        file = { name, arrayBuffer: () => Promise.reject(e) };
    }
    // The examples are the page's own, not a typed log: they open fitted,
    // every arrow on the picture.
    const opened = await openFile(file);
    if (opened && !opened.error)
        await report(fitScales());
}

// The list at the start of a first visit: no link in the address, an empty
// log, and no test driving the browser.
export async function offerExamplesAtStart() {
    if (isLinkFragment(location.hash) || core.logLength() > 0 || navigator.webdriver)
        return;
    await showExamples();
}

// The list closes by its button and once a command is typed.
export function initExamples() {
    const box = $('Examples');
    onLanguageChange(() => {
        for (const link of box.querySelectorAll('a'))
            link.textContent = t(link.dataset.name);
    });
    box.querySelector('.close').addEventListener('click', () => {
        hideExamples();
        $('komenda').focus();
    });
    $('komenda').addEventListener('keydown', event => {
        if (event.key === 'Enter' && !box.hidden)
            hideExamples();
    });
    box.addEventListener('keydown', event => {
        if (event.key === 'Escape')
            hideExamples();
    });
}
