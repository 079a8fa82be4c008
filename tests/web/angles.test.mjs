// Angle markers, value labels and the curves' names on the page, through its
// context menu and the real "Zaznacz kąt" box.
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

async function type(line) {
    await page.fill('#komenda', line);
    await page.press('#komenda', 'Enter');
}

async function menu(id) {
    await page.click('#w', { button: 'right', position: { x: 10, y: 10 } }); // clear of the waveform panel
    await page.click(`#${id}`);
}

const angles = async () => JSON.parse(await page.evaluate(() => window.fazorys.stateJson())).angles;
const labels = () => page.evaluate(() => window.fazorys.diagramLabels().map(l => l.text));

test('a marked angle follows its phasors, goes with them and comes back with the undo', async () => {
    await type('U 10 0');
    await type('I 0,8 -0,6');
    await type('Ux 0 5');
    await menu('angleAction');
    const box = page.locator('#AngleBox');
    await box.waitFor({ state: 'visible' });
    assert.deepEqual(await page.locator('#angleFrom option').allTextContents(), ['U', 'I', 'Ux']);
    await page.selectOption('#angleFrom', 'U');
    await page.selectOption('#angleTo', 'I');
    await box.locator('button[value="ok"]').click();
    await box.waitFor({ state: 'hidden' });

    assert.deepEqual(await angles(),
        [{
            from: 'U', to: 'I', degrees: -36.86989764584402, powerFactor: 0.8, character: 'ind.',
            // 10 V over 1 A at 36.87°, and half their product at the peak values.
            impedance: { re: 8, im: 6, magnitude: 10, angle: 36.86989764584402 },
            power: { P: 4, Q: 3, S: 5 },
        }]);
    const marked = await labels();
    assert.ok(marked.includes('φ = −36,87°') && marked.includes('cos φ = 0,80 (ind.)'), marked.join(' | '));

    await type('t I Ux');
    assert.equal((await angles()).length, 1, 'a moved phasor keeps its marker');
    await type('k I');
    assert.equal(await angles(), undefined, 'no markers, no angles in the state');
    await page.keyboard.press('Control+z');
    assert.equal((await angles()).length, 1, 'the undo brings the marker back with its phasor');

    await menu('labelValuesAction');
    assert.ok((await labels()).includes('U = 10,00∠0,00°'));
    await menu('clearAnglesAction');
    assert.equal(await angles(), undefined);
    await page.keyboard.press('Control+z');
    assert.equal((await angles()).length, 1);
});

test('marking a pair already marked changes nothing and is no undo step', async () => {
    await type('U 10 0');
    await type('I 0,8 -0,6');
    for (let k = 0; k < 2; ++k) {
        await menu('angleAction');
        const box = page.locator('#AngleBox');
        await box.waitFor({ state: 'visible' });
        await page.selectOption('#angleFrom', 'U');
        await page.selectOption('#angleTo', 'I');
        await box.locator('button[value="ok"]').click();
        await box.waitFor({ state: 'hidden' });
    }
    assert.equal((await angles()).length, 1, 'one marker for the pair');
    await page.keyboard.press('Control+z');
    assert.equal(await angles(), undefined, 'one undo step takes it away');
    assert.equal((await page.evaluate(() => window.fazorys.stateJson())).includes('"I"'), true, 'the phasors stay');
});

test('with "Etykiety" on the waveforms name their curves', async () => {
    await type('U1 3 4');
    const hash = () => page.evaluate(() => {
        const ws = document.getElementById('ws');
        const data = ws.getContext('2d').getImageData(0, 0, ws.width, ws.height).data;
        let h = 0;
        for (let i = 0; i < data.length; i += 4)
            h = (Math.imul(h, 31) + (data[i] << 16 | data[i + 1] << 8 | data[i + 2])) | 0;
        return h;
    });
    await page.click('#BitBtn4');
    const plain = await hash();
    await menu('labelsAction');
    await page.click('#BitBtn4');
    assert.notEqual(await hash(), plain);
});

test('more than 400 markers through the test interface come back as the box text, not an exception', async () => {
    const pairs = [];
    for (let i = 0; i < 21 && pairs.length < 401; ++i)
        for (let j = 0; j < 21 && pairs.length < 401; ++j)
            if (i !== j)
                pairs.push([`U${i}`, `U${j}`]);
    const refused = await page.evaluate(list => window.fazorys.setAngles(list), pairs);
    assert.equal(refused, 'Za dużo znaczników kątów: można zaznaczyć najwyżej 400 kątów, po jednym dla każdej '
        + 'pary wektorów. Usuń znaczniki kątów i zaznacz potrzebne kąty od nowa.');
    assert.equal(await angles(), undefined, 'no marker was taken');
    assert.deepEqual(page.errors, []);
});
