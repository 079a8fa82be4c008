// The page in the language in force: English through its catalog when the
// browser prefers English, Polish exactly as the page's own texts otherwise;
// ?lang= and the menu's language items choose one and the browser remembers
// it; a language with longer words still fits every control.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { sharedChromium } from './page_driver.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';
const axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const catalog = JSON.parse(readFileSync(`${buildFolder}/lang/en.json`, 'utf8'));

const shared = sharedChromium(buildFolder);

const laptop = { viewport: { width: 1366, height: 768 } };
const screens = [
    ['phone 390 x 844', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true }],
    ['laptop browser window 1366 x 657', { viewport: { width: 1366, height: 657 } }],
    ['laptop 1366 x 768', laptop],
];

// A page of a fresh browser with `locale` as its language, at `address`
// (relative to the page); `catalogRequests` collects the catalogs it asks for.
async function openPage(locale, address = '', options = laptop, prepare = async () => {}) {
    const context = await shared.browser.newContext({ ...options, locale, serviceWorkers: 'block' });
    const page = await context.newPage();
    page.errors = [];
    page.catalogRequests = [];
    page.on('pageerror', e => page.errors.push(String(e)));
    page.on('request', r => r.url().includes('/lang/') && page.catalogRequests.push(r.url()));
    await prepare(page);
    await load(page, shared.server.url + address);
    return page;
}

async function load(page, url) {
    await page.goto(url);
    await page.evaluate(() => window.fazorysReady);
}

async function type(page, line) {
    await page.fill('#komenda', line);
    await page.press('#komenda', 'Enter');
}

// A line whose number is written with the other separator: the error box,
// closed by its OK, and the status line's note.
async function typeRefusedSeparator(page) {
    await type(page, await page.inputValue('#separator') === ',' ? 'U2 1.5 2' : 'U2 1,5 2');
    await page.locator('#ErrorBox').waitFor({ state: 'visible' });
    await page.keyboard.press('Enter');
    await page.locator('#ErrorBox').waitFor({ state: 'hidden' });
}

// The menu's item of language `code`, chosen.
async function choose(page, code) {
    await openMenu(page);
    await page.click(`#language${code[0].toUpperCase()}${code.slice(1)}Action`);
    await page.waitForFunction(wanted => document.documentElement.lang === wanted, code);
}

async function openMenu(page) {
    await page.focus('#w');
    await page.keyboard.press('Shift+F10');
    await page.locator('#menu').waitFor({ state: 'visible' });
}

// The texts a user sees or hears: every visible text node outside the log,
// the listing and the status line (the core's words), and the names given by
// aria-label, title, alt and placeholder of visible elements.
const shownTexts = page => page.evaluate(() => {
    const texts = [];
    const visible = e => e.checkVisibility({ visibilityProperty: true }) && !e.closest('.unseen, [aria-hidden=true]');
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const parent = node.parentElement;
        if (node.data.trim() && visible(parent) && !parent.closest('#Memo1, #Memo2, #LogView, #StatusText'))
            texts.push(node.data.trim());
    }
    for (const element of document.querySelectorAll('[aria-label], [title], [alt], [placeholder]')) {
        if (!visible(element))
            continue;
        for (const name of ['aria-label', 'title', 'alt', 'placeholder']) {
            const value = element.getAttribute(name);
            // The diagram's name is followed by the listing.
            if (value)
                texts.push(element.id === 'w' ? value.split(':')[0] : value);
        }
    }
    return texts;
});

// A text is Polish when it is a catalog's source that English words
// otherwise ("Menu" is both) or holds a Polish letter; the Polish language
// item is named in Polish in every language.
const polishOf = texts => texts.filter(text => text !== 'Język: polski' &&
    ((Object.hasOwn(catalog, text) && catalog[text] !== text) || /[ąćęłńóśźż]/i.test(text)));

const buttons = page => page.evaluate(() => ['BitBtn2', 'BitBtn1', 'BitBtn4', 'BitBtn3']
    .map(id => document.getElementById(id).textContent.trim()));

const instructions = page => page.inputValue('#Frame2 textarea');
const polishInstructions = () => Object.keys(catalog).find(source => source.split('\n').length > 20);

