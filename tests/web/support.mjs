// Serving the built page and driving it in headless Chromium.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const chromiumArgs = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// A free local port.
export function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.unref();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// Serves `folder` at http://127.0.0.1:PORT/ until stop() is called; the URL
// of FAZORYS_WEB_URL is used instead when it is set.
export async function servePage(folder) {
    if (process.env.FAZORYS_WEB_URL)
        return { url: process.env.FAZORYS_WEB_URL, stop: async () => {} };
    return serveFolder(folder);
}

// Serves `folder` itself, whatever FAZORYS_WEB_URL says.
export async function serveFolder(folder) {
    const port = await freePort();
    const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port), '--directory', folder],
        { stdio: ['ignore', 'ignore', 'ignore'] });
    const url = `http://127.0.0.1:${port}/`;
    for (let i = 0; i < 100; i++) {
        try {
            const response = await fetch(url);
            if (response.ok)
                break;
        } catch {
            await new Promise(r => setTimeout(r, 100));
        }
    }
    return {
        url,
        stop: () => new Promise(resolve => {
            server.once('exit', resolve);
            server.kill();
        }),
    };
}

export async function launchBrowser() {
    const { mkdtemp } = await import('node:fs/promises');
    const { tmpdir } = await import('node:os');
    const { join } = await import('node:path');
    const profile = await mkdtemp(join(tmpdir(), 'fazorys-chromium-'));
    return chromium.launchPersistentContext(profile, {
        executablePath: process.env.FAZORYS_CHROMIUM || '/usr/bin/chromium',
        args: chromiumArgs,
        headless: true,
        acceptDownloads: true,
        viewport: { width: 1366, height: 745 },
        locale: 'pl-PL',
    });
}

// A fresh page, loaded and ready.
export async function openPage(context, url) {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(String(e)));
    await page.goto(url);
    await page.evaluate(() => window.fazorysReady);
    page.errors = errors;
    return page;
}

// The served page and the browser that a test file's tests share: started
// before its first test and stopped after its last ({server, context} are
// set by the time a test runs).
export function sharedBrowser(folder) {
    const shared = { server: null, context: null };
    before(async () => {
        shared.server = await servePage(folder);
        shared.context = await launchBrowser();
    });
    after(async () => {
        await shared.context.close();
        await shared.server.stop();
    });
    return shared;
}
