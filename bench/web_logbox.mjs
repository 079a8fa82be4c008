// The page's log box with a large log: the log opened as "Otwórz" opens it
// (the file picked in its picker), then
//   - the time from the replay's end (the first replayDone() of the core that
//     says so) to the log box shown: the first animation frame after it with
//     the log's last line among the rows in sight;
//   - the frames while the box scrolls through the whole log by its scroll
//     bar (a thumb dragged from the top to the bottom in FRAMES steps) and by
//     the wheel (FRAMES notches of 100 pixels): Chromium runs unthrottled
//     (no frame rate limit, no vsync), so the time between two animation
//     frames is what drawing one frame of the scroll takes: script, style,
//     layout, paint and composite.
// Prints each figure with its goal: shown within 2,000 ms, a frame of
// scrolling at most 16 ms.
//
//   bench/make_log.sh 5300000 > log60m.fzr     # 59 MiB, the largest the page opens
//   node bench/web_logbox.mjs log60m.fzr [--page build-web] [--frames 300] [--width 1366 --height 745]
import { readFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, loadPage, servePage } from '../tests/web/page_driver.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const goals = { shown: 2000, frame: 16 };

function parseOptions(argv) {
    const options = { page: join(repo, 'build-web'), frames: 300, log: null, width: 1366, height: 745 };
    for (let i = 0; i < argv.length; ++i) {
        if (argv[i] === '--page') options.page = resolve(argv[++i]);
        else if (argv[i] === '--frames') options.frames = Number(argv[++i]);
        else if (argv[i] === '--width') options.width = Number(argv[++i]);
        else if (argv[i] === '--height') options.height = Number(argv[++i]);
        else if (!options.log) options.log = resolve(argv[i]);
        else {
            console.error(`web_logbox: unknown argument ${argv[i]}`);
            process.exit(2);
        }
    }
    if (!options.log) {
        console.error('usage: node bench/web_logbox.mjs LOG [--page build-web] [--frames 300]');
        process.exit(2);
    }
    return options;
}

const median = values => {
    const sorted = [...values].sort((a, b) => a - b);
    const mid = sorted.length >> 1;
    return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// In the page: scrolls the log box a step each frame by `how` and gives the
// times between the frames.
async function scrollFrames(page, how, frames) {
    return page.evaluate(async ({ how, frames }) => {
        const box = document.getElementById('LogView');
        const next = () => new Promise(resolve => requestAnimationFrame(resolve));
        box.scrollTop = 0;
        await next();
        await next();
        const most = box.scrollHeight - box.clientHeight;
        const times = [];
        let last = await next();
        for (let i = 1; i <= frames; ++i) {
            if (how === 'bar')
                box.scrollTop = Math.round(most * i / frames);
            else
                box.dispatchEvent(new WheelEvent('wheel', { deltaY: 100, bubbles: true, cancelable: true }))
                    || (box.scrollTop += 100); // the browser's own scrolling, as the wheel's default does
            const now = await next();
            times.push(now - last);
            last = now;
        }
        return times;
    }, { how, frames });
}

const options = parseOptions(process.argv.slice(2));
const log = await readFile(options.log);
const server = await servePage(options.page);
const browser = await launchChromium(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
let failed = false;
try {
    const page = await browser.newPage({ viewport: { width: options.width, height: options.height } });
    await page.route('**/bench-log.fzr', route => route.fulfill({ body: log, contentType: 'application/octet-stream' }));
    await loadPage(page, server.url);
    const lastLine = log.toString('latin1').replace(/\r\n$/, '').split('\r\n').pop();
    console.log(`log ${log.length} bytes, Chromium ${browser.version()}, ${options.width} × ${options.height}`);
    // The replay's end (the first replayDone() that says so) and the first
    // frame after it with the log's last line in the box.
    await page.evaluate(async lastLine => {
        const { core } = await import('./core.js');
        const replayDone = core.replayDone.bind(core);
        window.benchTimes = { started: performance.now(), replayEnd: null, shown: null };
        core.replayDone = () => {
            const done = replayDone();
            if (done && window.benchTimes.replayEnd === null)
                window.benchTimes.replayEnd = performance.now();
            return done;
        };
        const watch = () => {
            const view = window.fazorys.logView();
            if (window.benchTimes.replayEnd !== null && view && view.shown.some(row => row && lastLine.endsWith(row)))
                window.benchTimes.shown = performance.now();
            else
                requestAnimationFrame(watch);
        };
        requestAnimationFrame(watch);
    }, lastLine);
    // "Otwórz" and the file picked, as the user opens it, its question
    // answered Yes.
    await page.evaluate(() => window.fazorys.setAnswerer(() => 'yes'));
    await page.setInputFiles('#openFile', options.log);
    await page.waitForFunction(() => window.benchTimes.shown !== null, null, { timeout: 600000, polling: 200 });
    const open = await page.evaluate(async () => {
        // The frame whose start was noted is on the screen at the next one.
        await new Promise(resolve => requestAnimationFrame(resolve));
        const { core } = await import('./core.js');
        delete core.replayDone;
        const times = window.benchTimes;
        return { result: { error: core.failedLine() ? 'failed' : null, line: core.failedLine() },
            replay: times.replayEnd - times.started, shown: times.shown - times.replayEnd, view: window.fazorys.logView() };
    });
    if (open.result.error)
        throw new Error(`the log did not open: line ${open.result.line}: ${open.result.error}`);
    const lastShown = open.view && open.view.shown.some(row => row && lastLine.endsWith(row));
    console.log(`open: replay ${open.replay.toFixed(0)} ms; ${open.view?.lines} lines in ` +
        `${open.view?.rows} rows of ${open.view?.perRow} characters; the last line ` +
        `${lastShown ? 'in sight' : 'NOT in sight'}`);
    failed ||= !lastShown;
    const bar = await scrollFrames(page, 'bar', options.frames);
    const wheel = await scrollFrames(page, 'wheel', options.frames);
    const row = (what, value, goal) =>
        `| ${what} | ${value.toFixed(1)} ms | ≤ ${goal} ms | ${value <= goal ? 'met' : 'not met'} |`;
    console.log('\n| what | time | goal | |\n|---|---|---|---|');
    console.log(row('replay\'s end to the log box shown', open.shown, goals.shown));
    for (const [name, times] of [['scroll bar', bar], ['wheel', wheel]]) {
        console.log(row(`frame scrolling by the ${name}, median of ${times.length}`, median(times), goals.frame));
        console.log(row(`frame scrolling by the ${name}, worst`, Math.max(...times), goals.frame));
    }
} finally {
    await browser.close();
    await server.stop();
}
process.exit(failed ? 1 : 0);
