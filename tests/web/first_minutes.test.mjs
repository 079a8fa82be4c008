// The page in a newcomer's first minutes on a phone, a small phone, a phone
// in landscape, a tablet both ways, a laptop's browser window and a laptop:
// the layout that fits the screen, controls a finger can hit on a touch
// screen, the waveforms' panel inside the viewport, a typical circuit on the
// picture, the menu and the focus in reach, and no violation that axe-core
// finds. One describe per device: the checks of each are a table
// that grows with the page.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { sharedChromium } from './page_driver.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';
const axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const devices = [
    { name: 'phone 390 x 844', layout: 'narrow', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { name: 'small phone 320 x 568', layout: 'narrow', viewport: { width: 320, height: 568 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    { name: 'phone in landscape 844 x 390', layout: 'narrow', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { name: 'tablet 820 x 1180', layout: 'wide', viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, hasTouch: true },
    { name: 'tablet 1180 x 820', layout: 'wide', viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2, hasTouch: true },
    { name: "laptop's browser window 1366 x 657", layout: 'wide', viewport: { width: 1366, height: 657 }, deviceScaleFactor: 1 },
    { name: 'laptop 1366 x 768', layout: 'wide', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
];

// Screens lower than the window's smallest height but wide enough for the
// panel beside the diagram.
const lowScreens = [
    { width: 1366, height: 657 },
    { width: 1280, height: 600 },
    { width: 1024, height: 600 },
];

const shared = sharedChromium(buildFolder);

// A fresh context of the device with the page loaded; `firstVisit` lets the
// page believe no test drives it, so it offers its examples.
async function openOn(device, { firstVisit = false } = {}) {
    const { name, layout, ...options } = device;
    const context = await shared.browser.newContext({ ...options, locale: 'pl-PL' });
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', e => page.errors.push(String(e)));
    if (firstVisit)
        await page.addInitScript(() => Object.defineProperty(Navigator.prototype, 'webdriver', { get: () => false }));
    await page.goto(shared.server.url);
    await page.evaluate(() => window.fazorysReady);
    page.device = device;
    return page;
}

async function withPage(device, options, body) {
    const page = await openOn(device, options);
    try {
        await body(page);
        assert.deepEqual(page.errors, []);
    } finally {
        await page.context().close();
    }
}

const press = (page, selector) => (page.device.hasTouch ? page.tap(selector) : page.click(selector));
const settle = page => page.evaluate(() => new Promise(resolve => setTimeout(resolve, 50)));
const layoutOf = page => page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--layout').trim());
const rectOf = (page, selector) => page.evaluate(s => document.querySelector(s).getBoundingClientRect().toJSON(), selector);

async function type(page, line) {
    await press(page, '#komenda');
    await page.fill('#komenda', line);
    await page.press('#komenda', 'Enter');
    await settle(page);
}

async function axeViolations(page, what) {
    if (!(await page.evaluate(() => typeof window.axe !== 'undefined')))
        await page.addScriptTag({ path: axeSource });
    const result = await page.evaluate(() => window.axe.run(document));
    return result.violations.map(v => `${what}: ${v.id} (${v.impact}) at ${v.nodes.map(n => n.target.join(' ')).join(', ')}`);
}

// The controls shown now that are smaller than a finger's 44 x 44 CSS px:
// buttons, fields, lists, links and the waveforms' grip (a checkbox counts
// with its label), and with nothing over the panel and the diagram, the
// splitter's width a finger can take.
function smallControls(page, what, { splitter: withSplitter = false } = {}) {
    return page.evaluate(([what, withSplitter]) => {
        const shown = e => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
        const name = e => [e.closest('[id]')?.id, e.id ? '' : e.className || e.textContent.trim()].filter(Boolean).join(' ');
        const small = [];
        for (const e of document.querySelectorAll('button, input, select, textarea, a[href], .grip')) {
            if (!shown(e))
                continue;
            const r = (e.type === 'checkbox' ? e.closest('label') : e).getBoundingClientRect();
            if (r.width < 44 || r.height < 44)
                small.push(`${what}: ${name(e)} ${Math.round(r.width)} x ${Math.round(r.height)}`);
        }
        const splitter = document.getElementById('Splitter1');
        if (withSplitter && shown(splitter)) {
            const r = splitter.getBoundingClientRect();
            const y = r.top + r.height / 2;
            let width = 0;
            for (let x = Math.floor(r.left) - 50; x < r.right + 50; x++)
                width += document.elementFromPoint(x, y) === splitter;
            if (width < 44)
                small.push(`${what}: Splitter1 takes ${width} px`);
        }
        return small;
    }, [what, withSplitter]);
}

// Whether the element lies wholly inside the viewport and inside the visible
// box of every scrolling box it is in.
const inSight = (page, selector) => page.evaluate(s => {
    const e = document.querySelector(s), r = e.getBoundingClientRect();
    if (r.top < 0 || r.left < 0 || r.bottom > innerHeight + 0.5 || r.right > innerWidth + 0.5)
        return false;
    for (let box = e.parentElement; box && box !== document.body; box = box.parentElement) {
        if (box.scrollHeight <= box.clientHeight || !/auto|scroll/.test(getComputedStyle(box).overflowY))
            continue;
        const v = box.getBoundingClientRect(), bottom = v.top + box.clientTop + box.clientHeight;
        if (r.top < v.top + box.clientTop - 0.5 || r.bottom > bottom + 0.5)
            return false;
    }
    return true;
}, selector);

const inside = (rect, { width, height }) => rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height;

// The layout the device gets, without sideways scrolling, and the Menu
// button on a touch screen. In the wide layout the diagram takes 60 % of
// the width (half on a touch screen, whose panel is wider) and 85 % of the
// height, every control of the panel is reached by scrolling the panel, and
// with a mouse the panel's column of controls keeps its order, none over
// another, however low the screen.
async function checkLayout(page) {
    const { viewport, layout, hasTouch } = page.device;
    assert.equal(await layoutOf(page), layout);
    assert.ok(await page.evaluate(() => document.scrollingElement.scrollWidth <= innerWidth), 'no sideways scrolling');
    const canvas = await rectOf(page, '#w');
    if (layout === 'wide') {
        // A touch screen's panel is wider, its controls finger-sized.
        const share = hasTouch ? 0.5 : 0.6;
        assert.ok(canvas.width >= share * viewport.width && canvas.height >= 0.85 * viewport.height,
            `the diagram is ${canvas.width} x ${canvas.height}`);
        const unreachable = await page.evaluate(() => {
            const missed = [];
            for (const e of document.querySelectorAll('#Panel1 > :is(button, input, textarea, label, fieldset)')) {
                if (e.getClientRects().length === 0)
                    continue;
                e.scrollIntoView({ block: 'nearest' });
                const r = e.getBoundingClientRect();
                if (r.top < 0 || r.bottom > innerHeight || r.left < 0 || r.right > innerWidth)
                    missed.push(e.id || e.textContent.trim());
            }
            return missed;
        });
        assert.deepEqual(unreachable, [], 'every control of the panel is in reach');
        if (!hasTouch) {
            const stack = await page.evaluate(() => ['Label2', 'komenda', 'Memo1', 'Memo2', 'GroupBox7', 'GroupBox8', 'BitBtn3', 'separatorChoice']
                .map(id => [id, document.getElementById(id).getBoundingClientRect().toJSON()]));
            for (let i = 1; i < stack.length; i++)
                assert.ok(stack[i][1].top >= stack[i - 1][1].bottom, `${stack[i][0]} lies below ${stack[i - 1][0]}`);
        }
    }
    assert.equal(await page.isVisible('#MenuButton'), Boolean(hasTouch) || layout === 'narrow', 'the Menu button on a touch screen');
}

// The waveforms' panel opens wholly inside the viewport with its close box
// and resizing corner (on a touch screen the grip, which resizes it and the
// curves drawn in it), and Escape closes it, the focus going back to where
// it was.
async function checkWaveforms(page) {
    const { viewport, hasTouch, layout } = page.device;
    await type(page, 'U1 3 4');
    await press(page, '#BitBtn4');
    await page.locator('#Form3').waitFor({ state: 'visible' });
    const panel = await rectOf(page, '#Form3');
    const close = await rectOf(page, '#Form3 .close');
    assert.ok(inside(panel, viewport), `the panel at ${JSON.stringify(panel)} lies in the viewport`);
    assert.ok(inside(close, viewport), 'its close box too');
    assert.deepEqual(await page.evaluate(() => document.activeElement.id), 'ws', 'the focus is on the waveforms');
    const found = await axeViolations(page, 'waveforms');
    if (hasTouch && layout === 'wide') {
        const grip = await rectOf(page, '#Form3 .grip');
        assert.ok(inside(grip, viewport) && grip.right === panel.right - 1 && grip.bottom === panel.bottom - 1, 'the grip at the corner');
        const cdp = await page.context().newCDPSession(page);
        const x = grip.left + grip.width / 2, y = grip.top + grip.height / 2;
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
        for (let i = 1; i <= 5; i++)
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x - 30 * i, y: y - 20 * i }] });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await cdp.detach();
        await settle(page);
        const resized = await rectOf(page, '#Form3');
        assert.deepEqual([resized.width, resized.height], [panel.width - 150, panel.height - 100], 'the grip resizes the panel');
        const drawn = await page.evaluate(() => {
            const client = document.querySelector('#Form3 .client'), ws = document.getElementById('ws');
            return [[client.clientWidth, client.clientHeight], [parseFloat(ws.style.width), parseFloat(ws.style.height)]];
        });
        assert.deepEqual(drawn[1], drawn[0], 'the curves drawn at the new size');
    } else if (layout === 'wide') {
        assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('Form3')).resize), 'both',
            'the resizing corner is the panel\'s own, inside the viewport');
    }
    await page.keyboard.press('Escape');
    assert.equal(await page.isVisible('#Form3'), false, 'Escape closes the panel');
    assert.notEqual(await page.evaluate(() => document.activeElement.tagName), 'BODY', 'the focus stays on the page');
    // Opened from the keyboard, closed by Escape: the focus back on the button.
    await page.focus('#BitBtn4');
    await page.keyboard.press('Enter');
    await page.locator('#Form3').waitFor({ state: 'visible' });
    await page.keyboard.press('Escape');
    assert.deepEqual([await page.isVisible('#Form3'), await page.evaluate(() => document.activeElement.id)], [false, 'BitBtn4']);
    assert.deepEqual(found, []);
}