describe('English', () => {
    test('with an English browser every text of the page, its menus and boxes is English', async () => {
        const page = await openPage('en-US');
        try {
            assert.deepEqual(await buttons(page), ['Open', 'Save', 'Waveforms', 'Instructions']);
            assert.equal(await page.getAttribute('html', 'lang'), 'en');
            await type(page, 'U1 3 4');
            await type(page, 'I1 1 0');
            const found = { page: polishOf(await shownTexts(page)) };
            await page.click('#BitBtn3');
            assert.equal(await instructions(page), catalog[polishInstructions()]);
            assert.match(await instructions(page), /^The program shows phasor diagrams/);
            await page.click('#BitBtn3');
            await openMenu(page);
            found.menu = polishOf(await shownTexts(page));
            assert.ok((await shownTexts(page)).includes('Export image…'));
            await page.click('#angleAction');
            await page.locator('#AngleBox').waitFor({ state: 'visible' });
            found.angleBox = polishOf(await shownTexts(page));
            await page.keyboard.press('Escape');
            await page.click('#BitBtn4');
            assert.equal(await page.textContent('#Form3Caption'), 'Waveforms');
            await page.click('#ws', { button: 'right' });
            found.waveforms = polishOf(await shownTexts(page));
            await page.keyboard.press('Escape');
            await type(page, 'c');
            await page.locator('#ConfirmBox').waitFor({ state: 'visible' });
            assert.equal(await page.textContent('#ConfirmBox .text'), 'Are you sure?');
            found.confirmBox = polishOf(await shownTexts(page));
            await page.keyboard.press('Escape');
            // The note of a refused separator ends with the page's own words.
            await typeRefusedSeparator(page);
            assert.match(await page.textContent('#StatusText'), /field at the bottom of the panel\.$/);
            assert.deepEqual(found, { page: [], menu: [], angleBox: [], waveforms: [], confirmBox: [] });
            assert.deepEqual(page.errors, []);
        } finally {
            await page.context().close();
        }
    });

    test('the examples are offered by their English titles, their files keeping their names', async () => {
        const page = await openPage('en-US', '', laptop, p => p.addInitScript(() =>
            Object.defineProperty(Navigator.prototype, 'webdriver', { get: () => false })));
        try {
            await page.locator('#Examples').waitFor({ state: 'visible' });
            const links = await page.$$eval('#Examples a', as => as.map(a => [a.textContent, a.getAttribute('href')]));
            assert.deepEqual(links, [['Series RL circuit', 'examples/szeregowy_rl.fzr'],
                ['Series RL circuit and its power', 'examples/szeregowy_rl_moc.fzr'],
                ['Three-phase set', 'examples/trojfazowy.fzr'],
                ['Star with its line voltages', 'examples/trojfazowy_gwiazda.fzr'], ['Phasors', 'examples/wektory.fzr']]);
            assert.deepEqual(polishOf(await shownTexts(page)), []);
        } finally {
            await page.context().close();
        }
    });

    test('axe-core finds no violation in English, the menu open', async () => {
        const page = await openPage('en-US');
        try {
            await type(page, 'U1 3 4');
            await openMenu(page);
            await page.addScriptTag({ path: axeSource });
            const result = await page.evaluate(() => window.axe.run(document));
            assert.deepEqual(result.violations.map(v => `${v.id} at ${v.nodes.map(n => n.target.join(' ')).join(', ')}`), []);
        } finally {
            await page.context().close();
        }
    });
});

