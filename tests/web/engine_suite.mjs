// The page's main paths in one browser engine, and its pixels against
// Chromium's: firefox.test.mjs and webkit.test.mjs run it for their engine.
// Chromium is the reference: the core draws every pixel but the names, so
// outside the names' boxes each engine's canvas must equal Chromium's byte
// for byte, at pixel ratios 1 and 2, and the listing must be the same.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import { launchEngine } from './engines.mjs';
import { maskLabels } from './label_mask.mjs';
import { servePage } from './support.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';

const example = name => readFile(root + 'examples/' + name);

// The logs compared across engines, each with the panel's settings and a
// fixed size of the diagram in CSS pixels.
const pixelCases = [
    { name: 'a series RL circuit, fitted, with grid and axes', log: 'szeregowy_rl.fzr', fit: true,
        settings: { grid: true, axes: true } },
    { name: 'a three-phase set with names and values', log: 'trojfazowy.fzr', fit: true,
        settings: { labels: true, labelValues: true, axes: true } },
    { name: 'phasors at the default scales, grid step 17', log: 'wektory.fzr',
        settings: { grid: true, gridStepText: '17' } },
    { name: 'the series RL circuit at an instant with an angle marker', log: 'szeregowy_rl.fzr', fit: true,
        settings: { labels: true }, angles: [['U', 'I']], phase: 135 },
];

// What the page shows for a case: the diagram's pixels (base64), the names'
// boxes and the listing.
async function drawCase(tab, c, bytes) {
    return tab.run(async (c, bytes) => {
        const f = window.fazorys;
        f.setAnswerer(() => 'yes');
        f.setSeparator('.');
        f.setDiagramSize(420, 300);
        const opened = await f.openLog(new Uint8Array(bytes), 'yes');
        if (opened.error)
            throw new Error(opened.error);
        f.setSettings(c.settings);
        if (c.fit)
            f.fit();
        if (c.angles)
            f.setAngles(c.angles);
        if (c.phase !== undefined)
            f.setPhase(c.phase);
        const p = f.diagramPixels();
        let text = '';
        for (let i = 0; i < p.data.length; i += 0x8000)
            text += String.fromCharCode.apply(null, p.data.subarray(i, i + 0x8000));
        return {
            width: p.width, height: p.height, data: btoa(text), labels: f.diagramLabels(), listing: f.listing(),
            ratio: window.devicePixelRatio,
        };
    }, c, [...bytes]);
}

// The first row and column where two masked pictures differ, or null.
function firstDifference(a, b, width) {
    for (let i = 0; i < a.length; i++) {
        if (a[i] !== b[i])
            return { x: (i >> 2) % width, y: Math.floor((i >> 2) / width), engine: a[i], chromium: b[i] };
    }
    return null;
}

// Asks the page `fn` every 20 ms until it gives something true, and gives
// that; fails after 10 s with `what`.
async function waitFor(tab, fn, what) {
    for (let i = 0; i < 500; i++) {
        const value = await tab.run(fn);
        if (value)
            return value;
        await new Promise(r => setTimeout(r, 20));
    }
    throw new Error(`waited 10 s for ${what}`);
}

