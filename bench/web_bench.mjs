// The page against the native program: a diagram repaint at 1128 × 743 with
// the twenty phasors of bench/bench_data.h, grid and axes, and a waveform
// repaint at 942 × 822, each timed in the page through its test API and
// natively by fazorys_bench_render; and the time from loading the page on
// localhost to its first picture. Prints a table with the ratios.
//
//   node bench/web_bench.mjs [--page build-web] [--native build-bench/bench/fazorys_bench_render]
//        [--repetitions 9] [--loads 10] [--profile]
//
// The diagram's repaint is also timed at 1128 × 743 and at the phone's canvas
// (390 × 844 at ratio 3) beside its floor, a blank frame of the same size put
// on a canvas made as the page makes its own.
//
// --profile adds where the page's time goes in each repaint: the functions
// with the most time of their own in a sampling profile of 30 calls.
//
// The test API has no call that repaints and nothing else. setSettings({grid:
// true, axes: true}) sets the controls and repaints, leaving the picture to be
// formed when control is back in the event loop; listing() forms it at once
// (drawn by the core, put on the canvas, names drawn, listing shown) and reads
// the listing's lines. So the page's diagram repaint is timed as setSettings
// followed by listing(); diagramPixels() (getImageData) is timed apart, as
// only the tests need it. The waveform repaint is timed as redrawWaveforms(),
// which repaints the waveforms' panel (942 x 822 at the start) as its button
// does: the core draws into its buffer and the page puts it on the panel's
// canvas. Each figure is the median over repetitions of a batch of calls
// timed together, since the page's clock is coarse.
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, loadPage, servePage } from '../tests/web/page_driver.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');

function parseOptions(argv) {
    const options = {
        page: join(repo, 'build-web'),
        native: join(repo, 'build-bench/bench/fazorys_bench_render'),
        repetitions: 9,
        loads: 10,
        profile: false,
    };
    for (let i = 0; i < argv.length; ++i) {
        const [name, inline] = argv[i].split(/=(.*)/s);
        const value = () => inline ?? argv[++i];
        if (name === '--page') options.page = resolve(value());
        else if (name === '--native') options.native = resolve(value());
        else if (name === '--repetitions') options.repetitions = Number(value());
        else if (name === '--loads') options.loads = Number(value());
        else if (name === '--profile') options.profile = true;
        else {
            console.error(`web_bench: unknown option ${argv[i]}`);
            process.exit(2);
        }
    }
    return options;
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const mid = sorted.length >> 1;
    return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// The twenty phasors the native benchmarks draw, as a log.
async function twentyPhasorsLog() {
    const header = await readFile(join(repo, 'bench/bench_data.h'), 'utf8');
    const body = /kTwentyPhasors = \{([^}]*)\}/s.exec(header);
    if (!body)
        throw new Error('bench/bench_data.h has no kTwentyPhasors');
    const lines = [...body[1].matchAll(/"([^"]*)"/g)].map((m) => m[1]);
    return lines.join('\r\n') + '\r\n';
}

// Median microseconds of the native repaints, by benchmark name.
function nativeRepaints(binary, repetitions) {
    return new Promise((ok, fail) => {
        execFile(binary, ['--benchmark_filter=^(RedrawDiagram/1128/743|RedrawWaveforms/942/822)/',
            `--benchmark_repetitions=${repetitions}`, '--benchmark_report_aggregates_only=true',
            '--benchmark_format=json'], { maxBuffer: 1 << 26 }, (error, stdout) => {
            if (error)
                return fail(error);
            const times = {};
            for (const b of JSON.parse(stdout).benchmarks) {
                if (b.aggregate_name === 'median')
                    times[b.run_name] = b.real_time * { ns: 1e-3, us: 1, ms: 1e3 }[b.time_unit];
            }
            ok(times);
        });
    });
}

