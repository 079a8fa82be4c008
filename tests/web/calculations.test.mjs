// The AC lesson's quantities in the page: peak or RMS values in the diagram's
// menu (undone, redone and carried by a link), the "Obliczenia" panel (the
// core's text of the marked pairs and the triangles, on show and as files,
// against the command line's --triangles-export), and the three-phase set's
// box.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { PNG } from 'pngjs';
import { maskLabels } from './label_mask.mjs';
import { launchChromium, servePage } from './page_driver.mjs';

const run = promisify(execFile);
const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';
const binary = process.env.FAZORYS_BINARY || root + 'build/app/fazorys';
const axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const pairLog = ['U1 230 0 b', 'I1 10 -36.87 b'];

let server, browser, work;
before(async () => {
    server = await servePage(buildFolder);
    browser = await launchChromium();
    work = await mkdtemp(join(tmpdir(), 'fazorys-calculations-'));
});
after(async () => {
    await browser.close();
    await server.stop();
    await rm(work, { recursive: true, force: true });
});

async function open(options = {}, query = '') {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 }, ...options, locale: 'pl-PL' });
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', e => page.errors.push(String(e)));
    await page.goto(server.url + query);
    await page.evaluate(() => window.fazorysReady);
    return page;
}

async function close(page) {
    assert.deepEqual(page.errors, []);
    await page.context().close();
}

// Lines typed into the command box with the point as separator.
async function type(page, lines) {
    await page.evaluate(() => window.fazorys.setSeparator('.'));
    for (const line of lines) {
        await page.fill('#komenda', line);
        await page.press('#komenda', 'Enter');
        await page.waitForFunction(() => document.getElementById('komenda').value === '');
    }
}

// The diagram's menu: by its button where the narrow layout shows it, else
// by a right click on the diagram.
async function openMenu(page) {
    if (await page.isVisible('#MenuButton'))
        await page.click('#MenuButton');
    else
        await page.click('#w', { button: 'right', position: { x: 20, y: 20 } });
    await page.locator('#menu').waitFor({ state: 'visible' });
}

// An item of the diagram's menu.
async function menuItem(page, id) {
    await openMenu(page);
    await page.locator(`#${id}`).waitFor({ state: 'visible' });
    const checked = await page.getAttribute(`#${id}`, 'aria-checked');
    await page.click(`#${id}`);
    return checked;
}

async function menuChecks(page, ids) {
    await openMenu(page);
    const checks = await Promise.all(ids.map(id => page.getAttribute(`#${id}`, 'aria-checked')));
    await page.keyboard.press('Escape');
    return checks;
}

const values = page => page.evaluate(() => JSON.parse(window.fazorys.stateJson()).values ?? 'peak');

async function axeViolations(page, what) {
    if (!(await page.evaluate(() => typeof window.axe !== 'undefined')))
        await page.addScriptTag({ path: axeSource });
    const result = await page.evaluate(() => window.axe.run(document));
    return result.violations.map(v => `${what}: ${v.id} (${v.impact}) at ${v.nodes.map(n => n.target.join(' ')).join(', ')}`);
}

describe('peak or RMS values', () => {
    test('the menu switches them, the undo takes the switch back and a link carries it', async () => {
        const page = await open();
        try {
            await type(page, pairLog);
            assert.deepEqual(await menuChecks(page, ['valuesPeakAction', 'valuesRmsAction']), ['true', 'false']);
            await menuItem(page, 'valuesRmsAction');
            assert.equal(await values(page), 'rms');
            assert.deepEqual(await menuChecks(page, ['valuesPeakAction', 'valuesRmsAction']), ['false', 'true']);
            await page.focus('#komenda');
            await page.keyboard.press('Control+z');
            assert.equal(await values(page), 'peak', 'one undo step');
            assert.equal(JSON.parse(await page.evaluate(() => window.fazorys.stateJson())).slots[1].name, 'I1',
                'the phasors stay');
            await page.keyboard.press('Control+y');
            assert.equal(await values(page), 'rms');

            const link = await page.evaluate(() => window.fazorys.makeLink());
            assert.ok(link.url, link.error);
            const other = await open();
            try {
                const opened = await other.evaluate(url => {
                    window.fazorys.setSeparator('.');
                    return window.fazorys.openLink(url, 'yes');
                }, link.url);
                assert.ok(!opened.error, opened.error);
                assert.equal(await values(other), 'rms');
                assert.deepEqual(await menuChecks(other, ['valuesPeakAction', 'valuesRmsAction']), ['false', 'true']);
            } finally {
                await close(other);
            }
        } finally {
            await close(page);
        }
    });
});

