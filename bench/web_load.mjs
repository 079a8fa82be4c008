// A phone's first load of the page: Chromium at 390 × 844 CSS pixels, pixel
// ratio 3, mobile with touch, its CPU slowed 4 × and its link 1.6 Mbit/s down,
// 750 kbit/s up with 150 ms round trips, a cold cache each run. The built page
// is served from 127.0.0.1 as a static host serves it: a `.gz` file beside the
// original when the browser accepts gzip, else the file gzipped on the fly
// (text, scripts and wasm), else the file as it is.
//
//   node bench/web_load.mjs [--page build-web] [--runs 5] [--no-gzip] [--locale pl-PL]
//
// --locale gives the browser's language (Polish by default; en-US loads the
// English catalog too).
//
// Prints, for each run and as medians: the first contentful paint, the first
// picture (the first frame after the core's pixels are first put on the
// diagram's canvas), the largest contentful paint, and the bytes transferred
// up to the first picture (encodedDataLength summed over Network.loadingFinished:
// headers and bodies as they came over the wire). The service worker is left
// out of the runs: it installs after the load and fetches its copies apart.
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createGzip } from 'node:zlib';
import { launchChromium } from '../tests/web/page_driver.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');

const goals = { fcp: 1000, picture: 2500, bytes: 250 * 1024 };

function parseOptions(argv) {
    const options = { page: join(repo, 'build-web'), runs: 5, gzip: true, locale: 'pl-PL' };
    for (let i = 0; i < argv.length; ++i) {
        const [name, inline] = argv[i].split(/=(.*)/s);
        const value = () => inline ?? argv[++i];
        if (name === '--page') options.page = resolve(value());
        else if (name === '--runs') options.runs = Number(value());
        else if (name === '--no-gzip') options.gzip = false;
        else if (name === '--locale') options.locale = value();
        else {
            console.error(`web_load: unknown option ${argv[i]}`);
            process.exit(2);
        }
    }
    return options;
}

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
    '.css': 'text/css; charset=utf-8', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png', '.fzr': 'text/plain; charset=utf-8',
};
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.svg', '.fzr']);

// The folder served as a static host serves it; stop() ends it.
function serveStatic(folder, gzip) {
    const root = resolve(folder);
    const server = createServer((request, response) => {
        let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        if (path.endsWith('/'))
            path += 'index.html';
        const file = normalize(join(root, path));
        if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const ext = extname(file);
        const headers = { 'Content-Type': types[ext] ?? 'application/octet-stream', 'Vary': 'Accept-Encoding',
            'Cache-Control': 'no-cache' };
        const accepts = gzip && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
        if (accepts && existsSync(file + '.gz')) {
            headers['Content-Encoding'] = 'gzip';
            headers['Content-Length'] = statSync(file + '.gz').size;
            response.writeHead(200, headers);
            createReadStream(file + '.gz').pipe(response);
        } else if (accepts && compressible.has(ext)) {
            headers['Content-Encoding'] = 'gzip';
            response.writeHead(200, headers);
            createReadStream(file).pipe(createGzip({ level: 9 })).pipe(response);
        } else {
            headers['Content-Length'] = statSync(file).size;
            response.writeHead(200, headers);
            createReadStream(file).pipe(response);
        }
    });
    return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok({
        url: `http://127.0.0.1:${server.address().port}/`,
        stop: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
    })));
}

// Runs in the page before its own scripts: notes the first time the core's
// pixels go onto the diagram's canvas and the frame after it, and the paints.
function watchFirstPicture() {
    window.loadTimes = { put: null, picture: null, lcp: null };
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        if (window.loadTimes.put === null && this.canvas.id === 'w') {
            window.loadTimes.put = performance.now();
            requestAnimationFrame(() => requestAnimationFrame(() => {
                window.loadTimes.picture = performance.now();
            }));
        }
        return put.apply(this, args);
    };
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries())
            window.loadTimes.lcp = entry.startTime;
    }).observe({ type: 'largest-contentful-paint', buffered: true });
}

async function oneLoad(browser, url, locale) {
    const context = await browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
        locale, serviceWorkers: 'block',
    });
    const page = await context.newPage();
    await page.addInitScript(watchFirstPicture);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const finished = [];
    const urls = new Map();
    cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
    cdp.on('Network.loadingFinished', (e) => finished.push({ at: e.timestamp, bytes: e.encodedDataLength,
        url: urls.get(e.requestId) }));
    await page.goto(url, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.loadTimes && window.loadTimes.picture !== null, null,
        { timeout: 60000, polling: 50 });
    const times = await page.evaluate(() => {
        const fcp = performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? null;
        return { ...window.loadTimes, fcp, origin: performance.timeOrigin };
    });
    // Every file that came by the first picture (and any still coming then).
    const bytes = finished.reduce((sum, f) => sum + f.bytes, 0);
    await context.close();
    return { ...times, bytes, files: finished };
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const mid = sorted.length >> 1;
    return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function main() {
    const options = parseOptions(process.argv.slice(2));
    if (!existsSync(join(options.page, 'index.html'))) {
        console.error(`web_load: no page at ${options.page}: build it first (./fazorys.sh web)`);
        process.exit(2);
    }
    const server = await serveStatic(options.page, options.gzip);
    const browser = await launchChromium();
    try {
        const runs = [];
        for (let i = 0; i < options.runs; ++i) {
            const run = await oneLoad(browser, server.url, options.locale);
            runs.push(run);
            console.log(`run ${i + 1}: FCP ${run.fcp?.toFixed(0)} ms, first picture ${run.picture.toFixed(0)} ms, ` +
                `LCP ${run.lcp?.toFixed(0) ?? '-'} ms, ${(run.bytes / 1024).toFixed(1)} KB`);
        }
        console.log('\nfiles of the last run (bytes over the wire):');
        for (const f of runs[runs.length - 1].files.filter((f) => !f.url.startsWith('data:')).sort((a, b) => b.bytes - a.bytes))
            console.log(`  ${String(f.bytes).padStart(8)}  ${f.url.replace(server.url, '') || 'index.html'}`);
        const row = (what, value, goal, unit) =>
            `| ${what} | ${value} ${unit} | ≤ ${goal} ${unit} | ${value <= goal ? 'met' : 'not met'} |`;
        console.log(`\nChromium ${browser.version()}, 390 × 844 at ratio 3, mobile and touch, CPU 4 × slower, ` +
            `1.6 Mbit/s down, 750 kbit/s up, 150 ms RTT, ${options.gzip ? 'gzip' : 'no compression'}, ${options.locale}, ` +
            `median of ${runs.length} cold loads`);
        console.log('\n| what | median | goal | |\n|---|---|---|---|');
        console.log(row('first contentful paint', Math.round(median(runs.map((r) => r.fcp))), goals.fcp, 'ms'));
        console.log(row('first picture', Math.round(median(runs.map((r) => r.picture))), goals.picture, 'ms'));
        console.log(row('bytes transferred', Math.round(median(runs.map((r) => r.bytes)) / 1024),
            goals.bytes / 1024, 'KB'));
    } finally {
        await browser.close();
        await server.stop();
    }
}

main().catch((error) => {
    console.error(`web_load: ${error.stack ?? error}`);
    process.exit(2);
});
