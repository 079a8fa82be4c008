// The page's picture files against the desktop's: for a few case folders the
// page's downloads of the diagram and of the waveforms are compared with
// `fazorys FILE --export` and `--waveform-export` of the same log and
// settings. SVG and PDF come from the same writers in both and must be the
// same bytes; PNG must hold the same pixels (the diagram outside the names,
// which each platform's font draws).
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import omggif from 'omggif';
import { PNG } from 'pngjs';
import { maskLabels } from './label_mask.mjs';
import { openPage, sharedBrowser } from './support.mjs';

const run = promisify(execFile);
const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';
const binary = process.env.FAZORYS_BINARY || root + 'build/app/fazorys';
const cases = ['fit_and_labels', 'windows1250_file', 'far_shaft_labels'];
const diagramSize = { width: 400, height: 300 };

const shared = sharedBrowser(buildFolder);
let work;
before(async () => {
    work = await mkdtemp(join(tmpdir(), 'fazorys-export-'));
});
after(async () => {
    await rm(work, { recursive: true, force: true });
});

// What a menu item of the canvas `canvasId` downloads: its name and bytes.
async function downloadFrom(page, canvasId, itemId) {
    await page.click(`#${canvasId}`, { button: 'right' });
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(`#${itemId}`)]);
    return { name: download.suggestedFilename(), bytes: await readFile(await download.path()) };
}

// RGBA pixels of a PNG file.
function pngPixels(bytes) {
    const png = PNG.sync.read(bytes);
    return { width: png.width, height: png.height, data: png.data, channels: 4 };
}

// Whether (x, y) lies in a name's box, widened on either side by half its
// width (a name's text may run past its box) and by 3 pixels above and below.
function inNames(labels, x, y) {
    return labels.some(l => x >= l.x - l.width / 2 && x < l.x + l.width * 1.5 && y >= l.y - 3 && y < l.y + l.height + 3);
}

// The first pixel outside the names where the pictures differ, as text, or ''.
function firstDifference(a, b, labels) {
    if (a.width !== b.width || a.height !== b.height)
        return `sizes ${a.width}x${a.height} and ${b.width}x${b.height}`;
    let count = 0, first = '';
    for (let y = 0; y < a.height; ++y) {
        for (let x = 0; x < a.width; ++x) {
            if (inNames(labels, x, y))
                continue;
            const i = (y * a.width + x) * a.channels, j = (y * b.width + x) * b.channels;
            for (let c = 0; c < 3; ++c) {
                if (a.data[i + c] !== b.data[j + c]) {
                    if (count++ === 0)
                        first = `pixel ${x},${y}: ${a.data.subarray(i, i + 3).join(',')} and ${b.data.subarray(j, j + 3).join(',')}`;
                    break;
                }
            }
        }
    }
    return count ? `${count} pixels differ, first ${first}` : '';
}

// The desktop's files of one case, from the same log and settings.
async function desktopFiles(name, waveformSize) {
    const folder = join(work, name);
    await run('mkdir', ['-p', folder]);
    const out = f => join(folder, f);
    await run(binary, [join(root, 'tests/cli/cases', name, 'input.fzr'), '--grid', '--axes', '--labels',
        '--size', `${diagramSize.width}x${diagramSize.height}`,
        '--waveform-size', `${waveformSize.width}x${waveformSize.height}`,
        '--export', out('d.png'), '--export', out('d.svg'), '--export', out('d.pdf'),
        '--waveform-export', out('w.png'), '--waveform-export', out('w.svg'), '--waveform-export', out('w.pdf')],
    { env: { ...process.env, LC_ALL: 'C.UTF-8', QT_QPA_PLATFORM: 'offscreen' } }).catch(e => {
        // A case whose replay stops at an error still writes its files.
        if (e.code !== 1)
            throw e;
    });
    const files = {};
    for (const f of ['d.png', 'd.svg', 'd.pdf', 'w.png', 'w.svg', 'w.pdf'])
        files[f] = await readFile(out(f));
    return files;
}

// The case folder's log opened in the page as the command line runs it: the
// point as separator, grid, axes and names on, the diagram at the files' size.
async function openCase(page, name) {
    const log = await readFile(join(root, 'tests/cli/cases', name, 'input.fzr'));
    await page.evaluate(async ([bytes, size]) => {
        window.fazorys.setSeparator('.');
        window.fazorys.setSettings({ grid: true, axes: true, labels: true });
        window.fazorys.setDiagramSize(size.width, size.height);
        await window.fazorys.openLog(new Uint8Array(bytes), 'yes');
    }, [[...log], diagramSize]);
}

