// The page in headless Chromium: typed into as a user types, every box
// answered by the test itself through the real dialog.
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { beforeEach, describe, test } from 'node:test';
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
    // The separator is switched to a point where a test says so; Polish gives a comma.
});

async function type(line) {
    await page.fill('#komenda', line);
    await page.press('#komenda', 'Enter');
}

// Waits for a box, checks its caption and text, and answers it with a key
// or a button.
async function answerBox(id, caption, text, answer) {
    const box = page.locator(`#${id}`);
    await box.waitFor({ state: 'visible' });
    assert.equal(await box.locator('.caption').textContent(), caption);
    assert.equal(await box.locator('.text').textContent(), text);
    if (answer.key)
        await page.keyboard.press(answer.key);
    else
        await box.locator(`button[value="${answer.button}"]`).click();
    await box.waitFor({ state: 'hidden' });
}

// The log and the listing once the page is back in its event loop, where the
// window shows them too.
const settle = () => page.evaluate(() => new Promise(resolve => setTimeout(resolve, 20)));
const log = async () => (await settle(), page.inputValue('#Memo1'));
const listing = async () => (await settle(), page.inputValue('#Memo2'));
const pixels = () => page.evaluate(() => {
    const p = window.fazorys.diagramPixels();
    let h = 0;
    for (let i = 0; i < p.data.length; i += 4)
        h = (Math.imul(h, 31) + (p.data[i] << 16 | p.data[i + 1] << 8 | p.data[i + 2])) | 0;
    return `${p.width}x${p.height}:${h}`;
});

describe('command entry', () => {
    test('Enter logs the line as typed, runs it and empties the box', async () => {
        await type('U1 3 4 k');
        await type('  i1 1 -1 ');
        await type('');
        assert.equal(await log(), 'U1 3 4 k\n  i1 1 -1 \n\n');
        assert.equal(await listing(), 'U1=\n(3,00,4,00)\n5,00* e^j 53,13\ni1=\n(1,00,-1,00)\n1,41* e^j -45,00');
        assert.equal(await page.inputValue('#komenda'), '');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'komenda');
    });

    test('a failing line stays in the box and the log and shows the error box', async () => {
        await type('U1 3 4');
        const picture = await pixels();
        await page.fill('#komenda', 'U2 3.5 1');
        await page.press('#komenda', 'Enter');
        await answerBox('ErrorBox', 'Fazorys', "'3.5' is not a valid floating point value.", { key: 'Enter' });
        assert.equal(await page.inputValue('#komenda'), 'U2 3.5 1');
        assert.equal(await log(), 'U1 3 4\nU2 3.5 1\n');
        assert.equal(await pixels(), picture, 'the failed line is not drawn');
        await page.fill('#komenda', 'U2 3,5 1');
        await page.press('#komenda', 'Enter');
        assert.equal(await log(), 'U1 3 4\nU2 3.5 1\nU2 3,5 1\n');
        assert.match(await listing(), /U2=\n\(3,50,1,00\)/);
    });

    test('C asks "Jesteś pewny?": Yes clears, No keeps the phasors; the log empties either way', async () => {
        for (const [answer, kept] of [[{ key: 'Enter' }, false], [{ button: 'no' }, true], [{ key: 'Escape' }, true]]) {
            await type('U1 3 4');
            await page.fill('#komenda', 'c');
            await page.press('#komenda', 'Enter');
            await answerBox('ConfirmBox', 'Confirm', 'Jesteś pewny?', answer);
            assert.equal(await log(), '');
            assert.equal((await listing()).startsWith('U1='), kept, JSON.stringify(answer));
            await page.evaluate(() => window.fazorys.openLog(new Uint8Array(), 'yes'));
        }
    });

    test('Up and Down walk the log, undo and redo step back and forth', async () => {
        await type('U1 3 4');
        await type('I1 1 1');
        await page.fill('#komenda', 'draft');
        await page.press('#komenda', 'ArrowUp');
        assert.equal(await page.inputValue('#komenda'), 'I1 1 1');
        await page.press('#komenda', 'ArrowUp');
        await page.press('#komenda', 'ArrowUp');
        assert.equal(await page.inputValue('#komenda'), 'U1 3 4');
        await page.press('#komenda', 'ArrowDown');
        await page.press('#komenda', 'ArrowDown');
        assert.equal(await page.inputValue('#komenda'), 'draft');

        await page.press('#komenda', 'Control+z');
        assert.equal(await log(), 'U1 3 4\n');
        assert.doesNotMatch(await listing(), /I1/);
        await page.press('#komenda', 'Control+y');
        assert.equal(await log(), 'U1 3 4\nI1 1 1\n');
        assert.match(await listing(), /I1=/);
    });

    test('an open is one step: undo brings back the log and the phasors before it, redo the log opened', async () => {
        await type('U1 3 4');
        const before = await listing();
        const open = text => page.evaluate(t => window.fazorys.openLog(new TextEncoder().encode(t), 'yes'), text);
        await open('I1 1 1\r\nI2 2 2\r\n');
        await open('U7 5 5\r\n');
        assert.equal(await log(), 'U7 5 5\n');
        await page.press('#komenda', 'Control+z');
        assert.equal(await log(), 'I1 1 1\nI2 2 2\n');
        await page.press('#komenda', 'Control+z');
        assert.equal(await log(), 'U1 3 4\n');
        assert.equal(await listing(), before);
        await page.press('#komenda', 'Control+y');
        await page.press('#komenda', 'Control+y');
        assert.equal(await log(), 'U7 5 5\n');
        assert.match(await listing(), /^U7=/);
    });
});