// On a touch screen every control is a finger's size: the panel's with the
// examples of a first visit and the status line's button, the menu's, the
// waveforms' panel's and each box's; and axe-core finds no violation in any.
async function checkFingerSizes(page) {
    await page.locator('#Examples').waitFor({ state: 'visible' });
    const small = await smallControls(page, 'examples');
    const found = await axeViolations(page, 'examples');
    await type(page, 'U1 230 0 b');
    await page.locator('#StatusFit').waitFor({ state: 'visible' });
    small.push(...await smallControls(page, 'panel', { splitter: true }));
    found.push(...await axeViolations(page, 'panel'));
    assert.deepEqual(small, [], 'the panel and the examples');

    await press(page, '#MenuButton');
    await page.locator('#menu').waitFor({ state: 'visible' });
    small.push(...await smallControls(page, 'menu'));
    found.push(...await axeViolations(page, 'menu'));
    await page.keyboard.press('Escape');

    await press(page, '#BitBtn4');
    await page.locator('#Form3').waitFor({ state: 'visible' });
    small.push(...await smallControls(page, 'waveforms'));
    await press(page, '#Form3 .close');

    const boxes = [
        ['ErrorBox', async () => type(page, 'U9 abc 1'), 'Enter'],
        ['ConfirmBox', async () => type(page, 'c'), 'Escape'],
        ['AngleBox', async () => {
            await press(page, '#MenuButton');
            await press(page, '#angleAction');
        }, 'Escape'],
        ['MessageBox', async () => {
            await page.evaluate(() => Object.defineProperty(navigator, 'clipboard', { value: undefined }));
            await press(page, '#MenuButton');
            await press(page, '#copyAction');
        }, 'Enter'],
        ['StartBox', () => page.evaluate(() => {
            const box = document.getElementById('StartBox');
            box.querySelector('.text').textContent = 'Fazorys nie uruchomił się w tej przeglądarce.';
            box.showModal();
        }), 'Escape'],
    ];
    for (const [id, open, answer] of boxes) {
        await open();
        await page.locator('#' + id).waitFor({ state: 'visible' });
        small.push(...await smallControls(page, id));
        found.push(...await axeViolations(page, id));
        await page.keyboard.press(answer);
        await page.locator('#' + id).waitFor({ state: 'hidden' });
    }
    assert.deepEqual(small, []);
    assert.deepEqual(found, []);
}

