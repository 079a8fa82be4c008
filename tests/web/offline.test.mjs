// The page installed and offline: its manifest and icons as Chromium's
// install check sees them, the page working with the network cut, files a
// server sends compressed kept as the page reads them, and an update of its
// files reaching the page whole, never old and new mixed.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { copyFile, mkdir, mkdtemp, readFile, rm, utimes, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize } from 'node:path';
import { afterEach, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import { freePort, launchBrowser, openPage, serveFolder } from './support.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const buildFolder = process.env.FAZORYS_WEB_BUILD || root + 'build-web';

// The files the service worker keeps, as the build listed them in it.
async function workerFiles(folder) {
    const script = await readFile(join(folder, 'sw.js'), 'utf8');
    return {
        version: script.match(/^const VERSION = '([0-9a-f]+)';/m)[1],
        names: Object.keys(JSON.parse(script.match(/^const FILES = (\{[\s\S]*?\});/m)[1])),
    };
}

// The build's step that writes sw.js, run on `folder`.
async function writeWorker(folder, names) {
    await promisify(execFile)('cmake', [`-DPAGE_DIR=${folder}`, `-DTEMPLATE=${root}web/sw.js.in`,
        `-DPAGE_FILES=${names.join(',')}`, '-P', `${root}web/page_version.cmake`]);
    return (await workerFiles(folder)).version;
}

const types = {
    '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
    '.json': 'application/json',
};

// Serves `folder` as a host that compresses what it sends: every file
// gzip-encoded to a client that accepts it, Content-Length the compressed
// size. `compressed` lists the names sent so.
async function serveCompressed(folder) {
    const compressed = new Set();
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
        const name = normalize(path.endsWith('/') ? path + 'index.html' : path).slice(1);
        let body;
        try {
            body = await readFile(join(folder, name));
        } catch {
            response.writeHead(404).end();
            return;
        }
        const headers = { 'Content-Type': types[extname(name)] ?? 'application/octet-stream' };
        if (/\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
            body = gzipSync(body);
            headers['Content-Encoding'] = 'gzip';
            compressed.add(name);
        }
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers).end(body);
    });
    const port = await freePort();
    await new Promise(resolve => server.listen(port, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${port}/`,
        compressed,
        stop: () => new Promise(resolve => {
            server.closeAllConnections();
            server.close(resolve);
        }),
    };
}

// Resolves once a service worker controls the page.
const controlled = page => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
        await new Promise(resolve => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
});

// A worker that never takes control fails its test instead of hanging it.
const kTimeout = { timeout: 120000 };

let server, context;
afterEach(async () => {
    await context?.close();
    await server?.stop();
    context = server = null;
});

test('Chromium finds the page installable, with its icons', kTimeout, async () => {
    server = await serveFolder(buildFolder);
    context = await launchBrowser();
    const page = await openPage(context, server.url);
    await controlled(page);
    const cdp = await context.newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const icons = JSON.parse(manifest.data).icons;
    const loaded = await page.evaluate(icons => Promise.all(icons.map(async icon => {
        const image = new Image();
        image.src = icon.src;
        await image.decode();
        return `${icon.sizes} ${icon.type} ${image.naturalWidth}x${image.naturalHeight}`;
    })), icons);
    assert.deepEqual(loaded, ['any image/svg+xml 64x64', '192x192 image/png 192x192', '512x512 image/png 512x512']);
});

test('with the network cut after the first load the page opens and runs commands', kTimeout, async () => {
    server = await serveFolder(buildFolder);
    context = await launchBrowser();
    const page = await openPage(context, server.url);
    await controlled(page);
    await context.setOffline(true);
    await server.stop();
    server = null;
    await page.reload();
    await page.evaluate(() => window.fazorysReady);
    const blank = await page.evaluate(() => window.fazorys.diagramPixels().data.join());
    await page.fill('#komenda', 'U1 3 4');
    await page.press('#komenda', 'Enter');
    assert.deepEqual(await page.evaluate(() => window.fazorys.listing()), ['U1=', '(3,00,4,00)', '5,00* e^j 53,13']);
    assert.notEqual(await page.evaluate(() => window.fazorys.diagramPixels().data.join()), blank);
    assert.deepEqual(page.errors, []);
});

test('files sent gzip-encoded are kept decoded with headers that match, and the page opens from them offline', kTimeout,
    async () => {
        server = await serveCompressed(buildFolder);
        context = await launchBrowser();
        const page = await openPage(context, server.url);
        await controlled(page);
        const { names } = await workerFiles(buildFolder);
        assert.deepEqual([...server.compressed].filter(name => names.includes(name)).sort(), [...names].sort(),
            'every file of the page came compressed');
        // What the version's cache holds: each file's headers and the length
        // of its body.
        const kept = await page.evaluate(async () => {
            const files = {};
            for (const name of await caches.keys()) {
                if (name.endsWith(' records'))
                    continue;
                const cache = await caches.open(name);
                for (const request of await cache.keys()) {
                    const response = await cache.match(request);
                    files[new URL(request.url).pathname.slice(1)] = {
                        headers: Object.fromEntries(response.headers),
                        length: (await response.arrayBuffer()).byteLength,
                    };
                }
            }
            return files;
        });
        assert.deepEqual(Object.keys(kept).sort(), [...names].sort());
        for (const name of names) {
            const file = await readFile(join(buildFolder, name));
            const expected = { headers: { 'content-type': types[extname(name)] }, length: file.length };
            assert.deepEqual(kept[name], expected, name);
        }
        await context.setOffline(true);
        await server.stop();
        server = null;
        await page.reload();
        await page.evaluate(() => window.fazorysReady);
        await page.fill('#komenda', 'U1 3 4');
        await page.press('#komenda', 'Enter');
        assert.deepEqual(await page.evaluate(() => window.fazorys.listing()),
            ['U1=', '(3,00,4,00)', '5,00* e^j 53,13']);
        assert.deepEqual(page.errors, []);
    });

test('an update reaches the page whole on the next load, never mixed with the old files', kTimeout, async t => {
    // The copy lies in a folder of the served one, as a page put on a server
    // at any path.
    const site = await mkdtemp(join(tmpdir(), 'fazorys-offline-'));
    t.after(() => rm(site, { recursive: true, force: true }));
    const folder = join(site, 'fazorys');
    await mkdir(folder);
    const { names } = await workerFiles(buildFolder);
    for (const name of names) {
        await mkdir(dirname(join(folder, name)), { recursive: true }); // the catalogs' lang/
        await copyFile(join(buildFolder, name), join(folder, name));
    }
    // A mark in a script and one in the style sheet: a page shows the same
    // mark in both or it runs files of two builds.
    const css = await readFile(join(folder, 'fazorys.css'), 'utf8');
    const script = await readFile(join(folder, 'main.js'), 'utf8');
    const writeScript = mark => writeFile(join(folder, 'main.js'), script + `window.buildMark = '${mark}';\n`);
    // Each build's worker script a whole second newer than the last, as a
    // deployment some time later has it: the server's Last-Modified counts
    // seconds, and a script written within the second the browser last
    // fetched it would be answered "not modified" to the browser's check.
    let stamp = Math.floor(Date.now() / 1000);
    const build = async mark => {
        await writeFile(join(folder, 'fazorys.css'), css + `:root { --build-mark: "${mark}"; }\n`);
        await writeScript(mark);
        const version = await writeWorker(folder, names);
        stamp += 2;
        await utimes(join(folder, 'sw.js'), stamp, stamp);
        return version;
    };
    const marks = page => page.evaluate(() => ({
        script: window.buildMark,
        style: getComputedStyle(document.documentElement).getPropertyValue('--build-mark').trim().replace(/"/g, ''),
    }));
    // The style sheet's mark as the page would get the file now.
    const servedMark = page => page.evaluate(async () =>
        (await (await fetch('fazorys.css')).text()).match(/--build-mark: "(\d)"/)[1]);
    const reload = async page => {
        await page.reload();
        await page.evaluate(() => window.fazorysReady);
        return marks(page);
    };

    const first = await build('1');
    server = await serveFolder(site);
    context = await launchBrowser();
    const url = server.url + 'fazorys/';
    const page = await openPage(context, url);
    await controlled(page);
    // A second page of the first build, open while the next one updates.
    const older = await openPage(context, url);
    await controlled(older);

    assert.notEqual(await build('2'), first);
    assert.deepEqual(await reload(page), { script: '2', style: '2' }, 'the first load after the update runs it');
    assert.equal(await servedMark(page), '2');
    assert.equal(await servedMark(older), '1', 'a page loaded from the old build goes on getting its files');
    await older.close();

    // Half-way through the next update: the new worker is on the server but
    // one of the files it lists is still the old one.
    await build('3');
    await writeScript('2');
    assert.deepEqual(await reload(page), { script: '2', style: '2' }, 'a half-done update leaves the old build');
    await writeScript('3');
    await page.close();
    const next = await openPage(context, url);
    assert.deepEqual(await marks(next), { script: '3', style: '3' }, 'the update done, the next page opened runs it');

    await context.setOffline(true);
    await server.stop();
    server = null;
    assert.deepEqual(await reload(next), { script: '3', style: '3' }, 'offline');
    assert.deepEqual([...page.errors, ...older.errors, ...next.errors], []);
});