// In the page: the repaints timed in batches.
function pageRepaints({ log, repetitions, sizes }) {
    return (async () => {
        const f = window.fazorys;
        f.setSeparator('.');
        f.setDiagramSize(1128, 743);
        f.setSettings({ grid: true, axes: true, gridStepText: '40', scaleU: '1', scaleI: '1', labels: false });
        const opened = await f.openLog(new TextEncoder().encode(log), 'yes');
        if (opened.error)
            throw new Error(`the twenty phasors did not open: ${opened.error}`);
        const active = JSON.parse(f.stateJson()).slots.filter((s) => s.active).length;
        const batch = async (count, body) => {
            for (let i = 0; i < 5; ++i)
                body(); // warm up
            const runs = [];
            for (let r = 0; r < repetitions; ++r) {
                const start = performance.now();
                for (let i = 0; i < count; ++i)
                    body();
                runs.push((performance.now() - start) * 1000 / count);
                await new Promise((ok) => setTimeout(ok, 0));
            }
            runs.sort((a, b) => a - b);
            return runs[runs.length >> 1];
        };
        const settings = { grid: true, axes: true };
        let sink = 0;
        // The floor of a repaint at width x height: a blank frame put on a
        // canvas of that size made as the page makes `w`.
        const floor = async (width, height) => {
            const canvas = document.createElement('canvas');
            canvas.width = width;
            canvas.height = height;
            document.body.append(canvas);
            const context = canvas.getContext('2d', { willReadFrequently: true });
            const blank = new ImageData(width, height);
            blank.data.fill(255);
            const time = await batch(50, () => { context.putImageData(blank, 0, 0); });
            canvas.remove();
            return time;
        };
        const sized = async ([width, height]) => {
            f.setDiagramSize(width, height);
            const repaint = await batch(50, () => { f.setSettings(settings); sink += f.listing().length; });
            // A new picture every call: the grid on and off.
            let grid = false;
            const changed = await batch(50, () => {
                f.setSettings({ grid: (grid = !grid), axes: true });
                sink += f.listing().length;
            });
            f.setSettings(settings);
            return { width, height, repaint, changed, floor: await floor(width, height) };
        };
        const result = {
            active,
            settingsAlone: await batch(100, () => { f.setSettings(settings); }),
            repaint: await batch(50, () => { f.setSettings(settings); sink += f.listing().length; }),
            readAlone: await batch(50, () => { sink += f.diagramPixels().data[0]; }),
            waveform: await batch(30, () => { f.redrawWaveforms(); }),
            sizes: [],
        };
        for (const size of sizes)
            result.sizes.push(await sized(size));
        f.setDiagramSize(1128, 743);
        result.sink = sink;
        return result;
    })();
}

// The functions with the most time of their own over 30 calls of `call`
// ('diagram', 'changed' for a new picture each call, or 'waveform'), in
// milliseconds a call.
async function profile(page, call) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
    await page.evaluate((which) => {
        const f = window.fazorys;
        for (let i = 0; i < 30; ++i) {
            if (which === 'waveform')
                f.redrawWaveforms();
            else if (which === 'changed')
                f.setSettings({ grid: i % 2 === 0, axes: true }), f.listing();
            else
                f.setSettings({ grid: true, axes: true }), f.listing();
        }
    }, call);
    const { profile: result } = await cdp.send('Profiler.stop');
    await cdp.detach();
    const nodes = new Map(result.nodes.map((n) => [n.id, n]));
    const own = new Map();
    result.samples.forEach((id, i) => {
        const frame = nodes.get(id).callFrame;
        const name = `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop()}:${frame.lineNumber + 1}`;
        own.set(name, (own.get(name) ?? 0) + (result.timeDeltas[i] ?? 0));
    });
    return [...own].sort((a, b) => b[1] - a[1]).slice(0, 12).map(([name, us]) => ({ name, ms: us / 1000 / 30 }));
}

// The diagram's backing store in a phone's layout: 390 x 844 CSS pixels at
// pixel ratio 3, mobile with touch.
async function phoneCanvas(browser, url) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
        isMobile: true, hasTouch: true });
    const page = await context.newPage();
    await loadPage(page, url);
    const size = await page.evaluate(() => {
        const rect = document.getElementById('w').getBoundingClientRect();
        const ratio = window.devicePixelRatio;
        return { width: Math.round(rect.width * ratio), height: Math.round(rect.height * ratio) };
    });
    await context.close();
    return size;
}

// From the start of a cold load (a new browser context: nothing cached) to
// the first frame after the test API is ready, in the page's own clock
// (milliseconds since the navigation began), and the first contentful paint.
async function firstPicture(browser, url) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(url);
    const times = await page.evaluate(async () => {
        await window.fazorysReady;
        const ready = performance.now();
        await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
        const painted = performance.now();
        const fcp = performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? null;
        const pixels = window.fazorys.diagramPixels();
        let drawn = 0;
        for (let i = 0; i < pixels.data.length; i += 4)
            drawn += pixels.data[i] !== 255 || pixels.data[i + 1] !== 255 || pixels.data[i + 2] !== 255;
        return { ready, painted, fcp, drawn, width: pixels.width, height: pixels.height };
    });
    await context.close();
    return times;
}