// Whether every arrow lies inside the picture: no pixel of a phasor's
// colour in the band of the margins (the arrows' own colours, names off),
// and some inside.
const arrowsInside = page => page.evaluate(() => {
    const p = window.fazorys.diagramPixels();
    const ratio = p.width / document.getElementById('w').getBoundingClientRect().width;
    const margin = Math.floor(20 * ratio) - 1;
    let outside = 0, drawn = 0;
    for (let y = 0; y < p.height; y++) {
        for (let x = 0; x < p.width; x++) {
            const i = (y * p.width + x) * 4;
            const [r, g, b] = [p.data[i], p.data[i + 1], p.data[i + 2]];
            if (!((r === 0 && g === 0 && b === 255) || (r === 255 && g === 0 && b === 0)))
                continue;
            drawn++;
            if (x < margin || y < margin || x >= p.width - margin || y >= p.height - margin)
                outside++;
        }
    }
    return drawn > 0 && outside === 0;
});

// A newcomer's picture: the first example of a first visit opens with every
// arrow inside; a typical circuit typed at the default scales runs off the
// picture and the status line says so and offers "Dopasuj skale", which
// brings every arrow in; the diagram's menu reaches its last item, and after
// an item the focus is back on the diagram; axe-core finds nothing.
async function checkNewcomerPicture(page) {
    await page.locator('#Examples').waitFor({ state: 'visible' });
    await press(page, '#Examples a');
    await page.locator('#ConfirmBox').waitFor({ state: 'visible' });
    await press(page, '#ConfirmBox button[value="yes"]');
    await page.waitForFunction(() => window.fazorys.listing().length > 0);
    await settle(page);
    assert.equal(await arrowsInside(page), true, 'the example\'s arrows inside the picture');
    await type(page, 'c');
    await press(page, '#ConfirmBox button[value="yes"]');
    await page.evaluate(() => window.fazorys.setSeparator(','));
    await type(page, 'U1 230 0 b');
    await type(page, 'I1 10 -37 b');
    assert.equal(await arrowsInside(page), false, 'at 1 V a division 230 V runs off the picture');
    // At the example's fitted scales the current runs off too.
    assert.equal(await page.textContent('#StatusText'), 'Wskazy U1, I1 wychodzą poza rysunek.');
    // Said where the eye is: the words, their button and the command box in
    // sight as they are, with no scrolling of the newcomer's.
    for (const selector of ['#StatusText', '#StatusFit', '#komenda'])
        assert.equal(await inSight(page, selector), true, `${selector} in sight after a typed line`);
    await press(page, '#StatusFit');
    await settle(page);
    assert.equal(await arrowsInside(page), true, '"Dopasuj skale" brings every arrow in');
    assert.equal(await page.textContent('#StatusText'), '');

    await page.focus('#w');
    await page.keyboard.press('Shift+F10');
    await page.keyboard.press('End');
    const last = await page.evaluate(() => {
        const item = document.activeElement, r = item.getBoundingClientRect(), view = window.visualViewport;
        return { id: item.id, inside: r.top >= 0 && r.bottom <= view.height + 0.5 && r.left >= 0 && r.right <= view.width + 0.5 };
    });
    assert.deepEqual(last, { id: 'languageEnAction', inside: true }, 'the menu\'s last item in reach');
    await page.keyboard.press('Home');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'w', 'the focus back on the diagram');
    assert.deepEqual(await axeViolations(page, 'the first minutes'), []);
}

for (const device of devices) {
    describe(device.name, () => {
        const checks = [
            ['the layout fits the screen', {}, checkLayout],
            ["the waveforms' panel opens inside the viewport and Escape closes it", {}, checkWaveforms],
            ['a typical circuit gets on the picture: the examples open fitted, the status line offers the fit, the menu and the focus in reach',
                { firstVisit: true }, checkNewcomerPicture],
        ];
        if (device.hasTouch)
            checks.push(["every control is a finger's size, in the panel, the menu, the waveforms and each box; axe-core finds no violation",
                { firstVisit: true }, checkFingerSizes]);
        for (const [title, options, check] of checks)
            test(title, () => withPage(device, options, check));
    });
}

describe('screens lower than the window, wide enough for the panel beside the diagram', () => {
    for (const viewport of lowScreens) {
        test(`${viewport.width} x ${viewport.height}`, () =>
            withPage({ name: 'low screen', layout: 'wide', viewport, deviceScaleFactor: 1 }, {}, async page => {
                await type(page, 'U1 230 0 b');
                await checkLayout(page);
            }));
    }
});
