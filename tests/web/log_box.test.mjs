// The log box of a log too large for a text box (above 256 KiB): the rows in
// sight only, its first and last lines, scrolling to a line, the keys,
// selecting and copying, a typed line followed at the end, and #Memo1 back
// once the log is short again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { openPage, sharedBrowser } from './support.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';
const shared = sharedBrowser(buildFolder);

// 40,000 lines of 5 to 40 bytes, a phasor made and deleted by turns: a row
// tells its line by the number in it; every tenth is longer than a row of
// the box and wraps, with Polish letters.
const lines = Array.from({ length: 40000 }, (_, i) =>
    i % 2 ? `k U${i - 1}` : i % 10 === 4 ? `U${i} ${i} 0 b ; zażółć gęślą jaźń ${i}` : `U${i} ${i} 0`);
const log = Buffer.from(lines.join('\r\n') + '\r\n', 'utf8');

// The page with the log open, made by the first test that needs it.
let page;
async function ready() {
    if (page)
        return;
    page = await openPage(shared.context, shared.server.url);
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    const result = await page.evaluate(bytes => window.fazorys.openLog(new Uint8Array(bytes), 'yes'), [...log]);
    assert.deepEqual(result, { error: null, line: 0 });
}

const view = () => page.evaluate(() => window.fazorys.logView());
const inSight = async () => (await view()).shown.join('\n');

test('the large log is shown by its rows in sight, its last line at the end', async () => {
    await ready();
    assert.ok(await page.locator('#Memo1').isHidden(), 'the text box gives its place');
    const box = page.locator('#LogView');
    assert.ok(await box.isVisible());
    assert.equal(await box.getAttribute('role'), 'textbox');
    assert.equal(await box.getAttribute('aria-label'), 'Dziennik poleceń');
    const state = await view();
    assert.equal(state.lines, lines.length);
    assert.ok(state.shown.length < 20, `${state.shown.length} rows in the page`);
    assert.ok(state.rows > lines.length, 'the long lines wrap');
    assert.match(await inSight(), /U39994 39994 0 b ; za/);
    assert.equal(state.shown.at(-1), 'k U39998', 'the last line at the end');
    // What a screen reader gets: axe-core finds nothing wrong.
    await page.addScriptTag({ path: createRequire(import.meta.url).resolve('axe-core/axe.min.js') });
    const axe = await page.evaluate(() => window.axe.run(document));
    assert.deepEqual(axe.violations.map(v => `${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`), []);
});

test('scrolling to a line, Home and End, the arrows and the scroll bar show the rows there', async () => {
    await ready();
    await page.evaluate(() => window.fazorys.scrollLogTo(12345));
    assert.equal((await view()).shown[0], 'k U12344');
    await page.focus('#LogView');
    await page.keyboard.press('Home');
    assert.deepEqual((await view()).shown.slice(0, 2), ['U0 0 0', 'k U0']);
    await page.keyboard.press('ArrowDown');
    assert.equal((await view()).shown[0], 'k U0');
    await page.keyboard.press('PageDown');
    assert.ok((await view()).top > 3 * (await view()).rowHeight, 'a page down');
    // The bar dragged to its middle: a line about the middle of the rows.
    await page.evaluate(() => {
        const box = document.getElementById('LogView');
        box.scrollTop = (box.scrollHeight - box.clientHeight) / 2;
    });
    await page.waitForFunction(() => Math.abs(window.fazorys.logView().top / window.fazorys.logView().mostTop - 0.5) < 0.01);
    const middle = Number(/U(\d+)/.exec((await view()).shown[2])[1]);
    assert.ok(Math.abs(middle - 20000) < 400, `line ${middle} in the middle`);
    await page.keyboard.press('End');
    assert.equal((await view()).shown.at(-1), 'k U39998');
});

test('the mouse selects, a double click takes a line, Ctrl+A all; Ctrl+C copies', async () => {
    await ready();
    await page.evaluate(() => window.fazorys.scrollLogTo(3));
    const box = await page.locator('#LogView').boundingBox();
    const row = (await view()).rowHeight;
    // From the first row's start to the middle of the second.
    await page.mouse.move(box.x + 3, box.y + 2 + row / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + 3 + 9.6 * 3, box.y + 2 + row * 1.5);
    await page.mouse.up();
    assert.equal((await view()).selected, 'k U2\nU4 ');
    assert.equal(await page.locator('#LogView .sel').count(), 2, 'the selection is drawn');
    await page.keyboard.press('Control+c');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'k U2\nU4 ');
    await page.mouse.dblclick(box.x + 20, box.y + 2 + row * 1.5);
    assert.equal((await view()).selected, 'U4 4 0 b ; zażółć gęślą jaźń 4');
    await page.keyboard.press('Control+a');
    const all = (await view()).selected;
    assert.equal(all, lines.join('\n'));
});

test('on a phone the rows lie inside the box, wherever the narrow layout puts it', async () => {
    await ready();
    await page.setViewportSize({ width: 390, height: 844 });
    try {
        await page.evaluate(() => window.fazorys.scrollLogTo(20000));
        await page.locator('#LogView').scrollIntoViewIfNeeded();
        const { box, rows } = await page.evaluate(() => {
            const rect = (e) => { const r = e.getBoundingClientRect(); return { top: r.top, bottom: r.bottom, left: r.left, right: r.right }; };
            return { box: rect(document.getElementById('LogView')), rows: rect(document.querySelector('#LogView .rows')) };
        });
        assert.ok(box.right <= 390 && box.left >= 0, `the box ${JSON.stringify(box)} inside the screen`);
        assert.ok(rows.top >= box.top && rows.bottom <= box.bottom && rows.left >= box.left && rows.right <= box.right,
            `the rows ${JSON.stringify(rows)} inside the box ${JSON.stringify(box)}`);
        const hit = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y)?.textContent,
            { x: box.left + 10, y: box.top + 12 });
        assert.match(hit ?? '', /U?2000\d/, 'a row of the scrolled-to place is what shows there');
    } finally {
        await page.setViewportSize({ width: 1366, height: 745 });
    }
});

test('a typed line is followed at the end; a short log goes back to the text box', async () => {
    await ready();
    await page.fill('#komenda', 'U7 1 1');
    await page.press('#komenda', 'Enter');
    await page.waitForFunction(() => window.fazorys.logView().shown.at(-1) === 'U7 1 1', null, { timeout: 5000 });
    assert.equal((await view()).lines, lines.length + 1);
    await page.evaluate(() => window.fazorys.setAnswerer(() => 'yes'));
    await page.fill('#komenda', 'c');
    await page.press('#komenda', 'Enter');
    await page.waitForFunction(() => window.fazorys.logView() === null);
    assert.ok(await page.locator('#Memo1').isVisible());
    assert.ok(await page.locator('#LogView').isHidden());
    assert.deepEqual(page.errors, []);
});