describe('the status line', () => {
    // The status line once the page is back in its event loop, with the picture.
    const status = async () => (await settle(), page.evaluate(() => ({
        text: document.getElementById('StatusText').textContent,
        fit: !document.getElementById('StatusFit').hidden,
    })));
    // The controls' places in the layout; the panel may scroll to show the
    // words, which moves no control within it.
    const places = () => page.evaluate(() => ['komenda', 'Memo1', 'Memo2', 'BitBtn3', 'separatorChoice', 'w']
        .map(id => document.getElementById(id))
        .map(e => [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight].join(' ')));

    test('says which phasor leaves the picture and offers the fit, moving no control', async () => {
        const before = await places();
        assert.deepEqual(await status(), { text: '', fit: false });
        await type('U1 230 0 b');
        await type('I1 10 -37 b');
        assert.deepEqual(await status(), { text: 'Wskaz U1 wychodzi poza rysunek.', fit: true });
        assert.deepEqual(await places(), before);
        assert.equal(await page.getAttribute('#StatusText', 'role'), 'status');
        await page.click('#StatusFit');
        assert.deepEqual(await status(), { text: '', fit: false });
        assert.notEqual(await page.inputValue('#skalau'), '1');
        const inside = await page.evaluate(() => window.fazorys.stateJson());
        assert.match(inside, /"U1"/);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'komenda');
    });

    test('gives a word where a line changes nothing, until the next scale or undo', async () => {
        await type('U1 3 4');
        await type('hello');
        assert.deepEqual(await status(), { text: 'Nieznane polecenie „hello” — nic się nie zmieniło.', fit: false });
        await type('k U9');
        assert.deepEqual(await status(), { text: 'Nie ma wskazu U9 — nic się nie zmieniło.', fit: false });
        await page.click('#UpDown1 .up');
        assert.deepEqual(await status(), { text: '', fit: false });
        await type('s U3 U1');
        assert.equal((await status()).text, 'Suma z jednym składnikiem: U3 jest kopią U1.');
        await page.keyboard.press('Control+z');
        assert.deepEqual(await status(), { text: '', fit: false });
        await page.fill('#komenda', 'U2 1.5 2');
        await page.press('#komenda', 'Enter');
        await answerBox('ErrorBox', 'Fazorys', "'1.5' is not a valid floating point value.", { key: 'Enter' });
        assert.equal((await status()).text,
            'Separator dziesiętny to „,”. Zmienisz go w polu „Separator:” na dole panelu.');
    });
});