describe('picture files', () => {
    for (const name of cases) {
        test(`${name}: the page's downloads are the desktop's files`, async () => {
            const page = await openPage(shared.context, shared.server.url);
            try {
                await openCase(page, name);
                const labels = await page.evaluate(() => window.fazorys.diagramLabels());
                // The diagram's files first: the waveforms' window then covers it.
                const svg = await downloadFrom(page, 'w', 'exportSvgAction');
                const png = await downloadFrom(page, 'w', 'exportAction');
                const pdf = await downloadFrom(page, 'w', 'exportPdfAction');
                // With the names on, the curves are named too: their text is
                // the browser's font, compared outside their boxes.
                const [waveformSize, waveLabels] = await page.evaluate(() => {
                    window.fazorys.redrawWaveforms();
                    const ws = document.getElementById('ws');
                    return [{ width: ws.width, height: ws.height }, window.fazorys.waveformLabels()];
                });
                assert.ok(waveLabels.length > 0);
                const waveSvg = await downloadFrom(page, 'ws', 'waveExportSvgAction');
                const wavePng = await downloadFrom(page, 'ws', 'waveExportAction');
                const wavePdf = await downloadFrom(page, 'ws', 'waveExportPdfAction');
                const desktop = await desktopFiles(name, waveformSize);

                assert.deepEqual([svg, png, pdf, waveSvg, wavePng, wavePdf].map(d => d.name),
                    ['wykres.svg', 'wykres.png', 'wykres.pdf', 'przebiegi.svg', 'przebiegi.png', 'przebiegi.pdf']);
                assert.ok(svg.bytes.equals(desktop['d.svg']), 'the diagram\'s SVG differs from the desktop\'s');
                assert.ok(waveSvg.bytes.equals(desktop['w.svg']), 'the waveforms\' SVG differs from the desktop\'s');
                assert.equal(firstDifference(pngPixels(png.bytes), pngPixels(desktop['d.png']), labels), '');
                assert.equal(firstDifference(pngPixels(wavePng.bytes), pngPixels(desktop['w.png']), waveLabels), '');
                assert.ok(pdf.bytes.equals(desktop['d.pdf']), 'the diagram\'s PDF differs from the desktop\'s');
                assert.ok(wavePdf.bytes.equals(desktop['w.pdf']), 'the waveforms\' PDF differs from the desktop\'s');
                assert.deepEqual(page.errors, []);
            } finally {
                await page.close();
            }
        });
    }
});

// The frames of an animated GIF as a viewer shows them, RGBA each.
function gifFrames(bytes) {
    const reader = new omggif.GifReader(new Uint8Array(bytes));
    const shown = Buffer.alloc(reader.width * reader.height * 4);
    const frames = [];
    for (let i = 0; i < reader.numFrames(); ++i) {
        reader.decodeAndBlitFrameRGBA(i, shown);
        frames.push(Buffer.from(shown));
    }
    return { width: reader.width, height: reader.height, frames };
}

