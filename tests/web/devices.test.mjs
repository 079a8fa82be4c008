// The page on a phone, a small phone, a tablet and a laptop: the layout fits
// the screen, every control works by touch or click, the context menu opens
// by long press, menu button and keyboard, and axe-core finds no violation
// with each box, the menu and the waveforms' panel open.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launchChromium, servePage } from './page_driver.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';
const axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const devices = [
    { name: 'phone 390 x 844', layout: 'narrow', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { name: 'phone 360 x 800', layout: 'narrow', viewport: { width: 360, height: 800 }, deviceScaleFactor: 3, hasTouch: true },
    { name: 'tablet 820 x 1180', layout: 'wide', viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2 },
    { name: 'laptop 1366 x 768', layout: 'wide', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
];

let server, browser;
before(async () => {
    server = await servePage(buildFolder);
    browser = await launchChromium();
});
after(async () => {
    await browser.close();
    await server.stop();
});

// A fresh context of the device with the page loaded; `firstVisit` lets the
// page believe no test drives it.
async function openOn(device, { firstVisit = false } = {}) {
    const { name, layout, ...options } = device;
    const context = await browser.newContext({ ...options, locale: 'pl-PL', acceptDownloads: true });
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', e => page.errors.push(String(e)));
    if (firstVisit)
        await page.addInitScript(() => Object.defineProperty(Navigator.prototype, 'webdriver', { get: () => false }));
    await page.goto(server.url);
    await page.evaluate(() => window.fazorysReady);
    page.device = device;
    return page;
}

const press = (page, selector) => (page.device.hasTouch ? page.tap(selector) : page.click(selector));
const settle = page => page.evaluate(() => new Promise(resolve => setTimeout(resolve, 30)));
const pictureHash = page => page.evaluate(() => {
    const p = window.fazorys.diagramPixels();
    let h = 0;
    for (let i = 0; i < p.data.length; i += 4)
        h = (Math.imul(h, 31) + (p.data[i] << 16 | p.data[i + 1] << 8 | p.data[i + 2])) | 0;
    return h;
});

async function type(page, line) {
    await press(page, '#komenda');
    await page.fill('#komenda', line);
    await page.press('#komenda', 'Enter');
    await settle(page);
}

// A finger held on (x, y) for 700 ms.
async function longPress(page, x, y) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await page.waitForTimeout(700);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
}

async function axeViolations(page, what) {
    if (!(await page.evaluate(() => typeof window.axe !== 'undefined')))
        await page.addScriptTag({ path: axeSource });
    const result = await page.evaluate(() => window.axe.run(document));
    return result.violations.map(v => `${what}: ${v.id} (${v.impact}) at ${v.nodes.map(n => n.target.join(' ')).join(', ')}`);
}

for (const device of devices) {
    describe(device.name, () => {
        test(`the ${device.layout} layout fits the screen, without horizontal scrolling`, async () => {
            const page = await openOn(device);
            try {
                const fit = await page.evaluate(() => ({
                    layout: getComputedStyle(document.documentElement).getPropertyValue('--layout').trim(),
                    scrollWidth: document.scrollingElement.scrollWidth, innerWidth,
                }));
                assert.equal(fit.layout, device.layout);
                assert.ok(fit.scrollWidth <= fit.innerWidth, `scroll width ${fit.scrollWidth} > ${fit.innerWidth}`);
                // The controls all lie within the width, each where a finger
                // can hit it in the narrow layout.
                const controls = await page.evaluate(() => {
                    const boxes = [];
                    const targets = document.querySelectorAll('#Panel1 button, #Panel1 input:not([type=checkbox]), #Panel1 select, #Panel1 textarea, #Panel1 .check');
                    for (const element of targets) {
                        if (element.getClientRects().length === 0)
                            continue; // not shown, as the status line's button while it has nothing to offer
                        const r = element.getBoundingClientRect();
                        boxes.push({ id: element.id || element.className || element.textContent, left: r.left, right: r.right, width: r.width, height: r.height });
                    }
                    return boxes;
                });
                for (const c of controls) {
                    assert.ok(c.left >= 0 && c.right <= fit.innerWidth, `${c.id} lies within the width`);
                    if (device.layout === 'narrow')
                        assert.ok(c.width >= 44 && c.height >= 44, `${c.id} is ${c.width} x ${c.height}`);
                }
                if (device.layout === 'narrow') {
                    const [diagram, command] = await page.evaluate(() =>
                        ['w', 'komenda'].map(id => document.getElementById(id).getBoundingClientRect().toJSON()));
                    assert.equal(diagram.width, device.viewport.width, 'the diagram spans the width');
                    assert.ok(diagram.height >= device.viewport.height / 2, 'and at least half the height');
                    assert.ok(command.top >= diagram.bottom && command.top - diagram.bottom < 40, 'the command box lies under it');
                    // The on-screen keyboard takes the lower half: the page
                    // shrinks and the command box stays in sight.
                    await page.evaluate(() => window.scrollTo(0, document.scrollingElement.scrollHeight));
                    await press(page, '#komenda');
                    await page.setViewportSize({ width: device.viewport.width, height: device.viewport.height / 2 });
                    await settle(page);
                    const shrunk = await page.evaluate(() => document.getElementById('komenda').getBoundingClientRect().toJSON());
                    assert.ok(shrunk.top >= 0 && shrunk.bottom <= device.viewport.height / 2, 'the command box is above the keyboard');
                }
                assert.deepEqual(page.errors, []);
            } finally {
                await page.context().close();
            }
        });

        test('every control works by touch or click', async () => {
            const page = await openOn(device);
            try {
                const blank = await pictureHash(page);
                await type(page, 'U1 3 4 k');
                assert.deepEqual(await page.evaluate(() => window.fazorys.listing()), ['U1=', '(3,00,4,00)', '5,00* e^j 53,13']);
                assert.notEqual(await pictureHash(page), blank, 'the command repaints');
                assert.equal(await page.inputValue('#Memo1'), 'U1 3 4 k\n');
                await type(page, 'I1 1 -1');
                const steps = [
                    ['#CheckSiatka', () => page.isChecked('#CheckSiatka'), true],
                    ['#CheckOs', () => page.isChecked('#CheckOs'), true],
                    ['.spin .up', () => page.inputValue('#SpinEdit1'), '41'],
                    ['#UpDown1 .up', () => page.inputValue('#skalau'), '2'],
                    ['#UpDown2 .down', () => page.inputValue('#skalai'), '0,5'],
                ];
                for (const [selector, read, expected] of steps) {
                    const before = await pictureHash(page);
                    await press(page, selector);
                    await settle(page);
                    assert.equal(await read(), expected, selector);
                    assert.notEqual(await pictureHash(page), before, `${selector} repaints`);
                }
                await press(page, '#BitBtn3');
                assert.ok(await page.isVisible('#Frame2'), 'Instrukcja shows the instructions');
                await press(page, '#BitBtn3');
                const chooser = page.waitForEvent('filechooser');
                await press(page, '#BitBtn2');
                await chooser;
                const download = page.waitForEvent('download');
                await press(page, '#BitBtn1');
                assert.match((await download).suggestedFilename(), /\.fzr$/);
                await page.selectOption('#separator', '.');
                await settle(page);
                assert.equal(await page.inputValue('#skalai'), '0.5');
                // The waveforms' panel lies in the viewport, its close box too.
                await press(page, '#BitBtn4');
                await page.locator('#Form3').waitFor({ state: 'visible' });
                const [panel, close] = await page.evaluate(() =>
                    ['#Form3', '#Form3 .close'].map(s => document.querySelector(s).getBoundingClientRect().toJSON()));
                assert.ok(close.left >= 0 && close.right <= device.viewport.width && close.top >= 0, 'the close box is in sight');
                assert.ok(panel.left >= 0 && panel.right <= device.viewport.width, 'the panel lies within the width');
                if (device.layout === 'narrow')
                    assert.deepEqual([panel.width, panel.height], [device.viewport.width, device.viewport.height], 'on a phone it fills the screen');
                await press(page, '#Form3 .close');
                assert.equal(await page.isVisible('#Form3'), false);
                assert.deepEqual(page.errors, []);
            } finally {
                await page.context().close();
            }
        });

        test('the menu opens by long press, menu button and keyboard, and is a menu', async () => {
            const page = await openOn(device);
            try {
                await type(page, 'U1 3 4 k');
                const menuState = () => page.evaluate(() => ({
                    shown: !document.getElementById('menu').hidden,
                    focused: document.activeElement.id,
                    roles: [...document.querySelectorAll('#menu > *')].map(b => b.getAttribute('role')),
                }));
                const box = await page.locator('#w').boundingBox();
                if (device.hasTouch) {
                    await longPress(page, box.x + box.width / 3, box.y + box.height / 3);
                    assert.equal((await menuState()).focused, 'labelsAction', 'a long press opens the menu');
                    await page.keyboard.press('Escape');
                }
                if (device.layout === 'narrow') {
                    await press(page, '#MenuButton');
                    const state = await menuState();
                    assert.equal(state.shown, true, 'the menu button opens the menu');
                    assert.equal(state.focused, 'labelsAction');
                    const small = await page.evaluate(() => [...document.querySelectorAll('#menu > button')]
                        .filter(b => b.offsetHeight < 44 || b.offsetWidth < 44).map(b => b.id));
                    assert.deepEqual(small, [], "every item is a finger's target");
                    await page.keyboard.press('Escape');
                    assert.equal((await menuState()).focused, 'MenuButton', 'Escape gives the focus back');
                }
                await page.focus('#w');
                for (const key of ['Shift+F10', 'ContextMenu']) {
                    await page.keyboard.press(key);
                    const state = await menuState();
                    assert.equal(state.shown, true, key);
                    assert.equal(state.focused, 'labelsAction');
                    assert.deepEqual([...new Set(state.roles)].sort(), ['menuitem', 'menuitemcheckbox', 'menuitemradio', 'separator']);
                    await page.keyboard.press('ArrowDown');
                    assert.equal((await menuState()).focused, 'labelValuesAction');
                    await page.keyboard.press('End');
                    const last = (await menuState()).focused;
                    await page.keyboard.press('ArrowDown');
                    assert.equal((await menuState()).focused, 'labelsAction', 'the arrows wrap round');
                    await page.keyboard.press('ArrowUp');
                    assert.equal((await menuState()).focused, last);
                    await page.keyboard.press('Home');
                    assert.equal((await menuState()).focused, 'labelsAction');
                    await page.keyboard.press('Escape');
                    assert.deepEqual([(await menuState()).shown, (await menuState()).focused], [false, 'w']);
                }
                // Enter runs the item: "Etykiety" draws the names.
                const before = await pictureHash(page);
                await page.keyboard.press('Shift+F10');
                await page.keyboard.press('Enter');
                await settle(page);
                assert.equal((await menuState()).shown, false);
                assert.notEqual(await pictureHash(page), before, 'Etykiety repaints with the names');
                // The waveforms' menu opens the same ways.
                await press(page, '#BitBtn4');
                await page.focus('#ws');
                await page.keyboard.press('Shift+F10');
                assert.equal((await menuState()).focused, 'waveExportAction');
                await page.keyboard.press('Escape');
                if (device.hasTouch) {
                    const waves = await page.locator('#ws').boundingBox();
                    await longPress(page, waves.x + 50, waves.y + 50);
                    assert.equal((await menuState()).focused, 'waveExportAction', 'a long press on the waveforms');
                }
                assert.deepEqual(page.errors, []);
            } finally {
                await page.context().close();
            }
        });

        test('axe-core finds no violation with each box, the menu, the panel and the examples open', async () => {
            const page = await openOn(device, { firstVisit: true });
            try {
                await page.locator('#Examples').waitFor({ state: 'visible' });
                if (device.layout === 'narrow') {
                    const small = await page.evaluate(() => [...document.querySelectorAll('#Examples a, #Examples button')]
                        .filter(e => e.offsetHeight < 44 || e.offsetWidth < 44).map(e => e.textContent));
                    assert.deepEqual(small, [], "every example is a finger's target");
                }
                const found = [...await axeViolations(page, 'examples')];
                await press(page, '#Examples a');
                // Opened as "Otwórz" opens a file: it asks first.
                await page.locator('#ConfirmBox').waitFor({ state: 'visible' });
                await page.click('#ConfirmBox button[value="yes"]');
                await page.waitForFunction(() => window.fazorys.listing().length > 0);
                assert.equal(await page.isVisible('#Examples'), false);
                assert.match(await page.inputValue('#Memo1'), /\S/, 'the example is in the log');
                // The page's own examples open fitted: every arrow on the picture.
                await page.waitForFunction(() => document.getElementById('skalau').value !== '1' ||
                    document.getElementById('skalai').value !== '1');
                const fitted = await page.evaluate(() => {
                    const scales = () => [document.getElementById('skalau').value, document.getElementById('skalai').value];
                    const opened = scales();
                    window.fazorys.fit();
                    return { opened, refitted: scales(), status: document.getElementById('StatusText').textContent };
                });
                assert.deepEqual(fitted.opened, fitted.refitted, 'the example opened at the fitted scales');
                assert.equal(fitted.status, '', 'no arrow outside the picture');
                const label = await page.getAttribute('#w', 'aria-label');
                const listing = await page.evaluate(() => window.fazorys.listing());
                assert.ok(label.includes(`${listing[0]} ${listing[1]} ${listing[2]}`), 'the diagram names each phasor with its value');
                found.push(...await axeViolations(page, 'page'));

                await page.focus('#w');
                await page.keyboard.press('Shift+F10');
                found.push(...await axeViolations(page, 'menu'));
                await page.click('#angleAction');
                await page.locator('#AngleBox').waitFor({ state: 'visible' });
                found.push(...await axeViolations(page, 'angle box'));
                await page.keyboard.press('Escape');

                await page.fill('#komenda', 'U9 abc 1');
                await page.press('#komenda', 'Enter');
                await page.locator('#ErrorBox').waitFor({ state: 'visible' });
                found.push(...await axeViolations(page, 'error box'));
                await page.keyboard.press('Enter');

                await page.fill('#komenda', 'c');
                await page.press('#komenda', 'Enter');
                await page.locator('#ConfirmBox').waitFor({ state: 'visible' });
                found.push(...await axeViolations(page, 'confirm box'));
                await page.click('#ConfirmBox button[value="no"]');

                await page.evaluate(() => Object.defineProperty(navigator, 'clipboard', { value: undefined }));
                await page.focus('#w');
                await page.keyboard.press('Shift+F10');
                await page.click('#copyAction');
                await page.locator('#MessageBox').waitFor({ state: 'visible' });
                found.push(...await axeViolations(page, 'message box'));
                await page.keyboard.press('Enter');

                await press(page, '#BitBtn4');
                await page.locator('#Form3').waitFor({ state: 'visible' });
                found.push(...await axeViolations(page, 'waveforms'));
                await press(page, '#Form3 .close');
                await press(page, '#BitBtn3');
                found.push(...await axeViolations(page, 'instructions'));
                assert.deepEqual(found, []);
                assert.deepEqual(page.errors, []);
            } finally {
                await page.context().close();
            }
        });

        test('the diagram and the waveforms are drawn at the screen\'s pixel ratio', async () => {
            const page = await openOn(device);
            try {
                await page.evaluate(() => window.fazorys.setSettings({ axes: true }));
                await type(page, 'U1 3 4');
                const r = device.deviceScaleFactor;
                const scaled = (n) => Math.floor(n * r + 0.5);
                const seen = await page.evaluate(() => {
                    const w = document.getElementById('w');
                    const rect = w.getBoundingClientRect();
                    const p = window.fazorys.diagramPixels();
                    // The frame's gray run down the middle of the top edge.
                    const x = p.width >> 1;
                    let frame = 0;
                    while (frame < p.height && p.data[4 * (frame * p.width + x)] === 128)
                        ++frame;
                    return { css: [Math.round(rect.width), Math.round(rect.height)], store: [w.width, w.height],
                             picture: [p.width, p.height], frame };
                });
                assert.deepEqual(seen.store, seen.css.map(scaled), 'a backing store of the CSS size times the ratio');
                assert.deepEqual(seen.picture, seen.store);
                assert.equal(seen.frame, 3 * r, 'the 6-pixel frame is 6 x r device pixels, half of it inside');
                const waves = await page.evaluate(() => {
                    const p = window.fazorys.waveformPixels(300, 200);
                    return [p.width, p.height];
                });
                assert.deepEqual(waves, [scaled(300), scaled(200)]);
                assert.deepEqual(page.errors, []);
            } finally {
                await page.context().close();
            }
        });
    });
}

test('moving between the layouts keeps the log, the settings and the diagram', async () => {
    const page = await openOn(devices[3]);
    try {
        await type(page, 'U1 3 4 k');
        await page.click('#CheckSiatka');
        await page.click('#UpDown1 .up');
        const state = () => page.evaluate(() => [document.getElementById('Memo1').value, window.fazorys.stateJson(),
            getComputedStyle(document.documentElement).getPropertyValue('--layout').trim()]);
        const [log, json] = await state();
        await page.setViewportSize({ width: 320, height: 640 });
        await settle(page);
        assert.deepEqual(await state(), [log, json, 'narrow']);
        assert.ok(await page.evaluate(() => document.scrollingElement.scrollWidth <= innerWidth), 'no horizontal scroll at 320');
        await page.setViewportSize({ width: 1366, height: 768 });
        await settle(page);
        assert.deepEqual(await state(), [log, json, 'wide']);
    } finally {
        await page.context().close();
    }
});

test('a pinch divides both scales by the fingers\' spread in one undo step and leaves the page unzoomed', async () => {
    const page = await openOn(devices[0]);
    try {
        await type(page, 'U1 3 4 k');
        await type(page, 'I1 1 -1');
        const box = await page.locator('#w').boundingBox();
        const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
        const fingers = half => [{ x: cx - half, y: cy, id: 0 }, { x: cx + half, y: cy, id: 1 }];
        const cdp = await page.context().newCDPSession(page);
        const scales = () => page.evaluate(() => [skalau.value, skalai.value]);
        const pinch = async (from, to) => {
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(from) });
            for (let i = 1; i <= 10; i++)
                await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(from + (to - from) * i / 10) });
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
            await settle(page);
        };
        // Twice as far apart: the scale halves, to the nearest step of the table.
        await pinch(40, 80);
        const spread = await scales();
        assert.deepEqual(spread, ['0,5', '0,5'], 'half the scale');
        assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, 'the page is not zoomed');
        // Back together: the scales return.
        await pinch(80, 40);
        assert.deepEqual(await scales(), ['1', '1']);
        await page.focus('#w');
        await page.keyboard.press('Control+z');
        await settle(page);
        assert.deepEqual(await scales(), spread, 'one undo step takes back the whole second pinch');
        await page.keyboard.press('Control+z');
        await settle(page);
        assert.deepEqual(await scales(), ['1', '1'], 'and one the first');
        // At an up-down's end a pinch further that way leaves its scale's
        // text, even a typed one, as a click of the arrow there does; the
        // other up-down still steps.
        // Three times apart from 100: 50, the nearest step to 33, not the 5 of
        // a step per quarter of spread.
        await page.evaluate(() => window.fazorys.setSettings({ upDown1: 6, upDown2: 6 }));
        await pinch(30, 90);
        assert.deepEqual(await scales(), ['50', '50']);
        await page.evaluate(() => window.fazorys.setSettings({ scaleU: '7', scaleI: '7', upDown1: -9, upDown2: -8 }));
        await pinch(40, 80);
        assert.deepEqual(await scales(), ['7', '0,001'], 'the typed voltage scale is kept, the current steps to the end');
        await cdp.detach();
        assert.deepEqual(page.errors, []);
    } finally {
        await page.context().close();
    }
});