describe('settings', () => {
    test('the grid step box: typed values pass, no number gives 1, clamps on leaving, steps within 1 to 100', async () => {
        await page.click('#CheckSiatka');
        const spin = page.locator('#SpinEdit1');
        const withStep = async text => {
            return page.evaluate(t => {
                window.fazorys.setSettings({ gridStepText: t });
                return window.fazorys.diagramPixels().data.join();
            }, text);
        };
        const one = await withStep('1');
        const hundred = await withStep('100');
        const fiveHundred = await withStep('500');
        await spin.fill('');
        assert.equal(await page.evaluate(() => window.fazorys.diagramPixels().data.join()), one, 'empty gives 1');
        await spin.pressSequentially('5x0a0');
        assert.equal(await spin.inputValue(), '500', 'letters are refused');
        assert.equal(await page.evaluate(() => window.fazorys.diagramPixels().data.join()), fiveHundred);
        await page.focus('#komenda');
        assert.equal(await spin.inputValue(), '100');
        assert.equal(await page.evaluate(() => window.fazorys.diagramPixels().data.join()), hundred);
        await spin.press('ArrowUp');
        assert.equal(await spin.inputValue(), '100');
        await spin.fill('2');
        await spin.press('ArrowDown');
        await spin.press('ArrowDown');
        assert.equal(await spin.inputValue(), '1');
        await page.click('.spin .updown .up');
        assert.equal(await spin.inputValue(), '2');
        await spin.fill('-');
        await page.focus('#komenda');
        assert.equal(await spin.inputValue(), '-', 'a text that is no number stays');
    });

    test('the scale up-downs step over the scale table and stop at its ends', async () => {
        const up = page.locator('#UpDown1 .up'), down = page.locator('#UpDown1 .down');
        const shown = [];
        for (let i = 0; i < 3; i++) {
            await up.click();
            shown.push(await page.inputValue('#skalau'));
        }
        assert.deepEqual(shown, ['2', '5', '10']);
        for (let i = 0; i < 4; i++)
            await down.click();
        assert.equal(await page.inputValue('#skalau'), '0,5');
        await page.fill('#skalau', '3');
        await up.click();
        assert.equal(await page.inputValue('#skalau'), '1', 'the typed text does not move the up-down');
        for (let i = 0; i < 12; i++)
            await page.locator('#UpDown2 .down').click();
        assert.equal(await page.inputValue('#skalai'), '0,001');
        await page.selectOption('#separator', '.');
        await page.locator('#UpDown2 .up').click();
        assert.equal(await page.inputValue('#skalai'), '0.002');
    });

    test('a scale that does not convert stops the repaint with the error box; a step mends it', async () => {
        await type('U1 3 4');
        await page.fill('#skalau', 'x');
        await page.click('#CheckOs');
        await answerBox('ErrorBox', 'Fazorys', "'x' is not a valid floating point value.", { key: 'Escape' });
        await page.locator('#UpDown1 .up').click();
        assert.equal(await page.inputValue('#skalau'), '2');
        assert.match(await listing(), /U1=/);
    });
});

describe('files', () => {
    const example = 'U1 3 4 k\r\nU2 10 60 b\r\ns Ux U1 U2\r\nI1 -2 0 k\r\n';

    test('save writes the 45 bytes of the example, and opening it rebuilds the phasors', async () => {
        for (const line of example.split('\r\n').filter(Boolean))
            await type(line);
        const [download] = await Promise.all([page.waitForEvent('download'), page.click('#BitBtn1')]);
        assert.equal(download.suggestedFilename(), 'wektory.fzr');
        const saved = await readFile(await download.path());
        assert.equal(saved.length, 45);
        assert.equal(saved.toString('latin1'), example);
        const listed = await listing();

        await type('I9 1 1');
        await page.setInputFiles('#openFile', { name: 'wektory.fzr', mimeType: 'text/plain', buffer: saved });
        await answerBox('ConfirmBox', 'Confirm', 'Jesteś pewny?', { key: 'Enter' });
        await page.waitForFunction(() => document.getElementById('Memo2').value.includes('I1='));
        assert.equal(await log(), example.replace(/\r\n/g, '\n'));
        assert.equal(await listing(), listed);
    });

    test('a file in Windows-1250 with LF breaks and a failing line opens up to that line', async () => {
        const bytes = Buffer.concat([Buffer.from('U\xb9 1 1\nU2 x 1\nU3 1 1', 'latin1')]);
        await page.setInputFiles('#openFile', { name: 'stary.fzr', mimeType: 'text/plain', buffer: bytes });
        await answerBox('ConfirmBox', 'Confirm', 'Jesteś pewny?', { key: 'Enter' });
        await answerBox('ErrorBox', 'Fazorys', "'x' is not a valid floating point value.", { key: 'Enter' });
        assert.equal(await log(), 'Uą 1 1\nU2 x 1\nU3 1 1');
        assert.equal(await listing(), 'Uą=\n(1,00,1,00)\n1,41* e^j 45,00');
        const result = await page.evaluate(() => window.fazorys.openLog(new TextEncoder().encode('U1 1 1\r\nk\r\nU2 q 1\r\n'), 'yes'));
        assert.deepEqual(result, { error: "'q' is not a valid floating point value.", line: 3 });
    });

    test('bad input gets a message and changes nothing', async () => {
        await type('U1 3 4');
        const before = { log: await log(), listing: await listing(), picture: await pixels() };
        await page.evaluate(() => window.fazorys.setLogCapacity(64));
        await page.setInputFiles('#openFile', { name: 'duzy.fzr', mimeType: 'text/plain', buffer: Buffer.alloc(65, 'a') });
        await answerBox('ErrorBox', 'Fazorys', 'Text exceeds memo capacity.', { key: 'Enter' });
        assert.deepEqual({ log: await log(), listing: await listing(), picture: await pixels() }, before);

        // A picture picked by mistake: refused before any question, the log
        // and the picture stay.
        const png = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d, 0x49, 0x48]);
        await page.setInputFiles('#openFile', { name: 'obraz.png', mimeType: 'image/png', buffer: png });
        await answerBox('ErrorBox', 'Fazorys', 'Cannot open file "obraz.png". It holds binary data, not command lines.',
            { key: 'Enter' });
        assert.deepEqual({ log: await log(), listing: await listing(), picture: await pixels() }, before);

        // A log padded with NULs at its end is still a log: its text ends at
        // the first NUL.
        await page.setInputFiles('#openFile',
            { name: 'dopelniony.fzr', mimeType: 'text/plain', buffer: Buffer.from('U2 1 1\r\n\0\0\0') });
        await answerBox('ConfirmBox', 'Confirm', 'Jesteś pewny?', { button: 'yes' });
        await page.waitForFunction(() => document.getElementById('Memo1').value === 'U2 1 1\n');
        assert.deepEqual(page.errors, []);
    });
});

