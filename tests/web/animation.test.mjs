// The animation of ωt on the page: its items in both pictures' menus, the
// keys of the focused diagram, the time of a turn, and a clock that stands
// while a modal box is open.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openPage, sharedBrowser } from './support.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';

const shared = sharedBrowser(buildFolder);
let page;
beforeEach(async () => {
    if (page)
        await page.close();
    page = await openPage(shared.context, shared.server.url);
});

const clock = () => page.evaluate(() => window.fazorys.animation());

async function menu(canvas, id) {
    await page.click(canvas, { button: 'right', position: { x: 10, y: 10 } });
    return page.locator(`#${id}`);
}

test('"Animacja" in both menus switches one clock, with the time of a turn beside it', async () => {
    let item = await menu('#w', 'animationAction');
    assert.equal(await item.getAttribute('role'), 'menuitemcheckbox');
    assert.equal(await item.getAttribute('aria-checked'), 'false');
    const turns = page.locator('#menu [role="menuitemradio"][id^="animationTurn"]');
    assert.deepEqual(await turns.allTextContents(), ['Obrót w 2 s', 'Obrót w 4 s', 'Obrót w 8 s', 'Obrót w 16 s']);
    assert.equal(await page.getAttribute('#animationTurn4Action', 'aria-checked'), 'true');
    await item.click();
    assert.equal((await clock()).on, true);

    await page.click('#BitBtn4');
    item = await menu('#ws', 'waveAnimationAction');
    assert.equal(await item.getAttribute('aria-checked'), 'true', 'the waveforms turn with the diagram');
    await page.keyboard.press('Escape');
    await page.focus('#ws');
    await page.keyboard.press('ContextMenu');
    await page.keyboard.press('ArrowDown'); // the menu stays a menu: its keys reach the new items too
    await page.locator('#waveAnimationAction').focus();
    await page.keyboard.press('Enter');
    assert.equal((await clock()).on, false);
    assert.equal(await page.locator('#menu').isHidden(), true);
});

test('Space pauses on the focused diagram and the arrows step 15° while paused', async () => {
    await (await menu('#w', 'animationAction')).click();
    await page.focus('#w');
    await page.keyboard.press('Space');
    const paused = await clock();
    assert.equal(paused.paused, true);
    await page.keyboard.press('ArrowRight');
    assert.equal((await clock()).degrees, (paused.degrees + 15) % 360);
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    assert.equal((await clock()).degrees, (paused.degrees + 345) % 360);
    await page.keyboard.press('Space');
    assert.equal((await clock()).paused, false);
});

test('the speed chosen sets the time of one turn', async () => {
    await (await menu('#w', 'animationAction')).click();
    for (const [seconds, degrees] of [[2, 45], [16, 5.625]]) {
        await (await menu('#w', `animationTurn${seconds}Action`)).click();
        // A quarter of a second in one frame: nothing else runs in between.
        const turned = await page.evaluate(() => {
            const before = window.fazorys.animation().degrees;
            window.fazorys.animationFrame(0.25);
            return (window.fazorys.animation().degrees - before + 360) % 360;
        });
        assert.equal((await clock()).turnSeconds, seconds);
        assert.ok(Math.abs(turned - degrees) < 1e-9, `${turned} after ${seconds}`);
    }
});

test('the clock stands while a modal box is open and goes on after it', async () => {
    await (await menu('#w', 'animationAction')).click();
    await page.waitForFunction(() => window.fazorys.animation().degrees > 0);
    await page.fill('#komenda', 'U2 7 x');
    await page.press('#komenda', 'Enter');
    await page.locator('#ErrorBox').waitFor({ state: 'visible' });
    const standing = (await clock()).degrees;
    await page.waitForTimeout(300); // some frames go by under the box
    assert.equal((await clock()).degrees, standing);
    await page.keyboard.press('Enter');
    await page.locator('#ErrorBox').waitFor({ state: 'hidden' });
    await page.waitForFunction(d => window.fazorys.animation().degrees !== d, standing);
    assert.equal((await clock()).on, true);
});
