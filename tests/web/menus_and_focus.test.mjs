// The context menu inside the part of the screen in sight, whatever its
// length, and the focus where the hand expects it: back on the diagram after
// a menu item, a dialog's OK or "Animacja", with a ring that plainly shows it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { sharedChromium } from './page_driver.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';

const screens = [
    { name: 'small phone 320 x 568', viewport: { width: 320, height: 568 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
    { name: 'phone in landscape 844 x 390', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
    { name: 'laptop browser window 1366 x 657', viewport: { width: 1366, height: 657 }, deviceScaleFactor: 1 },
];

const shared = sharedChromium(buildFolder);

async function openOn(screen) {
    const { name, ...options } = screen;
    const context = await shared.browser.newContext({ ...options, locale: 'pl-PL' });
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', e => page.errors.push(String(e)));
    await page.goto(shared.server.url);
    await page.evaluate(() => window.fazorysReady);
    await page.fill('#komenda', 'U1 3 4');
    await page.press('#komenda', 'Enter');
    return page;
}

// The menu's box and the focused item's, against the visual viewport.
const menuInView = page => page.evaluate(() => {
    const view = window.visualViewport;
    const inside = r => r.left >= view.offsetLeft - 0.5 && r.top >= view.offsetTop - 0.5 &&
        r.right <= view.offsetLeft + view.width + 0.5 && r.bottom <= view.offsetTop + view.height + 0.5;
    const menu = document.getElementById('menu');
    const item = document.activeElement;
    const box = menu.getBoundingClientRect(), itemBox = item.getBoundingClientRect();
    return {
        menuInside: inside(box), focused: item.id,
        itemInside: inside(itemBox) && itemBox.top >= box.top - 0.5 && itemBox.bottom <= box.bottom + 0.5,
    };
});

for (const screen of screens) {
    describe(screen.name, () => {
        test('the diagram\'s menu lies inside the screen and End brings its last item into view', async () => {
            const page = await openOn(screen);
            try {
                await page.focus('#w');
                await page.keyboard.press('Shift+F10');
                let shown = await menuInView(page);
                assert.equal(shown.menuInside, true, 'the menu inside the visual viewport');
                await page.keyboard.press('End');
                shown = await menuInView(page);
                assert.deepEqual(shown, { menuInside: true, focused: 'languageEnAction', itemInside: true });
                // Every item can be reached by the arrows, each in view when focused.
                await page.keyboard.press('Home');
                const items = await page.evaluate(() => document.querySelectorAll('#menu button').length);
                for (let i = 1; i < items; i++) {
                    await page.keyboard.press('ArrowDown');
                    assert.equal((await menuInView(page)).itemInside, true, `item ${i + 1} in view`);
                }
                await page.keyboard.press('Escape');
                assert.deepEqual(page.errors, []);
            } finally {
                await page.context().close();
            }
        });

        test('focus comes back to the diagram after a menu item, the angle dialog\'s OK and "Animacja"', async () => {
            const page = await openOn(screen);
            try {
                await page.fill('#komenda', 'I1 1 -30 b');
                await page.press('#komenda', 'Enter');
                const focused = () => page.evaluate(() => document.activeElement.id);
                const choose = async id => {
                    await page.focus('#w');
                    await page.keyboard.press('Shift+F10');
                    await page.evaluate(id => document.getElementById(id).focus(), id);
                    await page.keyboard.press('Enter');
                };
                await choose('labelsAction');
                assert.equal(await focused(), 'w', 'after "Etykiety"');
                await choose('angleAction');
                await page.locator('#AngleBox').waitFor({ state: 'visible' });
                await page.keyboard.press('Enter');
                await page.locator('#AngleBox').waitFor({ state: 'hidden' });
                assert.equal(await focused(), 'w', 'after OK in the angle dialog');
                await choose('animationAction');
                assert.equal(await focused(), 'w', 'after "Animacja"');
                // Space on the diagram pauses at once.
                await page.keyboard.press('Space');
                assert.equal(await page.evaluate(() => window.fazorys.animation().paused), true);
                await choose('animationAction');
                assert.deepEqual(page.errors, []);
            } finally {
                await page.context().close();
            }
        });
    });
}

// WCAG's relative luminance and contrast of two sRGB colours.
function luminance([r, g, b]) {
    const c = v => (v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    return 0.2126 * c(r) + 0.7152 * c(g) + 0.0722 * c(b);
}
function contrast(a, b) {
    const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
}

test('the diagram\'s focus ring is at least 2 pixels and 3:1 against the picture and the panels around it', async () => {
    const page = await openOn({ name: 'laptop 1366 x 768', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 });
    try {
        await page.focus('#w');
        await page.keyboard.press('Shift+F10');
        await page.keyboard.press('Escape');
        const ring = await page.evaluate(() => {
            const style = getComputedStyle(document.getElementById('w'));
            const panel = getComputedStyle(document.getElementById('Panel2'));
            const rgb = text => text.match(/\d+/g).slice(0, 3).map(Number);
            return {
                focusVisible: document.getElementById('w').matches(':focus-visible'),
                width: parseFloat(style.outlineWidth), color: rgb(style.outlineColor),
                // The white picture, its grey frame the ring lies over, the
                // panel's borders and the page around it.
                neighbours: [[255, 255, 255], [0x80, 0x80, 0x80], rgb(panel.borderRightColor), rgb(panel.borderTopColor),
                    rgb(getComputedStyle(document.body).backgroundColor)],
            };
        });
        assert.equal(ring.focusVisible, true);
        assert.ok(ring.width >= 2, `ring ${ring.width} px`);
        for (const neighbour of ring.neighbours)
            assert.ok(contrast(ring.color, neighbour) >= 3, `contrast ${contrast(ring.color, neighbour).toFixed(2)} against ${neighbour}`);
    } finally {
        await page.context().close();
    }
});