describe('"Obliczenia"', () => {
    test('shows the marked pair\'s quantities, peak and RMS, and asks for a marker without one', async () => {
        const page = await open();
        try {
            await type(page, pairLog);
            await page.evaluate(() => window.fazorys.setSeparator(','));
            await menuItem(page, 'calculationsAction');
            let shown = await page.evaluate(() => window.fazorys.calculations());
            assert.equal(shown.shown, true);
            assert.equal(shown.empty, true);
            assert.equal(await page.textContent('#calcEmpty'),
                'Zaznacz kąt między napięciem a prądem („Zaznacz kąt…”), aby zobaczyć obliczenia.');
            assert.equal(await page.textContent('#CalcCaption'), 'Obliczenia');

            // The panel follows a marker set while it is open.
            await page.evaluate(() => window.fazorys.setAngles([['U1', 'I1']]));
            shown = await page.evaluate(() => window.fazorys.calculations());
            assert.equal(shown.empty, false);
            assert.deepEqual(shown.pairs, ['U1 – I1']);
            assert.equal(shown.chosen, 0);
            assert.ok(shown.text.includes('Z = 23,00 Ω ∠ 36,87° = 18,40 + j13,80 Ω'), shown.text);
            assert.ok(shown.text.includes('P = 920,00 W   Q = 690,00 var   S = 1150,00 VA'), shown.text);

            await menuItem(page, 'valuesRmsAction');
            shown = await page.evaluate(() => window.fazorys.calculations());
            assert.ok(shown.text.includes('P = 1840,00 W'), shown.text);
            assert.ok(shown.text.includes('Z = 23,00 Ω'), 'the impedance does not change');

            // A narrower panel draws the triangles again at its new size.
            const width = () => page.evaluate(() => parseInt(document.getElementById('calcTriangles').style.width, 10));
            const wide = await width();
            await page.evaluate(() => (document.getElementById('CalcForm').style.width = '500px'));
            await page.waitForFunction(w => parseInt(document.getElementById('calcTriangles').style.width, 10) < w, wide);
            assert.equal(await page.evaluate(() => window.fazorys.trianglesPicture().width), await width());

            // A second pair offers its own triangles.
            await type(page, ['U2 100 0 b']);
            await page.evaluate(() => window.fazorys.setAngles([['U1', 'I1'], ['I1', 'U2']]));
            shown = await page.evaluate(() => window.fazorys.calculations());
            assert.equal(shown.pairs.length, 2);
            await page.selectOption('#calcPair', '1');
            assert.equal((await page.evaluate(() => window.fazorys.calculations())).chosen, 1);
        } finally {
            await close(page);
        }
    });

    test('its triangles are the command line\'s --triangles-export outside the names, at ratios 1 and 2', async () => {
        const logFile = join(work, 'pair.fzr');
        await writeFile(logFile, pairLog.join('\n') + '\n');
        for (const ratio of [1, 2]) {
            const page = await open();
            try {
                await page.evaluate(r => window.fazorys.setPixelRatio(r), ratio);
                await type(page, pairLog);
                await page.evaluate(() => window.fazorys.setAngles([['U1', 'I1']]));
                await menuItem(page, 'calculationsAction');
                const size = await page.evaluate(() => {
                    const c = document.getElementById('calcTriangles');
                    return { width: parseInt(c.style.width, 10), height: parseInt(c.style.height, 10) };
                });
                assert.ok(size.width > 100 && size.height > 100, JSON.stringify(size));
                const picture = await page.evaluate(() => {
                    const p = window.fazorys.trianglesPicture();
                    return { ...p, data: Array.from(p.data) };
                });
                assert.deepEqual([picture.width, picture.height], [size.width * ratio, size.height * ratio]);
                assert.ok(picture.labels.length > 0, 'the names are the page\'s to paint');
                const out = join(work, `t${ratio}.png`);
                await run(binary, [logFile, '--angle', 'U1,I1', '--triangles-export', out,
                    '--triangles-size', `${size.width}x${size.height}`, '--pixel-ratio', String(ratio)],
                { env: { ...process.env, LC_ALL: 'C.UTF-8', QT_QPA_PLATFORM: 'offscreen' } });
                const png = PNG.sync.read(await readFile(out));
                assert.deepEqual([png.width, png.height], [picture.width, picture.height]);
                const mine = maskLabels(Buffer.from(picture.data), picture.width, picture.height, picture.labels);
                const theirs = maskLabels(png.data, png.width, png.height, picture.labels);
                let differing = 0;
                for (let i = 0; i < mine.length; i += 4) {
                    if (mine[i] !== theirs[i] || mine[i + 1] !== theirs[i + 1] || mine[i + 2] !== theirs[i + 2])
                        differing++;
                }
                assert.equal(differing, 0, `ratio ${ratio}: pixels differ outside the names`);
            } finally {
                await close(page);
            }
        }
    });

    test('its menu downloads the triangles: the PNG as shown, the SVG and PDF the command line\'s', async () => {
        const logFile = join(work, 'pair.fzr');
        await writeFile(logFile, pairLog.join('\n') + '\n');
        const page = await open();
        try {
            await page.evaluate(() => window.fazorys.setPixelRatio(2));
            await type(page, pairLog);
            await page.evaluate(() => window.fazorys.setAngles([['U1', 'I1']]));
            await menuItem(page, 'calculationsAction');
            const size = await page.evaluate(() => {
                const c = document.getElementById('calcTriangles');
                return { width: parseInt(c.style.width, 10), height: parseInt(c.style.height, 10),
                    pixelWidth: c.width, pixelHeight: c.height };
            });
            assert.deepEqual([size.pixelWidth, size.pixelHeight], [size.width * 2, size.height * 2]);

            // The keyboard opens the menu on the focused picture, and Escape gives the focus back.
            await page.focus('#calcTriangles');
            await page.keyboard.press('Shift+F10');
            const menu = await page.evaluate(() => ({ items: [...document.querySelectorAll('#menu button')].map(b => b.id),
                focused: document.activeElement.id }));
            assert.deepEqual(menu, { items: ['trianglesExportAction', 'trianglesExportSvgAction', 'trianglesExportPdfAction'],
                focused: 'trianglesExportAction' });
            await page.keyboard.press('Escape');
            assert.equal(await page.evaluate(() => document.activeElement.id), 'calcTriangles');
            assert.equal(await page.evaluate(() => window.fazorys.calculations().shown), true, 'the panel stays open');

            const download = async item => {
                await page.click('#calcTriangles', { button: 'right' });
                const [file] = await Promise.all([page.waitForEvent('download'), page.click(`#${item}`)]);
                return { name: file.suggestedFilename(), bytes: await readFile(await file.path()) };
            };
            const png = await download('trianglesExportAction');
            const svg = await download('trianglesExportSvgAction');
            const pdf = await download('trianglesExportPdfAction');
            await run(binary, [logFile, '--angle', 'U1,I1', '--triangles-size', `${size.width}x${size.height}`,
                '--triangles-export', join(work, 't.svg'), '--triangles-export', join(work, 't.pdf')],
            { env: { ...process.env, LC_ALL: 'C.UTF-8', QT_QPA_PLATFORM: 'offscreen' } });

            assert.deepEqual([png.name, svg.name, pdf.name], ['trojkaty.png', 'trojkaty.svg', 'trojkaty.pdf']);
            const image = PNG.sync.read(png.bytes);
            assert.deepEqual([image.width, image.height], [size.pixelWidth, size.pixelHeight]);
            assert.equal(svg.bytes.toString(), (await readFile(join(work, 't.svg'))).toString());
            assert.equal(pdf.bytes.subarray(0, 4).toString(), '%PDF');
            assert.ok(pdf.bytes.equals(await readFile(join(work, 't.pdf'))), 'the PDF differs from the command line\'s');
        } finally {
            await close(page);
        }
    });

    const screens = [
        { name: 'a phone, 390 x 844 by touch', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
        { name: 'a laptop, 1366 x 657', viewport: { width: 1366, height: 657 } },
        { name: 'a laptop, 1366 x 768', viewport: { width: 1366, height: 768 } },
    ];
    for (const screen of screens) {
        test(`opens inside the viewport on ${screen.name} and Escape closes it`, async () => {
            const { name, ...options } = screen;
            const page = await open(options);
            try {
                await page.evaluate(() => window.fazorys.setAnswerer(null));
                await openMenu(page);
                await page.click('#calculationsAction');
                const box = await page.evaluate(() => {
                    const r = document.getElementById('CalcForm').getBoundingClientRect();
                    const close = document.querySelector('#CalcForm .close').getBoundingClientRect();
                    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, innerWidth, innerHeight,
                        closeWidth: close.width, closeHeight: close.height };
                });
                assert.ok(box.left >= 0 && box.top >= 0 && box.right <= box.innerWidth && box.bottom <= box.innerHeight,
                    JSON.stringify(box));
                if (options.hasTouch)
                    assert.ok(box.closeWidth >= 44 && box.closeHeight >= 44, 'a finger\'s close button');
                await page.keyboard.press('Escape');
                assert.equal(await page.evaluate(() => window.fazorys.calculations().shown), false);
            } finally {
                await close(page);
            }
        });
    }
});