describe('reading a file', () => {
    // The bytes the page reads of each file it is given, one entry a read.
    const recordReads = () => page.evaluate(() => {
        window.readSizes = [];
        const read = Blob.prototype.arrayBuffer;
        Blob.prototype.arrayBuffer = function () {
            window.readSizes.push(this.size);
            return read.call(this);
        };
    });
    const reads = () => page.evaluate(() => window.readSizes.splice(0));

    test('a file is read in slices only as far as its text can go', async () => {
        await type('U1 3 4');
        await recordReads();
        await page.evaluate(() => window.fazorys.setLogCapacity(1000));
        const eight = 8 << 20;
        const slice = 1 << 20;
        const cases = [
            // Past the capacity: reading stops once the text cannot fit.
            ['duzy.fzr', Buffer.alloc(eight, 'a'), 'Text exceeds memo capacity.'],
            // Data after a NUL: reading stops at the first of it.
            ['obraz.fzr', Buffer.concat([Buffer.from('U2 1 1\r\n\0'), Buffer.alloc(eight, 'x')]),
                'Cannot open file "obraz.fzr". It holds binary data, not command lines.'],
        ];
        for (const [name, buffer, message] of cases) {
            await page.setInputFiles('#openFile', { name, mimeType: 'text/plain', buffer });
            await answerBox('ErrorBox', 'Fazorys', message, { key: 'Enter' });
            const sizes = await reads();
            assert.ok(sizes.length > 0, name);
            assert.ok(Math.max(...sizes) <= slice, `${name}: a read of ${Math.max(...sizes)} bytes`);
            assert.ok(sizes.reduce((a, b) => a + b) <= 2 * slice, `${name}: ${sizes} bytes read of ${buffer.length}`);
        }
        assert.equal(await log(), 'U1 3 4\n');

        // A log longer than a slice opens whole, its text read across the slices.
        await page.evaluate(() => window.fazorys.setLogCapacity(64 << 20));
        const line = 'U1 1 1\r\nk U1\r\n';
        const long = Buffer.from(line.repeat(Math.ceil(2.5 * slice / line.length)) + 'U2 3 4\r\n');
        await page.setInputFiles('#openFile', { name: 'dlugi.fzr', mimeType: 'text/plain', buffer: long });
        await answerBox('ConfirmBox', 'Confirm', 'Jesteś pewny?', { button: 'yes' });
        await page.waitForFunction(() => document.getElementById('Memo2').value.includes('U2='));
        const lines = await page.evaluate(() => JSON.parse(window.fazorys.stateJson()).log);
        assert.equal(lines.length, long.toString().split('\r\n').length - 1);
        assert.equal(lines.at(-1), 'U2 3 4');
        assert.ok((await reads()).length >= 3);
        assert.deepEqual(page.errors, []);
    });
});