export function engineSuite(engineName) {
    describe(`the page in ${engineName}`, () => {
        let server;
        const engines = {};
        // Each engine at each ratio, started once when first asked for.
        const engine = (name, ratio) => (engines[`${name}@${ratio}`] ??= launchEngine(name, { ratio }));
        // A tab in Polish (the page's words, as the desktop's under the C
        // locale) with the comma as the separator, as Polish gives it,
        // whatever language the engine's machine has.
        const tab = async (ratio = 1) => {
            const page = await (await engine(engineName, ratio)).newTab(server.url + '?lang=pl');
            await page.run(() => {
                window.fazorys.setSeparator(',');
                document.getElementById('komenda').focus();
            });
            return page;
        };

        before(async () => {
            server = await servePage(buildFolder);
        });
        after(async () => {
            for (const started of Object.values(engines)) {
                try {
                    await (await started).close();
                } catch {
                    // an engine that did not start has failed its tests already
                }
            }
            await server.stop();
        });

        test('starts, with the pictures at the screen\'s pixel ratio', async () => {
            for (const ratio of [1, 2]) {
                const page = await tab(ratio);
                const shown = await page.run(() => {
                    const w = document.getElementById('w');
                    const rect = w.getBoundingClientRect();
                    return {
                        ratio: window.devicePixelRatio, width: w.width, height: w.height,
                        cssWidth: Math.round(rect.width), cssHeight: Math.round(rect.height),
                        listing: window.fazorys.listing(), focused: document.activeElement.id,
                        // A long press on the diagram opens the program's menu and selects nothing.
                        selects: getComputedStyle(w).getPropertyValue('user-select') ||
                            getComputedStyle(w).getPropertyValue('-webkit-user-select'),
                    };
                });
                assert.equal(shown.ratio, ratio, 'the engine runs at the ratio asked for');
                assert.ok(shown.cssWidth > 300 && shown.cssHeight > 300, JSON.stringify(shown));
                assert.equal(shown.width, Math.round(shown.cssWidth * ratio));
                assert.equal(shown.height, Math.round(shown.cssHeight * ratio));
                assert.deepEqual(shown.listing, []);
                assert.equal(shown.focused, 'komenda');
                assert.equal(shown.selects, 'none');
                await page.close();
            }
        });

        test('typed lines run; undo and redo by keyboard', async () => {
            const page = await tab();
            await page.type('#komenda', 'U1 3 4');
            await page.press('#komenda', 'Enter');
            await page.type('#komenda', 'I1 1 -90 b');
            await page.press('#komenda', 'Enter');
            const listing = () => page.run(() => window.fazorys.listing());
            const typed = ['U1=', '(3,00,4,00)', '5,00* e^j 53,13', 'I1=', '(0,00,-1,00)', '1,00* e^j -90,00'];
            assert.deepEqual(await listing(), typed);
            assert.equal(await page.run(() => document.getElementById('Memo1').value), 'U1 3 4\nI1 1 -90 b\n');
            await page.press('#komenda', 'Control+z');
            assert.deepEqual(await listing(), typed.slice(0, 3));
            await page.press('#komenda', 'Control+y');
            assert.deepEqual(await listing(), typed);
            await page.close();
        });

        test('a log opened through the file picker replays', async () => {
            const page = await tab();
            const bytes = await example('szeregowy_rl.fzr');
            await page.run(bytes => {
                const input = document.getElementById('openFile');
                const files = new DataTransfer();
                files.items.add(new File([new Uint8Array(bytes)], 'szeregowy_rl.fzr'));
                input.files = files.files;
                input.dispatchEvent(new Event('change'));
            }, [...bytes]);
            // The open asks "Jesteś pewny?" first, as the command C does.
            await waitFor(page, () => document.getElementById('ConfirmBox').open, 'the question');
            await page.press('#ConfirmBox button[value="yes"]', 'Enter');
            await waitFor(page, () => document.getElementById('ErrorBox').open, 'the error box');
            const shown = await page.run(() => ({ log: JSON.parse(window.fazorys.stateJson()).log }));
            assert.deepEqual(shown.log, bytes.toString('latin1').split('\r\n').slice(0, -1));
            // Polish gives a comma, so the example's first point stops the replay with the error box.
            const box = await page.run(() => ({
                open: document.getElementById('ErrorBox').open,
                text: document.querySelector('#ErrorBox .text').textContent,
            }));
            assert.deepEqual(box, { open: true, text: "'1.6' is not a valid floating point value." });
            await page.press('#ErrorBox button', 'Enter');
            assert.equal(await page.run(() => document.getElementById('ErrorBox').open), false);
            await page.close();
        });

        test("the scales' up-downs step the scales and repaint", async () => {
            const page = await tab();
            await page.type('#komenda', 'U1 3 4');
            await page.press('#komenda', 'Enter');
            // The picture's checksum with the scale boxes' texts.
            const shown = () => page.run(() => {
                const p = window.fazorys.diagramPixels();
                let h = 0;
                for (let i = 0; i < p.data.length; i += 4)
                    h = (Math.imul(h, 31) + (p.data[i] << 16 | p.data[i + 1] << 8 | p.data[i + 2])) | 0;
                return [document.getElementById('skalau').value, document.getElementById('skalai').value, h];
            });
            const before = await shown();
            await page.click('#UpDown1 .up');
            const up = await shown();
            await page.click('#UpDown2 .down');
            const down = await shown();
            assert.deepEqual(before.slice(0, 2), ['1', '1']);
            assert.notEqual(up[0], '1', 'the voltage scale stepped');
            assert.notEqual(up[2], before[2], 'the diagram was drawn at the new scale');
            assert.notEqual(down[1], '1', 'the current scale stepped');
            assert.equal(down[0], up[0]);
            await page.close();
        });

        test("the diagram's menu by keyboard: Shift+F10, the arrows, Enter", async () => {
            const page = await tab();
            await page.type('#komenda', 'U1 3 4');
            await page.press('#komenda', 'Enter');
            await page.press('#w', 'Shift+F10');
            const opened = await page.run(() => ({
                hidden: document.getElementById('menu').hidden, focused: document.activeElement.textContent,
            }));
            assert.deepEqual(opened, { hidden: false, focused: 'Etykiety' });
            await page.press('#menu', 'End');
            assert.equal(await page.run(() => document.activeElement === document.getElementById('menu').lastElementChild), true);
            await page.press('#menu', 'Home');
            await page.run(() => document.activeElement.focus());
            const menuItem = await page.run(() => document.activeElement.id);
            await page.press(`#${menuItem}`, 'Enter');
            const chosen = await page.run(() => ({
                hidden: document.getElementById('menu').hidden,
                labels: window.fazorys.diagramLabels().map(l => l.text),
            }));
            assert.deepEqual(chosen, { hidden: true, labels: ['U1'] });
            await page.close();
        });

        test("the waveforms' panel opens, draws and closes", async () => {
            const page = await tab();
            await page.type('#komenda', 'U1 3 4');
            await page.press('#komenda', 'Enter');
            await page.click('#BitBtn4');
            const shown = await page.run(() => new Promise(resolve => setTimeout(() => {
                const ws = document.getElementById('ws');
                const data = ws.getContext('2d').getImageData(0, 0, ws.width, ws.height).data;
                let blue = 0;
                for (let i = 0; i < data.length; i += 4)
                    blue += data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 255;
                const rect = document.getElementById('Form3').getBoundingClientRect();
                resolve({ hidden: document.getElementById('Form3').hidden, width: ws.width, blue, right: rect.right, innerWidth });
            }, 100)));
            assert.equal(shown.hidden, false);
            assert.ok(shown.width > 100 && shown.blue > 100, JSON.stringify(shown));
            await page.click('#Form3 .close');
            assert.equal(await page.run(() => document.getElementById('Form3').hidden), true);
            await page.close();
        });

        test("a link's round trip brings back the log and the settings", async () => {
            const page = await tab();
            for (const line of ['U1 230 0 b', 'I1 10 -37 b']) {
                await page.type('#komenda', line);
                await page.press('#komenda', 'Enter');
            }
            await page.run(() => window.fazorys.setSettings({ grid: true, scaleU: '50', scaleI: '2' }));
            const state = () => page.run(() => [
                window.fazorys.stateJson(), document.getElementById('skalau').value,
                document.getElementById('skalai').value, document.getElementById('CheckSiatka').checked,
            ]);
            const made = [await page.run(() => window.fazorys.makeLink()), await state()];
            assert.deepEqual(made[1].slice(1), ['50', '2', true]);
            assert.ok(made[0].url, JSON.stringify(made[0]));
            await page.goto(server.url + 'index.html?again');
            assert.deepEqual(await page.run(() => window.fazorys.listing()), []);
            await page.goto(made[0].url);
            await page.run(() => window.fazorys.setSeparator(','));
            assert.deepEqual(await state(), made[1]);
            await page.close();
        });

        test('"Eksportuj obraz…" gives a PNG of the diagram as shown', async () => {
            const page = await tab(2);
            await page.type('#komenda', 'U1 3 4');
            await page.press('#komenda', 'Enter');
            // The download is taken from the link the page clicks, not saved.
            await page.run(() => {
                const blobs = new Map();
                const make = URL.createObjectURL;
                URL.createObjectURL = blob => {
                    const url = make(blob);
                    blobs.set(url, blob);
                    return url;
                };
                window.downloaded = [];
                HTMLAnchorElement.prototype.click = function () {
                    if (this.download)
                        window.downloaded.push({ name: this.download, blob: blobs.get(this.href) });
                };
            });
            await page.press('#w', 'Shift+F10');
            await page.run(() => document.getElementById('exportAction').focus());
            await page.press('#exportAction', 'Enter');
            const file = await page.run(() => new Promise(resolve => {
                const look = async () => {
                    if (!window.downloaded.length)
                        return setTimeout(look, 20);
                    const { name, blob } = window.downloaded[0];
                    const bytes = new Uint8Array(await blob.arrayBuffer());
                    let text = '';
                    for (let i = 0; i < bytes.length; i += 0x8000)
                        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
                    const p = window.fazorys.diagramPixels();
                    let shown = '';
                    for (let i = 0; i < p.data.length; i += 0x8000)
                        shown += String.fromCharCode.apply(null, p.data.subarray(i, i + 0x8000));
                    resolve({ name, png: btoa(text), width: p.width, height: p.height, shown: btoa(shown) });
                };
                look();
            }));
            assert.equal(file.name, 'wykres.png');
            const png = PNG.sync.read(Buffer.from(file.png, 'base64'));
            assert.deepEqual([png.width, png.height], [file.width, file.height]);
            assert.ok(Buffer.from(png.data).equals(Buffer.from(file.shown, 'base64')), 'the PNG holds the canvas\'s pixels');
            await page.close();
        });

        for (const ratio of [1, 2]) {
            test(`at ratio ${ratio} the canvas equals Chromium's outside the names, and the listing too`, async () => {
                const mine = await tab(ratio);
                const reference = await (await engine('chromium', ratio)).newTab(server.url);
                for (const c of pixelCases) {
                    const bytes = await example(c.log);
                    const a = await drawCase(mine, c, bytes);
                    const b = await drawCase(reference, c, bytes);
                    assert.equal(a.ratio, ratio, `${c.name}: the engine's ratio`);
                    assert.deepEqual(a.listing, b.listing, `${c.name}: the listing`);
                    assert.deepEqual([a.width, a.height], [b.width, b.height], `${c.name}: the canvas's size`);
                    assert.deepEqual(a.labels, b.labels, `${c.name}: the names' boxes`);
                    const masked = p => maskLabels(Buffer.from(p.data, 'base64'), p.width, p.height, p.labels);
                    const difference = firstDifference(masked(a), masked(b), a.width);
                    assert.equal(difference, null, `${c.name}: the first pixel that differs`);
                }
                await mine.close();
                await reference.close();
            });
        }
    });
}