describe('"Układ trójfazowy…"', () => {
    test('OK types the set\'s lines as one step of the undo; Cancel changes nothing', async () => {
        const page = await open();
        try {
            await type(page, ['U1 1 0 b']);
            const before = await page.evaluate(() => window.fazorys.stateJson());
            await openMenu(page);
            await page.click('#threePhaseAction');
            await page.locator('#ThreePhaseBox').waitFor({ state: 'visible' });
            assert.equal(await page.inputValue('#phaseVoltage'), '230');
            assert.equal(await page.inputValue('#loadFactor'), '0.8', 'numbers with the separator in force');
            await page.click('#ThreePhaseBox button[value="cancel"]');
            assert.equal(await page.evaluate(() => window.fazorys.stateJson()), before);

            await page.evaluate(() => window.fazorys.setAnswerer((id) => {
                if (id !== 'ThreePhaseBox')
                    return 'OK';
                document.getElementById('phaseLines').checked = true;
                return 'ok';
            }));
            await openMenu(page);
            await page.click('#threePhaseAction');
            await page.waitForFunction(() => JSON.parse(window.fazorys.stateJson()).slots.some(s => s.name === 'UCA'));
            const state = JSON.parse(await page.evaluate(() => window.fazorys.stateJson()));
            const slot = name => state.slots.find(s => s.active && s.name === name);
            assert.equal(slot('UB').angle, -120);
            assert.equal(slot('UAB').angle, 30);
            assert.ok(Math.abs(slot('UAB').magnitude - 398.37) < 0.005, String(slot('UAB').magnitude));
            assert.deepEqual([slot('UAB').originX, slot('UAB').originY], [slot('UB').re, slot('UB').im],
                'UAB starts at the tip of UB');
            assert.ok((await page.inputValue('#Memo1')).includes('t UAB UB'), 'the lines are in the log');
            await page.focus('#komenda');
            await page.keyboard.press('Control+z');
            assert.equal(await page.evaluate(() => window.fazorys.stateJson()), before, 'one Ctrl+Z undoes them all');
        } finally {
            await close(page);
        }
    });

    test('a field that is no number gives the error box and changes nothing', async () => {
        const page = await open();
        try {
            const before = await page.evaluate(() => window.fazorys.stateJson());
            await page.evaluate(() => window.fazorys.setAnswerer((id) => {
                window.__boxes = [...(window.__boxes ?? []), id];
                if (id === 'ThreePhaseBox')
                    document.getElementById('phaseVoltage').value = 'abc';
                return id === 'ThreePhaseBox' ? 'ok' : 'OK';
            }));
            await openMenu(page);
            await page.click('#threePhaseAction');
            await page.waitForFunction(() => (window.__boxes ?? []).includes('ErrorBox'));
            assert.deepEqual(await page.evaluate(() => window.__boxes), ['ThreePhaseBox', 'ErrorBox']);
            assert.equal(await page.evaluate(() => window.fazorys.stateJson()), before);
        } finally {
            await close(page);
        }
    });
});

