// What the page does where browser engines differ, checked in Chromium made
// to behave as the others do: a start without the device-pixel box, a start
// that fails (the page names what failed and the browser instead of showing
// a silent panel), and a copy that the clipboard takes only within the
// click's own turn.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { sharedChromium } from './page_driver.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';

const shared = sharedChromium(buildFolder);

// ResizeObserver as engines without the device-pixel box have it: the entry
// has no device-pixel size and observe() refuses the box with a TypeError.
function observerWithoutDevicePixels() {
    delete ResizeObserverEntry.prototype.devicePixelContentBoxSize;
    const observe = ResizeObserver.prototype.observe;
    ResizeObserver.prototype.observe = function (target, options) {
        if (options && options.box === 'device-pixel-content-box')
            throw new TypeError("'device-pixel-content-box' is not a valid value for enumeration ResizeObserverBoxOptions.");
        return observe.call(this, target, options);
    };
    // The resolution queries the page asks, so that the test can deliver
    // their change: Chromium's emulated ratio changes what they match but
    // tells no listener.
    window.resolutionQueries = [];
    const matchMedia = window.matchMedia.bind(window);
    window.matchMedia = query => {
        const list = matchMedia(query);
        if (query.includes('resolution'))
            window.resolutionQueries.push({ query, list });
        return list;
    };
}

// Delivers the change of the resolution queries that no longer match.
function deliverResolutionChange() {
    for (const { list } of window.resolutionQueries.splice(0)) {
        if (!list.matches)
            list.dispatchEvent(new Event('change'));
    }
}

describe('a browser without the device-pixel box', () => {
    test('the page starts, draws at the ratio and follows a change of the ratio alone', async () => {
        const context = await shared.browser.newContext({ viewport: { width: 1366, height: 745 }, locale: 'pl-PL' });
        await context.addInitScript(observerWithoutDevicePixels);
        const page = await context.newPage();
        await page.goto(shared.server.url);
        await page.evaluate(() => window.fazorysReady);
        await page.fill('#komenda', 'U1 3 4');
        await page.press('#komenda', 'Enter');
        const shown = () => page.evaluate(() => {
            const w = document.getElementById('w');
            const rect = w.getBoundingClientRect();
            return { ratio: devicePixelRatio, width: w.width, cssWidth: Math.round(rect.width), listing: window.fazorys.listing() };
        });
        const first = await shown();
        assert.deepEqual(first.listing, ['U1=', '(3,00,4,00)', '5,00* e^j 53,13']);
        assert.equal(first.width, first.cssWidth);
        // A move to a screen of ratio 2: the CSS size stays, the ratio alone changes.
        const session = await context.newCDPSession(page);
        assert.deepEqual(await page.evaluate(() => [...new Set(window.resolutionQueries.map(q => q.query))]), ['(resolution: 1dppx)']);
        await session.send('Emulation.setDeviceMetricsOverride', { width: 1366, height: 745, deviceScaleFactor: 2, mobile: false });
        await page.evaluate(deliverResolutionChange);
        await page.waitForFunction(() => document.getElementById('w').width === 2 * Math.round(document.getElementById('w').getBoundingClientRect().width));
        const second = await shown();
        assert.equal(second.ratio, 2);
        assert.equal(second.cssWidth, first.cssWidth);
        // The page now asks about the new ratio; and back.
        assert.deepEqual(await page.evaluate(() => [...new Set(window.resolutionQueries.map(q => q.query))]), ['(resolution: 2dppx)']);
        await session.send('Emulation.setDeviceMetricsOverride', { width: 1366, height: 745, deviceScaleFactor: 1, mobile: false });
        await page.evaluate(deliverResolutionChange);
        await page.waitForFunction(() => document.getElementById('w').width === Math.round(document.getElementById('w').getBoundingClientRect().width));
        await context.close();
    });
});

describe('a start that fails', () => {
    const cases = [
        { what: 'the core cannot be fetched', file: /fazorys_core\.wasm$/, step: 'Nie udało się wczytać rdzenia programu (WebAssembly)' },
        { what: 'a module cannot be fetched', file: /pinch\.js$/, step: 'Nie udało się wczytać skryptów strony' },
    ];
    for (const c of cases) {
        test(`shows a box naming the failure and the browser when ${c.what}`, async () => {
            const context = await shared.browser.newContext({ locale: 'pl-PL', serviceWorkers: 'block' });
            await context.route(c.file, route => route.fulfill({ status: 404, body: 'not here' }));
            const page = await context.newPage();
            const consoleErrors = [];
            page.on('console', m => m.type() === 'error' && consoleErrors.push(m.text()));
            await page.goto(shared.server.url);
            const box = page.locator('#StartBox');
            await box.waitFor({ state: 'visible' });
            const text = await box.locator('.text').textContent();
            const agent = await page.evaluate(() => navigator.userAgent);
            assert.ok(text.startsWith('Fazorys nie uruchomił się w tej przeglądarce.\n' + c.step), text);
            assert.ok(text.endsWith('\nPrzeglądarka: ' + agent), text);
            assert.ok(consoleErrors.some(e => e.startsWith('Fazorys did not start:')), consoleErrors.join('\n'));
            assert.equal(await page.evaluate(() => window.fazorys), undefined);
            await box.locator('button').click();
            await box.waitFor({ state: 'hidden' });
            await context.close();
        });
    }
});

describe('"Kopiuj obraz"', () => {
    test('gives the clipboard the promise of the PNG within the click, so engines that allow no later write copy too', async () => {
        const context = await shared.browser.newContext({ viewport: { width: 1366, height: 745 }, locale: 'pl-PL' });
        const page = await context.newPage();
        await page.goto(shared.server.url);
        await page.evaluate(() => window.fazorysReady);
        await page.fill('#komenda', 'U1 3 4');
        await page.press('#komenda', 'Enter');
        // A clipboard that notes whether it was written to within the click.
        await page.evaluate(() => {
            window.clipboardWrites = [];
            Object.defineProperty(navigator, 'clipboard', {
                value: { write: items => (window.clipboardWrites.push({ inClick: window.inClick === true, items }), Promise.resolve()) },
            });
        });
        await page.click('#w', { button: 'right' });
        await page.evaluate(() => {
            window.inClick = true;
            document.getElementById('copyAction').click();
            window.inClick = false;
        });
        const written = await page.evaluate(async () => {
            const [write] = window.clipboardWrites;
            const blob = await write.items[0].getType('image/png');
            const bytes = new Uint8Array(await blob.arrayBuffer());
            const w = document.getElementById('w');
            const image = await createImageBitmap(blob);
            return {
                writes: window.clipboardWrites.length, inClick: write.inClick, types: write.items[0].types,
                signature: String.fromCharCode(...bytes.subarray(1, 4)), size: [image.width, image.height],
                canvas: [w.width, w.height], message: document.getElementById('MessageBox').open,
            };
        });
        assert.deepEqual(written, {
            writes: 1, inClick: true, types: ['image/png'], signature: 'PNG', size: written.canvas, canvas: written.canvas,
            message: false,
        });
        await context.close();
    });
});