describe('panels and extras', () => {
    test('the waveforms are a snapshot in a movable panel, 942 x 822 at the start on a screen that holds it', async () => {
        await type('U1 1 90 b');
        // The window's designed size and place need a screen of 1024 px.
        const viewport = page.viewportSize();
        await page.setViewportSize({ width: 1920, height: 1080 });
        await page.click('#BitBtn4');
        const form = page.locator('#Form3');
        await form.waitFor({ state: 'visible' });
        const size = await page.evaluate(() => [document.getElementById('ws').width, document.getElementById('ws').height]);
        assert.deepEqual(size, [942, 822]);
        assert.deepEqual(await form.boundingBox(), { x: 748, y: 182, width: 944, height: 842 });
        const picture = () => page.evaluate(() => {
            const c = document.getElementById('ws');
            return c.getContext('2d').getImageData(0, 0, c.width, c.height).data.join();
        });
        const first = await picture();
        const api = await page.evaluate(() => window.fazorys.waveformPixels(942, 822).data.join());
        assert.equal(first, api, 'the panel shows the core pixels');
        await type('I1 2 -90 b');
        assert.equal(await picture(), first, 'a command leaves the snapshot');
        await page.click('#BitBtn4');
        assert.notEqual(await picture(), first);
        const box = await form.boundingBox();
        await page.mouse.move(box.x + 100, box.y + 8);
        await page.mouse.down();
        await page.mouse.move(box.x + 60, box.y + 40);
        await page.mouse.up();
        const moved = await form.boundingBox();
        assert.deepEqual([moved.x - box.x, moved.y - box.y], [-40, 32]);
        await page.setViewportSize(viewport);
    });

    test('"Instrukcja" shows the 32 lines over the diagram and hides them; edits stay', async () => {
        await type('U1 3 4');
        const picture = await pixels();
        const memo = page.locator('#Frame2 textarea');
        await page.click('#BitBtn3');
        assert.equal(await page.isVisible('#Frame2'), true);
        const text = await memo.inputValue();
        assert.equal(text.split('\n').length, 32);
        assert.equal(text.split('\n')[10], 'U - wprowadzanie nowego napięcia:');
        await memo.fill(text + '\nmoje');
        await page.click('#BitBtn3');
        assert.equal(await page.isVisible('#Frame2'), false);
        await page.click('#BitBtn3');
        assert.ok((await memo.inputValue()).endsWith('\nmoje'));
        await page.click('#BitBtn3');
        assert.equal(await pixels(), picture, 'two presses leave the diagram as it was');
    });

    test('the context menu: labels, fit, export and copy', async () => {
        await type('U1 300 400');
        await type('I1 0,01 0,02');
        const plain = await pixels();
        await page.click('#w', { button: 'right' });
        await page.click('#labelsAction');
        assert.notEqual(await pixels(), plain, 'names drawn');
        await page.click('#w', { button: 'right' });
        await page.click('#fitAction');
        // The smallest scales of the table at which both arrows fit.
        assert.equal(await page.inputValue('#skalau'), '50');
        assert.equal(await page.inputValue('#skalai'), '0,005');
        await page.click('#w', { button: 'right' });
        const [download] = await Promise.all([page.waitForEvent('download'), page.click('#exportAction')]);
        assert.equal(download.suggestedFilename(), 'wykres.png');
        const png = await readFile(await download.path());
        assert.equal(png.subarray(1, 4).toString(), 'PNG');
        await shared.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: shared.server.url });
        await page.click('#w', { button: 'right' });
        await page.click('#copyAction');
        const copied = await page.evaluate(async () => {
            for (let i = 0; i < 50; i++) {
                try {
                    const items = await navigator.clipboard.read();
                    if (items.length && items[0].types.includes('image/png'))
                        return true;
                } catch { /* not yet */ }
                await new Promise(r => setTimeout(r, 50));
            }
            return !document.getElementById('MessageBox').open ? false : 'message';
        });
        assert.ok(copied === true || copied === 'message', 'copied, or told why not');
    });

    test('the canvas holds the core pixels one to one and a resize repaints', async () => {
        const size = await page.evaluate(() => {
            const w = document.getElementById('w');
            const rect = w.getBoundingClientRect();
            return [w.width, w.height, Math.round(rect.width * devicePixelRatio), Math.round(rect.height * devicePixelRatio)];
        });
        assert.deepEqual(size.slice(0, 2), size.slice(2));
        await page.setViewportSize({ width: 1000, height: 760 });
        await page.waitForFunction(() => document.getElementById('w').width < 1000);
        const resized = await page.evaluate(() => [document.getElementById('w').width, window.fazorys.diagramPixels().width]);
        assert.equal(resized[0], resized[1]);
    });

    test('the modules load in any order: the waveforms first, the rest backwards, then the start', async () => {
        const rest = (await readdir(root + 'web/page'))
            .filter(n => n.endsWith('.js') && n !== 'main.js' && n !== 'waveforms.js');
        const order = ['waveforms.js', ...rest.sort().reverse(), 'main.js'];
        const index = await (await fetch(shared.server.url + 'index.html')).text();
        const html = index.replace(/<script type="module" src="main.js"[^>]*><\/script>/,
            `<script type="module">${order.map(n => `import './${n}';`).join(' ')}</script>`);
        assert.notEqual(html, index);
        const reordered = await shared.context.newPage();
        try {
            const failed = new Promise(resolve => reordered.once('pageerror', e => resolve(String(e))));
            await reordered.route('**/reordered.html', route => route.fulfill({ contentType: 'text/html', body: html }));
            await reordered.goto(shared.server.url + 'reordered.html');
            const ready = reordered.evaluate(() => window.fazorysReady.then(() => 'ready'));
            assert.equal(await Promise.race([ready, failed]), 'ready');
            await reordered.fill('#komenda', 'U1 3 4');
            await reordered.press('#komenda', 'Enter');
            assert.deepEqual(await reordered.evaluate(() => window.fazorys.listing()),
                ['U1=', '(3,00,4,00)', '5,00* e^j 53,13']);
            // The menus list their items as the page loaded the usual way does.
            const items = async canvas => {
                await reordered.click(canvas, { button: 'right' });
                const ids = await reordered.locator('#menu button').evaluateAll(buttons => buttons.map(b => b.id));
                await reordered.keyboard.press('Escape');
                return ids;
            };
            assert.deepEqual(await items('#w'), ['labelsAction', 'labelValuesAction', 'exportAction', 'exportSvgAction',
                'exportPdfAction', 'exportAnimationAction', 'copyAction', 'fitAction', 'angleAction', 'clearAnglesAction', 'valuesPeakAction',
                'valuesRmsAction', 'calculationsAction', 'threePhaseAction', 'linkAction',
                'animationAction', 'animationTurn2Action', 'animationTurn4Action', 'animationTurn8Action',
                'animationTurn16Action', 'languagePlAction', 'languageEnAction']);
            await reordered.click('#BitBtn4');
            assert.deepEqual(await items('#ws'), ['waveExportAction', 'waveExportSvgAction', 'waveExportPdfAction',
                'waveCopyAction', 'waveAnimationAction', 'waveAnimationTurn2Action', 'waveAnimationTurn4Action',
                'waveAnimationTurn8Action', 'waveAnimationTurn16Action']);
        } finally {
            await reordered.close();
        }
    });
});

