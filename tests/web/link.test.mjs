// Links that carry a diagram, in headless Chromium: made in one page and
// opened in another, made by the desktop program and opened in the page, made
// in the page and opened by the desktop program, and hostile fragments that
// must change nothing.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';
import { openPage, sharedBrowser } from './support.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';
const binary = process.env.FAZORYS_BINARY || root + 'build/app/fazorys';
const casesFolder = root + 'tests/cli/cases/';
// The page in Polish writes a decimal comma; so does the desktop in this locale.
const desktopEnv = { ...process.env, LC_ALL: 'pl_PL.UTF-8', QT_QPA_PLATFORM: 'offscreen' };

const shared = sharedBrowser(buildFolder);

function fazorys(args, cwd) {
    return new Promise(resolve => {
        execFile(binary, args, { cwd, env: desktopEnv, maxBuffer: 64 << 20 }, (error, stdout, stderr) =>
            resolve({ status: error ? error.code : 0, stdout, stderr }));
    });
}

const state = page => page.evaluate(() => window.fazorys.stateJson());
const panel = page => page.evaluate(() => ({
    skalau: document.getElementById('skalau').value,
    skalai: document.getElementById('skalai').value,
    step: document.getElementById('SpinEdit1').value,
    grid: document.getElementById('CheckSiatka').checked,
    axes: document.getElementById('CheckOs').checked,
}));
const pixels = page => page.evaluate(async () => {
    const p = window.fazorys.diagramPixels();
    const digest = await crypto.subtle.digest('SHA-256', p.data);
    return `${p.width}x${p.height}:` + Array.from(new Uint8Array(digest), b => b.toString(16)).join('');
});

async function type(page, line) {
    await page.fill('#komenda', line);
    await page.press('#komenda', 'Enter');
}

// A page with two phasors, a stepped scale, the grid, labels and a typed grid step.
async function senderPage() {
    const page = await openPage(shared.context, shared.server.url);
    await type(page, 'U1 3 4 k');
    await type(page, 'I1 1 -1');
    await page.click('#UpDown1 .up');
    assert.equal(await page.evaluate(() => window.fazorys.setSettings({ grid: true, gridStepText: '25', labels: true })), null);
    return page;
}

describe('page to page', () => {
    test('"Kopiuj link" gives a link that shows the same picture, listing and state in a fresh page', async () => {
        const sender = await senderPage();
        await shared.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: shared.server.url });
        await sender.click('#w', { button: 'right' });
        await sender.click('#linkAction');
        const copied = await sender.evaluate(async () => {
            for (let i = 0; i < 100; i++) {
                const text = await navigator.clipboard.readText();
                if (text)
                    return text;
                await new Promise(r => setTimeout(r, 20));
            }
            return '';
        });
        const made = await sender.evaluate(() => window.fazorys.makeLink());
        assert.equal(copied, made.url);
        assert.ok(made.url.startsWith(shared.server.url + '#v1='), made.url);
        assert.match(made.url.slice(shared.server.url.length + 4), /^[A-Za-z0-9_-]+$/);

        const receiver = await openPage(shared.context, made.url);
        assert.deepEqual(receiver.errors, []);
        assert.equal(await receiver.locator('#ErrorBox').isVisible(), false);
        assert.equal(await state(receiver), await state(sender));
        assert.deepEqual(await panel(receiver), await panel(sender));
        assert.equal(await receiver.inputValue('#Memo1'), await sender.inputValue('#Memo1'));
        assert.equal(await pixels(receiver), await pixels(sender));
        // The receiver's link is the sender's: the labels and up-downs came along.
        assert.equal((await receiver.evaluate(() => window.fazorys.makeLink())).url, made.url);
        await sender.close();
        await receiver.close();
    });

    test('Ctrl+Shift+C copies the link; a new link in the address opens after the question', async () => {
        const sender = await senderPage();
        await shared.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: shared.server.url });
        await sender.evaluate(() => navigator.clipboard.writeText(''));
        await sender.focus('#komenda');
        await sender.keyboard.press('Control+Shift+KeyC');
        await sender.waitForFunction(async () => (await navigator.clipboard.readText()).includes('#v1='));
        const url = await sender.evaluate(() => navigator.clipboard.readText());

        const receiver = await openPage(shared.context, shared.server.url);
        await type(receiver, 'U9 1 1');
        await receiver.evaluate(link => { location.hash = link.slice(link.indexOf('#')); }, url);
        const box = receiver.locator('#ConfirmBox');
        await box.waitFor({ state: 'visible' });
        await box.locator('button[value="yes"]').click();
        await receiver.waitForFunction(() => document.getElementById('Memo1').value.startsWith('U1 3 4 k'));
        assert.equal(await state(receiver), await state(sender));
        await sender.close();
        await receiver.close();
    });
});

