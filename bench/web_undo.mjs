// The page's undo history under repeated opens of a large log: the log opened
// OPENS times in a row, each time with a different last line, so that every
// open changes the log and the phasors and makes a step; then Ctrl+Z undoes
// the last open through the page. The opens drive the page's core as "Otwórz"
// does (decodeLog, one undo step around beginOpen and the replay, every
// question answered Yes) but leave the log box and the picture out: showing a
// 60 MiB log in the browser's text box takes minutes and gigabytes of the
// browser's own memory, none of it the core's. Prints the WebAssembly memory
// (the core's heap, at most 2 GB, which never shrinks) after each tenth open.
//
//   node bench/web_undo.mjs LOG [--page build-web] [--opens 50]
import { readFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, loadPage, servePage } from '../tests/web/page_driver.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');

function parseOptions(argv) {
    const options = { page: join(repo, 'build-web'), opens: 50, log: null };
    for (let i = 0; i < argv.length; ++i) {
        if (argv[i] === '--page') options.page = resolve(argv[++i]);
        else if (argv[i] === '--opens') options.opens = Number(argv[++i]);
        else if (!options.log) options.log = resolve(argv[i]);
        else {
            console.error(`web_undo: unknown argument ${argv[i]}`);
            process.exit(2);
        }
    }
    if (!options.log) {
        console.error('usage: node bench/web_undo.mjs LOG [--page build-web] [--opens 50]');
        process.exit(2);
    }
    return options;
}

const options = parseOptions(process.argv.slice(2));
const log = await readFile(options.log);
const server = await servePage(options.page);
const browser = await launchChromium();
let failed = false;
try {
    const page = await browser.newPage();
    // The log reaches the page as a file of its own site would.
    await page.route('**/bench-log.fzr', route => route.fulfill({ body: log, contentType: 'application/octet-stream' }));
    await loadPage(page, server.url);
    await page.evaluate(async () => {
        window.benchLog = new Uint8Array(await (await fetch('bench-log.fzr')).arrayBuffer());
        window.benchCore = await import('./core.js');
        window.benchPanel = await import('./state.js');
    });
    console.log(`log_bytes ${log.length} B`);
    const heap = () => page.evaluate(() => window.benchCore.module.HEAPU8.length);
    console.log(`heap_before_opens ${(await heap()) >> 20} MiB`);
    let peak = 0;
    const started = performance.now();
    for (let i = 1; i <= options.opens; ++i) {
        const result = await page.evaluate(async (n) => {
            const tail = new TextEncoder().encode(`Uq ${n} 0\r\n`);
            const bytes = new Uint8Array(window.benchLog.length + tail.length);
            bytes.set(window.benchLog);
            bytes.set(tail, window.benchLog.length);
            const core = window.benchCore.core;
            let error = core.decodeLog(bytes);
            if (error)
                return { error, line: 0 };
            const { labels, ...panel } = window.benchPanel.readSettings();
            core.beginStep(panel);
            error = core.beginOpen(true);
            while (!error && !core.replayDone())
                error = core.replay(1 << 20, true);
            core.endStep('Otwórz', -1, panel);
            return { error, line: error ? core.failedLine() : 0 };
        }, i);
        if (result.error) {
            console.log(`open ${i} failed at line ${result.line}: ${result.error}`);
            failed = true;
            break;
        }
        peak = Math.max(peak, await heap());
        if (i === 1 || i % 10 === 0)
            console.log(`after_open_${i} heap ${(await heap()) >> 20} MiB`);
    }
    console.log(`opens ${options.opens} in ${((performance.now() - started) / 1000).toFixed(1)} s`);
    console.log(`heap_peak ${peak >> 20} MiB (limit 2048 MiB)`);
    await page.keyboard.press('Control+z');
    const undone = await page.evaluate((n) => {
        const core = window.benchCore.core;
        const tail = `Uq ${n} 0\r\n`;
        return core.logText(core.logLength() - tail.length) === tail;
    }, options.opens - 1);
    console.log(`undo_of_the_last_open ${undone ? 'restores the log before it' : 'FAILED'}`);
    console.log(`heap_after_undo ${(await heap()) >> 20} MiB`);
    failed ||= !undone;
} finally {
    await browser.close();
    await server.stop();
}
process.exit(failed ? 1 : 0);