test('in English the new texts are English', async () => {
    const page = await open({}, '?lang=en');
    try {
        await openMenu(page);
        const items = await page.evaluate(() => ['valuesPeakAction', 'valuesRmsAction', 'calculationsAction',
            'threePhaseAction'].map(id => document.getElementById(id).textContent));
        assert.deepEqual(items, ['Values: peak', 'Values: RMS', 'Calculations', 'Three-phase set…']);
        await page.click('#calculationsAction');
        assert.equal(await page.textContent('#CalcCaption'), 'Calculations');
        assert.equal(await page.textContent('#calcEmpty'),
            'Mark an angle between a voltage and a current (“Mark an angle…”) to see the calculations.');
        await page.keyboard.press('Escape');
        await openMenu(page);
        await page.click('#threePhaseAction');
        const labels = await page.evaluate(() => [...document.querySelectorAll('#ThreePhaseBox label')]
            .map(l => l.textContent.trim()));
        assert.deepEqual(labels, ['Phase voltage [V]:', 'First phase\'s angle [°]:', 'Phase sequence: A-B-CA-C-B',
            'Line voltages', 'Balanced load', 'Current [A]:', 'cos φ:  ind.cap.']);
        await page.keyboard.press('Escape');
    } finally {
        await close(page);
    }
});

test('axe-core finds nothing with the panel or the three-phase box open', async () => {
    const page = await open();
    try {
        await type(page, pairLog);
        await page.evaluate(() => window.fazorys.setAngles([['U1', 'I1']]));
        await openMenu(page);
        await page.click('#calculationsAction');
        const found = await axeViolations(page, 'panel');
        await openMenu(page);
        await page.click('#threePhaseAction');
        await page.locator('#ThreePhaseBox').waitFor({ state: 'visible' });
        found.push(...await axeViolations(page, 'three-phase box'));
        await page.keyboard.press('Escape');
        assert.deepEqual(found, []);
    } finally {
        await close(page);
    }
});
