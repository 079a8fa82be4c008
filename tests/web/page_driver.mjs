// What the differential run and the page benchmark share: a static server
// over the build folder on a free local port, and headless Chromium.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { chromium } from 'playwright-core';

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.fzr': 'text/plain; charset=utf-8',
};

// Serves FOLDER at http://127.0.0.1:PORT/ on a port the system picks.
// Resolves to {url, close()}.
export async function serveFolder(folder) {
    const root = resolve(folder);
    const server = createServer(async (request, response) => {
        try {
            let path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
            if (path.endsWith('/'))
                path += 'index.html';
            const file = normalize(join(root, path));
            if (file !== root && !file.startsWith(root + sep))
                throw new Error('outside the folder');
            if (!(await stat(file)).isFile())
                throw new Error('not a file');
            const body = await readFile(file);
            // One run never sees the files change: the browser may keep them,
            // so a reload per case costs no transfer.
            response.writeHead(200, {
                'Content-Type': kTypes[extname(file).toLowerCase()] ?? 'application/octet-stream',
                'Cache-Control': 'max-age=3600',
            });
            response.end(body);
        } catch {
            response.writeHead(404, { 'Content-Type': 'text/plain' });
            response.end('not found');
        }
    });
    await new Promise((ok, fail) => {
        server.once('error', fail);
        server.listen(0, '127.0.0.1', ok);
    });
    const { port } = server.address();
    return {
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise((ok) => server.close(ok)),
    };
}

// Headless Chromium as the machines have it (Debian's /usr/bin/chromium);
// playwright-core gives it a fresh profile folder of its own.
export function launchChromium() {
    return chromium.launch({
        executablePath: process.env.FAZORYS_CHROMIUM ?? '/usr/bin/chromium',
        headless: true,
        args: [
            '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
        ],
    });
}

// Loads the page and waits for its test API.
export async function loadPage(page, url) {
    await page.goto(url);
    await page.evaluate(async () => {
        await window.fazorysReady;
        if (!window.fazorys)
            throw new Error('window.fazorysReady resolved but window.fazorys is missing');
    });
}