async function main() {
    const options = parseOptions(process.argv.slice(2));
    if (!existsSync(join(options.page, 'index.html'))) {
        console.error(`web_bench: no page at ${options.page}: build it first (./fazorys.sh web)`);
        process.exit(2);
    }
    // Without the native benchmark the page's figures are printed alone.
    let native = {};
    if (existsSync(options.native))
        native = await nativeRepaints(options.native, options.repetitions);
    else
        console.error(`web_bench: no ${options.native} (bench/run.sh builds it): the native column stays empty`);
    const log = await twentyPhasorsLog();

    const server = await servePage(options.page);
    const browser = await launchChromium();
    try {
        const loads = [];
        for (let i = 0; i < options.loads; ++i)
            loads.push(await firstPicture(browser, server.url));
        const page = await browser.newPage();
        await loadPage(page, server.url);
        const phone = await phoneCanvas(browser, server.url);
        const inPage = await page.evaluate(pageRepaints,
            { log, repetitions: options.repetitions, sizes: [[1128, 743], [phone.width, phone.height]] });
        const version = browser.version();

        const diagram = native['RedrawDiagram/1128/743/manual_time'];
        const waveform = native['RedrawWaveforms/942/822/manual_time'];
        for (const size of inPage.sizes) {
            console.log(`| diagram repaint at ${size.width} × ${size.height} (setSettings + listing) | ` +
                `${size.repaint.toFixed(0)} µs | | | |`);
            console.log(`|   a new picture each time (grid on, off) | ${size.changed.toFixed(0)} µs | | ` +
                `${(size.changed / size.floor).toFixed(2)} × the floor | |`);
            console.log(`|   floor: a blank frame put on a canvas of that size | ${size.floor.toFixed(0)} µs | | ` +
                `${(size.repaint / size.floor).toFixed(2)} × the floor | ≤ 1.5 × the floor |`);
        }
        const row = (what, page, nativeTime, goal) => {
            const ratio = nativeTime ? `${(page / nativeTime).toFixed(2)} ×` : '';
            return `| ${what} | ${page.toFixed(0)} µs | ${nativeTime ? `${nativeTime.toFixed(0)} µs` : ''} | ${ratio} | ${goal} |`;
        };
        console.log(`Chromium ${version} (headless, software), ${inPage.active} phasors, median of ${options.repetitions}`);
        console.log('');
        console.log('| what | page | native | page / native | goal |');
        console.log('|---|---|---|---|---|');
        console.log(row('diagram repaint, 1128 × 743, grid and axes (setSettings + listing)', inPage.repaint, diagram,
            '≤ 3 ×'));
        console.log(row('  setSettings alone (the picture put off)', inPage.settingsAlone, null, ''));
        console.log(row('  diagramPixels(), the tests\' read-back (getImageData)', inPage.readAlone, null, ''));
        console.log(row('waveform repaint, 942 × 822 (the panel, redrawWaveforms)', inPage.waveform, waveform, '≤ 3 ×'));
        const ready = median(loads.map((l) => l.ready));
        const painted = median(loads.map((l) => l.painted));
        const fcps = loads.map((l) => l.fcp).filter((t) => t !== null);
        console.log(`| load to the test API ready (cold, median of ${loads.length}) | ${ready.toFixed(0)} ms | | | |`);
        console.log(`| load to the first frame after it | ${painted.toFixed(0)} ms | | | < 1000 ms |`);
        if (fcps.length)
            console.log(`| load to the first contentful paint | ${median(fcps).toFixed(0)} ms | | | |`);
        if (options.profile) {
            for (const call of ['diagram', 'changed', 'waveform']) {
                console.log(`\nwhere a ${call} repaint's time goes (own time, ms a call):`);
                for (const { name, ms } of await profile(page, call))
                    console.log(`  ${ms.toFixed(2).padStart(7)}  ${name}`);
            }
        }
        const blank = loads.filter((l) => l.drawn === 0).length;
        if (blank)
            console.log(`\nwarning: ${blank} of ${loads.length} loads had a blank diagram at that frame`);
    } finally {
        await browser.close();
        await server.stop();
    }
}

main().catch((error) => {
    console.error(`web_bench: ${error.stack ?? error}`);
    process.exit(2);
});