// The animated GIF is the core's in both, each front end painting the names
// in its own font: the frames agree outside the names' boxes, the diagram
// alone and with the waveforms beside it while their window is open.
describe('animated GIF', () => {
    test('the page\'s "Eksportuj animację" is the desktop\'s --animation-export but for the names\' font', async () => {
        const page = await openPage(shared.context, shared.server.url);
        try {
            const name = 'fit_and_labels';
            const frames = 72;
            await openCase(page, name);
            const alone = await downloadFrom(page, 'w', 'exportAnimationAction');
            const waveformSize = await page.evaluate(() => {
                window.fazorys.redrawWaveforms();
                const ws = document.getElementById('ws');
                return { width: ws.width, height: ws.height };
            });
            // The waveforms' window now covers the diagram: its menu opens by
            // the keyboard.
            await page.focus('#w');
            await page.keyboard.press('Shift+F10');
            const [download] = await Promise.all([page.waitForEvent('download'),
                page.click('#exportAnimationAction')]);
            const beside = { name: download.suggestedFilename(), bytes: await readFile(await download.path()) };
            // The boxes the core asks each frame's names in, taken from the
            // core itself by a painter that paints nothing.
            const boxesOf = (width, height) => page.evaluate(async ([w, h, n]) => {
                const { core } = await import(new URL('core.js', document.baseURI).href);
                const boxes = [];
                core.diagramGif(w, h, n, (rgba, width, height, labels) => {
                    if (boxes.length < n)
                        boxes.push(Array.from(labels, l => ({ x: l.x, y: l.y, width: l.width, height: l.height, text: l.text })));
                });
                return boxes;
            }, [width, height, frames]);
            const aloneBoxes = await boxesOf(0, 0);
            const besideBoxes = await boxesOf(waveformSize.width, waveformSize.height);

            const folder = join(work, 'gif');
            await run('mkdir', ['-p', folder]);
            const common = [join(root, 'tests/cli/cases', name, 'input.fzr'), '--grid', '--axes', '--labels',
                '--size', `${diagramSize.width}x${diagramSize.height}`];
            const env = { env: { ...process.env, LC_ALL: 'C.UTF-8', QT_QPA_PLATFORM: 'offscreen' } };
            await run(binary, [...common, '--animation-export', join(folder, 'alone.gif')], env);
            await run(binary, [...common, '--animation-export', join(folder, 'beside.gif'),
                '--waveform-size', `${waveformSize.width}x${waveformSize.height}`], env);

            assert.deepEqual([alone.name, beside.name], ['wykres.gif', 'wykres.gif']);
            for (const [what, mine, path, boxes] of [['the diagram', alone, 'alone.gif', aloneBoxes],
                ['the diagram and the waveforms', beside, 'beside.gif', besideBoxes]]) {
                const made = gifFrames(mine.bytes);
                const desktop = gifFrames(await readFile(join(folder, path)));
                assert.deepEqual([made.width, made.height, made.frames.length],
                    [desktop.width, desktop.height, desktop.frames.length], what);
                assert.equal(boxes.length, frames, what);
                made.frames.forEach((frame, i) => {
                    const masked = maskLabels(frame, made.width, made.height, boxes[i]);
                    assert.ok(masked.equals(maskLabels(desktop.frames[i], made.width, made.height, boxes[i])),
                        `${what}: frame ${i} differs outside the names`);
                });
                // The instant's text is there: the corner box holds more
                // than white.
                const corner = boxes[0].find(l => l.text === 'ωt = 0°');
                assert.ok(corner, what);
                let inked = 0;
                for (let y = corner.y; y < corner.y + corner.height; ++y)
                    for (let x = corner.x; x < corner.x + corner.width; ++x)
                        inked += made.frames[0].readUInt32BE((y * made.width + x) * 4) !== 0xffffffff;
                assert.ok(inked > 0, `${what}: no "ωt = 0°" in the first frame`);
            }
            assert.ok(!alone.bytes.equals(beside.bytes));
            assert.deepEqual(page.errors, []);
        } finally {
            await page.close();
        }
    });
    test('on a screen of two device pixels per CSS pixel the GIF is at the canvas\'s device pixels, as the PNG', async () => {
        const page = await openPage(shared.context, shared.server.url);
        try {
            const session = await page.context().newCDPSession(page);
            await session.send('Emulation.setDeviceMetricsOverride',
                { width: 1366, height: 745, deviceScaleFactor: 2, mobile: false });
            const name = 'fit_and_labels';
            await openCase(page, name);
            const png = pngPixels((await downloadFrom(page, 'w', 'exportAction')).bytes);
            const made = gifFrames((await downloadFrom(page, 'w', 'exportAnimationAction')).bytes);
            assert.deepEqual([png.width, png.height], [diagramSize.width * 2, diagramSize.height * 2]);
            assert.deepEqual([made.width, made.height, made.frames.length], [png.width, png.height, 72]);
            // The desktop's GIF at --pixel-ratio 2 outside the names' boxes.
            const boxes = await page.evaluate(async () => {
                const { core } = await import(new URL('core.js', document.baseURI).href);
                let first = null;
                core.diagramGif(0, 0, 1, (rgba, width, height, labels) => {
                    first = Array.from(labels, l => ({ x: l.x, y: l.y, width: l.width, height: l.height }));
                });
                return first;
            });
            const folder = join(work, 'gif-ratio');
            await run('mkdir', ['-p', folder]);
            await run(binary, [join(root, 'tests/cli/cases', name, 'input.fzr'), '--grid', '--axes', '--labels',
                '--size', `${diagramSize.width}x${diagramSize.height}`, '--pixel-ratio', '2',
                '--animation-export', join(folder, 'a.gif')],
            { env: { ...process.env, LC_ALL: 'C.UTF-8', QT_QPA_PLATFORM: 'offscreen' } });
            const desktop = gifFrames(await readFile(join(folder, 'a.gif')));
            assert.deepEqual([desktop.width, desktop.height], [made.width, made.height]);
            assert.ok(maskLabels(made.frames[0], made.width, made.height, boxes)
                .equals(maskLabels(desktop.frames[0], made.width, made.height, boxes)),
            'the first frame differs from the desktop\'s outside the names');
            assert.deepEqual(page.errors, []);
        } finally {
            await page.close();
        }
    });
});