describe('Polish', () => {
    // What the page shows with the menu open, and its markup once the menu
    // closed (the menu keeps the items of its last opening).
    async function look(page) {
        await page.mouse.move(1300, 700); // over no item
        await openMenu(page);
        const picture = await page.screenshot();
        await page.keyboard.press('Escape');
        return { markup: await page.evaluate(() => document.body.innerHTML), picture };
    }

    test('a Polish browser gets the page as its own texts, no catalog fetched, and English and back again leave it so', async () => {
        const page = await openPage('pl-PL');
        try {
            await type(page, 'U1 3 4');
            assert.deepEqual(await buttons(page), ['Otwórz', 'Zapisz', 'Wykresy czasowe', 'Instrukcja']);
            assert.equal(await page.getAttribute('html', 'lang'), 'pl');
            const before = await look(page);
            assert.deepEqual(page.catalogRequests, []);
            await choose(page, 'en');
            assert.deepEqual(await buttons(page), ['Open', 'Save', 'Waveforms', 'Instructions']);
            await choose(page, 'pl');
            const after = await look(page);
            assert.equal(after.markup, before.markup);
            assert.ok(after.picture.equals(before.picture), 'the same pixels after English and back');
            assert.deepEqual(page.errors, []);
        } finally {
            await page.context().close();
        }
    });

    test('a Polish browser gets the same pixels as one whose catalog cannot load', async () => {
        const plain = await openPage('pl-PL');
        const blocked = await openPage('pl-PL', '?lang=en', laptop, p => p.route('**/lang/**', r => r.abort()));
        try {
            for (const page of [plain, blocked])
                await type(page, 'U1 3 4');
            const [a, b] = [await look(plain), await look(blocked)];
            assert.equal(b.markup, a.markup);
            assert.ok(b.picture.equals(a.picture));
        } finally {
            await plain.context().close();
            await blocked.context().close();
        }
    });
});

describe('choosing the language', () => {
    for (const [locale, wanted, polish] of [['en-US', 'pl', true], ['pl-PL', 'en', false]]) {
        test(`?lang=${wanted} in a browser of ${locale}, taken out of the address, is remembered over the browser's language`,
            async () => {
                const page = await openPage(locale, `?lang=${wanted}#keep`);
                try {
                    const words = polish ? ['Otwórz', 'Zapisz', 'Wykresy czasowe', 'Instrukcja']
                        : ['Open', 'Save', 'Waveforms', 'Instructions'];
                    assert.deepEqual(await buttons(page), words);
                    assert.deepEqual(await page.evaluate(() => [location.search, location.hash]), ['', '#keep']);
                    await load(page, shared.server.url);
                    assert.deepEqual(await buttons(page), words, 'the choice outlives the address');
                    assert.equal(await page.getAttribute('html', 'lang'), wanted);
                    assert.equal(page.catalogRequests.length > 0, !polish, 'the catalog fetched for English only');
                } finally {
                    await page.context().close();
                }
            });
    }

    test('a browser under the C locale gets Polish', async () => {
        const page = await openPage('en-US', '', laptop, p => p.addInitScript(() =>
            Object.defineProperty(Navigator.prototype, 'languages', { get: () => ['C'] })));
        try {
            assert.equal(await page.getAttribute('html', 'lang'), 'pl');
        } finally {
            await page.context().close();
        }
    });

    test('the menu\'s language item switches every text at once, without a reload, and is remembered', async () => {
        const page = await openPage('pl-PL');
        try {
            await type(page, 'U1 3 4');
            await typeRefusedSeparator(page); // the status line speaks
            const polishStatus = await page.textContent('#StatusText');
            await page.evaluate(() => (window.loadedOnce = true));
            await openMenu(page);
            assert.deepEqual(await page.$$eval('#menu [role=menuitemradio][id^=language]',
                items => items.map(i => [i.textContent, i.getAttribute('aria-checked')])),
            [['Język: polski', 'true'], ['Language: English', 'false']]);
            await page.keyboard.press('Escape');
            await choose(page, 'en');
            assert.equal(await page.evaluate(() => window.loadedOnce), true, 'no reload');
            assert.equal(await page.getAttribute('html', 'lang'), 'en');
            assert.deepEqual(await buttons(page), ['Open', 'Save', 'Waveforms', 'Instructions']);
            assert.equal(await instructions(page), catalog[polishInstructions()]);
            assert.notEqual(await page.textContent('#StatusText'), polishStatus);
            assert.match(await page.getAttribute('#w', 'aria-label'), /^Phasor diagram: /);
            assert.deepEqual(polishOf(await shownTexts(page)), []);

            await load(page, shared.server.url);
            assert.deepEqual(await buttons(page), ['Open', 'Save', 'Waveforms', 'Instructions'], 'remembered');
            await choose(page, 'pl');
            assert.deepEqual(await buttons(page), ['Otwórz', 'Zapisz', 'Wykresy czasowe', 'Instrukcja']);
            assert.equal(await instructions(page), polishInstructions());
            assert.equal(await page.textContent('#Form3Caption'), 'Przebiegi czasowe');
            assert.deepEqual(page.errors, []);
        } finally {
            await page.context().close();
        }
    });
});