// The core draws the picture again only for a new table or new settings, and
// the page puts it on the canvas only then or when the canvas was cleared.
describe('the picture on the canvas', () => {
    // The canvas's pixels as shown once the page is back in its event loop.
    const shown = async () => (await settle(), pixels());

    test('follows each change of the phasors, the undo, the settings and the size, and no more', async () => {
        await page.evaluate(() => window.fazorys.setDiagramSize(400, 300));
        await page.evaluate(() => window.fazorys.setSettings({ grid: false, axes: false }));
        await type('U1 3 4');
        const first = await shown();
        await page.evaluate(() => window.fazorys.setSettings({ grid: false, axes: false }));
        assert.equal(await shown(), first, 'a repaint with nothing new');
        await type('I1 1 1');
        const second = await shown();
        assert.notEqual(second, first, 'a phasor added');
        await page.press('#komenda', 'Control+z');
        assert.equal(await shown(), first, 'the undo');
        await page.evaluate(() => window.fazorys.setSettings({ axes: true }));
        const axes = await shown();
        assert.notEqual(axes, first, 'the axes on');
        await page.evaluate(() => window.fazorys.setSettings({ axes: false }));
        assert.equal(await shown(), first, 'the axes off');
        await page.evaluate(() => window.fazorys.setDiagramSize(300, 200));
        assert.match(await shown(), /^300x200:/);
        await page.evaluate(() => window.fazorys.setDiagramSize(400, 300));
        assert.equal(await shown(), first, 'the size back');
    });
});