// The case folders the desktop replays with panel settings only.
function desktopCases() {
    const flags = new Set(['--grid', '--axes', '--labels', '--fit']);
    const valued = new Set(['--grid-step', '--scale-u', '--scale-i', '--answer', '--size']);
    const cases = [];
    for (const name of readdirSync(casesFolder).sort()) {
        const folder = casesFolder + name;
        if (!existsSync(folder + '/input.fzr'))
            continue;
        const args = readFileSync(folder + '/args', 'utf8').split('\n').filter(Boolean);
        const settings = [];
        for (let k = 0; k < args.length; k++) {
            if (flags.has(args[k]))
                settings.push(args[k]);
            else if (valued.has(args[k]))
                settings.push(args[k], args[++k]);
        }
        // A refused C leaves a log other than the file's; another size
        // than the page's gives other fits and errors.
        if (settings.includes('no') || settings.includes('--size'))
            continue;
        cases.push({ name, folder, settings });
    }
    return cases;
}

describe('desktop and page', { skip: !existsSync(binary) && 'no desktop binary' }, () => {
    test('a link from "fazorys --link" opens in the page as the desktop opens the file', async () => {
        const cases = desktopCases();
        assert.ok(cases.length > 5);
        for (const c of cases) {
            const made = await fazorys(['input.fzr', '--link', '--page-url', shared.server.url, ...c.settings], c.folder);
            assert.ok(made.stdout.startsWith(shared.server.url + '#v1='), `${c.name}: ${made.stderr}`);
            const expected = await fazorys(['input.fzr', '--json', ...c.settings], c.folder);
            const page = await openPage(shared.context, made.stdout.trim());
            assert.equal(await state(page), expected.stdout, c.name);
            await page.close();
        }
    });

    test('the angle markers and value labels of a link open in the page as the desktop draws them', async () => {
        const folder = mkdtempSync(join(tmpdir(), 'fazorys-link-'));
        try {
            writeFileSync(join(folder, 'input.fzr'), 'U 10 0\r\nI 2 -1\r\nUR 8 -4\r\n');
            const options = ['--angle', 'U,I', '--angle', 'UR,I', '--label-values'];
            const made = await fazorys(['input.fzr', '--link', '--page-url', shared.server.url, ...options], folder);
            const expected = await fazorys(['input.fzr', '--json', ...options], folder);
            assert.equal(JSON.parse(expected.stdout).angles.length, 2);
            const page = await openPage(shared.context, made.stdout.trim());
            assert.equal(await state(page), expected.stdout);
            const labels = await page.evaluate(() => window.fazorys.diagramLabels().map(l => l.text));
            assert.ok(labels.some(text => text.startsWith('U = 10,00')), labels.join(' | '));
            // A link made there again carries the same markers back.
            const again = await page.evaluate(() => window.fazorys.makeLink());
            assert.equal((await fazorys([again.url, '--json'])).stdout, expected.stdout);
            await page.close();
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
    });

    test('a link made in the page opens in the desktop as the page shows it', async () => {
        const sender = await senderPage();
        await type(sender, 'U2 2 0 b');
        await type(sender, 'U2 x');
        await sender.locator('#ErrorBox button').click();
        const made = await sender.evaluate(() => window.fazorys.makeLink());
        const opened = await fazorys([made.url, '--json']);
        assert.equal(opened.status, 1);
        const listing = await sender.evaluate(() => window.fazorys.listing());
        assert.deepEqual(JSON.parse(opened.stdout).listing, listing);
        assert.equal(opened.stdout.replace(/"error": .*/, ''), (await state(sender)).replace(/"error": .*/, ''));
        await sender.close();
    });
});

describe('markers without their phasors', () => {
    test('a link\'s marker naming a phasor its log lacks is left out and the status line says so', async () => {
        const link = angles => shared.server.url + '#v1=' + Buffer.from(deflateRawSync(JSON.stringify({
            log: 'U 10 0\r\nIx 1 -1\r\nk Ix\r\nI 1 -1\r\n', scaleU: '1', scaleI: '1', upDownU: 0, upDownI: 0,
            gridStep: '40', grid: false, axes: false, labels: false, angles,
        }))).toString('base64url');
        const opened = async url => {
            const page = await openPage(shared.context, url);
            await page.waitForFunction(() => document.getElementById('Memo2').value.includes('I='));
            await page.evaluate(() => new Promise(resolve => setTimeout(resolve, 50)));
            const status = await page.evaluate(() => document.getElementById('StatusText').textContent);
            const seen = { status, picture: await pixels(page), errors: page.errors };
            await page.close();
            return seen;
        };
        const missing = await opened(link([['U', 'X9'], ['U', 'I'], ['Ix', 'U']]));
        const found = await opened(link([['U', 'I']]));
        assert.equal(missing.status, 'Link zaznacza kąt U–X9, ale nie ma wskazu X9; pominięto ten znacznik.\n' +
            'Pominięto też inne znaczniki linku, którym brakuje wskazów (1).');
        assert.equal(found.status, '');
        assert.equal(missing.picture, found.picture, 'the marker that finds its phasors is drawn');
        assert.deepEqual(missing.errors, []);

        // The desktop's command line reads the same link the same way, in English.
        const run = await fazorys([link([['U', 'X9'], ['U', 'I']]), '--listing'], root);
        assert.equal(run.status, 0);
        assert.equal(run.stderr, 'fazorys: The link marks the angle U–X9, but there is no phasor X9; the marker is left out.\n');
    });
});

describe('hostile fragments', () => {
    const fragment = bytes => 'v1=' + Buffer.from(bytes).toString('base64url');
    const json = (fields = {}) => JSON.stringify({
        log: 'U1 3 4\r\n', scaleU: '1', scaleI: '1', upDownU: 0, upDownI: 0, gridStep: '40',
        grid: false, axes: false, labels: false, ...fields,
    });
    const cases = [
        ['not base64url', 'v1=abc+def', 'The link is damaged: its text is not base64url.'],
        ['padded', fragment(deflateRawSync(json())) + '==', 'The link is damaged: its text is not base64url.'],
        ['not deflate', fragment('plain text'), 'The link is damaged: its data does not inflate.'],
        // 70 MB of spaces in a link of some 100 kB: inflating stops at the log's capacity.
        ['past the capacity', fragment(deflateRawSync(Buffer.alloc(70 << 20, 32), { level: 9 })), 'Text exceeds memo capacity.'],
        ['up-down out of range', fragment(deflateRawSync(json({ upDownU: 12 }))), 'The link holds invalid settings: "upDownU" is not a whole number from -9 to 9.'],
        ['grid not a boolean', fragment(deflateRawSync(json({ grid: 'yes' }))), 'The link holds invalid settings: "grid" is not true or false.'],
        ['newer format', 'v2=' + fragment(deflateRawSync(json())).slice(3), 'The link was made by a newer Fazorys (format v2); this one reads v1.'],
    ];

    test('a bad link at load shows the error box and leaves the page as it starts', async () => {
        const fresh = await openPage(shared.context, shared.server.url);
        const start = await state(fresh);
        await fresh.close();
        for (const [name, bad, message] of cases) {
            const page = await openPage(shared.context, shared.server.url + '#' + bad);
            const box = page.locator('#ErrorBox');
            await box.waitFor({ state: 'visible' });
            assert.equal(await box.locator('.text').textContent(), message, name);
            assert.equal(await state(page), start, name);
            await page.close();
        }
    });

    test('a bad link in the address of a page in use changes nothing', async () => {
        const page = await senderPage();
        const before = [await state(page), await panel(page), await pixels(page)];
        for (const [name, bad, message] of cases.filter(([name]) => name !== 'past the capacity')) {
            await page.evaluate(hash => { location.hash = hash; }, bad);
            const box = page.locator('#ErrorBox');
            await box.waitFor({ state: 'visible' });
            assert.equal(await box.locator('.text').textContent(), message, name);
            await box.locator('button').click();
            await box.waitFor({ state: 'hidden' });
            assert.deepEqual([await state(page), await panel(page), await pixels(page)], before, name);
        }
        await page.close();
    });
});