// A language whose every text is 40 % longer than the English, served in its
// place: nothing of it is cut off or spills out of its control. Its words are
// as long as German's, up to 12 letters (the instructions keep their lines).
const lengthened = text => {
    let more = '';
    while (more.length < Math.ceil(text.length * 0.4))
        more += ' ' + 'abcdefghijkl'.slice(0, Math.min(12, Math.ceil(text.length * 0.4) - more.length - 1) || 1);
    return text + more;
};
const longer = Object.fromEntries(Object.entries(catalog).map(([source, text]) =>
    [source, text.includes('\n') ? text : lengthened(text)]));

// The elements whose text does not fit: their text overflows their box
// (scrolled boxes but for their designed scrolling), or a line of it lies
// outside the box of the control or label that holds it.
const spilled = page => page.evaluate(() => {
    const found = [];
    const name = e => e.id ? '#' + e.id : e.tagName.toLowerCase() + (e.className ? '.' + e.className : '');
    const scrolls = e => e.matches('#Memo1, #Memo2, #LogView, #LogView *, textarea, #Panel1, #menu, #Frame2');
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        let box = node.parentElement;
        if (!node.data.trim() || !box.checkVisibility({ visibilityProperty: true }) || box.closest('.unseen, #LogView'))
            continue;
        while (getComputedStyle(box).display === 'inline' || getComputedStyle(box).display === 'contents')
            box = box.parentElement;
        const holder = box.closest('button, label, legend, .label, .caption, p, li, .text') || box;
        const limit = holder.getBoundingClientRect();
        const range = document.createRange();
        range.selectNodeContents(node);
        for (const line of range.getClientRects()) {
            if (line.left < limit.left - 1 || line.right > limit.right + 1 || line.top < limit.top - 1 ||
                line.bottom > limit.bottom + 1)
                found.push(`${name(holder)}: "${node.data.trim()}" outside its box`);
        }
        for (let e = box; e && e !== document.body; e = e.parentElement) {
            if (scrolls(e))
                continue;
            if (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)
                found.push(`${name(e)}: "${node.data.trim()}" overflows (${e.scrollWidth}×${e.scrollHeight} in ` +
                    `${e.clientWidth}×${e.clientHeight})`);
        }
        // Where the panel beside the diagram holds it, no wider than the panel.
        const panel = document.getElementById('Panel1');
        if (panel.contains(node) && limit.right > panel.getBoundingClientRect().right + 1)
            found.push(`${name(holder)}: "${node.data.trim()}" beyond the panel`);
    }
    return [...new Set(found)];
});

describe('a language with longer words', () => {
    for (const [name, options] of screens) {
        test(`fits every control at ${name}`, async () => {
            const page = await openPage('en-US', '', options, p => p.route('**/lang/en.json',
                route => route.fulfill({ contentType: 'application/json', body: JSON.stringify(longer) })));
            try {
                assert.equal(await page.textContent('#BitBtn2'), longer['Otwórz']);
                await type(page, 'U1 3 4');
                await typeRefusedSeparator(page);
                const found = { panel: await spilled(page) };
                await openMenu(page);
                found.menu = await spilled(page);
                await page.click('#angleAction');
                await page.locator('#AngleBox').waitFor({ state: 'visible' });
                found.angleBox = await spilled(page);
                await page.keyboard.press('Escape');
                await page.click('#BitBtn4');
                found.waveforms = await spilled(page);
                assert.deepEqual(found, { panel: [], menu: [], angleBox: [], waveforms: [] });
                assert.deepEqual(page.errors, []);
            } finally {
                await page.context().close();
            }
        });
    }
});
