// The page's animation: frames per second of the diagram (1128 × 743) and
// the waveforms (942 × 822) at ratio 1, each frame as the page's animation
// draws it (the core's clock moved by 1/60 s, both pictures drawn by the
// core and put on their canvases, the names drawn), and the memory at the
// start and the end: the JavaScript heap after a garbage collection and the
// WebAssembly memory.
//
//   node bench/web_animation.mjs [--page build-web] [--frames 10000] [LOG]
//
// LOG defaults to examples/szeregowy_rl.fzr. The frames run in batches of
// 500 inside the page, timed there, so the figure is what a frame costs the
// page and not the screen's refresh, which paces requestAnimationFrame.
import { readFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, loadPage, servePage } from '../tests/web/page_driver.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');

function parseOptions(argv) {
    const options = { page: join(repo, 'build-web'), frames: 10000, log: join(repo, 'examples/szeregowy_rl.fzr') };
    for (let i = 0; i < argv.length; ++i) {
        if (argv[i] === '--page') options.page = resolve(argv[++i]);
        else if (argv[i] === '--frames') options.frames = Number(argv[++i]);
        else if (!argv[i].startsWith('--')) options.log = resolve(argv[i]);
        else {
            console.error(`web_animation: unknown argument ${argv[i]}`);
            process.exit(2);
        }
    }
    return options;
}

const options = parseOptions(process.argv.slice(2));
const log = await readFile(options.log);
const server = await servePage(options.page);
const browser = await launchChromium();
let failed = false;
try {
    const page = await browser.newPage({ viewport: { width: 1366, height: 745 } });
    await page.route('**/bench-log.fzr', route => route.fulfill({ body: log, contentType: 'application/octet-stream' }));
    await loadPage(page, server.url);
    const opened = await page.evaluate(async () => {
        window.benchCore = await import('./core.js');
        const bytes = new Uint8Array(await (await fetch('bench-log.fzr')).arrayBuffer());
        window.fazorys.setPixelRatio(1);
        const result = await window.fazorys.openLog(bytes, 'yes');
        window.fazorys.setDiagramSize(1128, 743);
        window.fazorys.redrawWaveforms();
        return result;
    });
    if (opened.error)
        throw new Error(`the log stopped at line ${opened.line}: ${opened.error}`);
    await page.click('#w', { button: 'right', position: { x: 10, y: 10 } });
    await page.click('#animationAction');

    const cdp = await page.context().newCDPSession(page);
    const memory = async () => {
        await cdp.send('HeapProfiler.collectGarbage');
        const { usedSize } = await cdp.send('Runtime.getHeapUsage');
        const wasm = await page.evaluate(() => window.benchCore.module.HEAPU8.length);
        return { js: usedSize, wasm };
    };
    const batch = count => page.evaluate(n => {
        const start = performance.now();
        for (let i = 0; i < n; i++)
            window.fazorys.animationFrame(1 / 60);
        return performance.now() - start;
    }, count);

    await batch(100); // the steady state: every buffer at its size
    const start = await memory();
    let milliseconds = 0;
    for (let done = 0; done < options.frames; done += 500)
        milliseconds += await batch(Math.min(500, options.frames - done));
    const end = await memory();
    const sizes = await page.evaluate(() => [document.getElementById('w'), document.getElementById('ws')]
        .map(c => `${c.width}x${c.height}`).join(', waveforms '));
    console.log(`diagram ${sizes}`);
    console.log(`frames ${options.frames}`);
    console.log(`frame ${(milliseconds / options.frames).toFixed(3)} ms`);
    console.log(`fps ${(options.frames * 1000 / milliseconds).toFixed(1)}`);
    console.log(`js_heap_start ${(start.js / 1024).toFixed(0)} kB`);
    console.log(`js_heap_end ${(end.js / 1024).toFixed(0)} kB`);
    console.log(`wasm_memory_start ${start.wasm >> 10} kB`);
    console.log(`wasm_memory_end ${end.wasm >> 10} kB`);
    console.log(`theta ${(await page.evaluate(() => window.fazorys.animation().degrees)).toFixed(3)} deg`);
} catch (e) {
    console.error(e);
    failed = true;
} finally {
    await browser.close();
    await server.stop();
}
process.exit(failed ? 1 : 0);
