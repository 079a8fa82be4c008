// What the differential run and the page benchmark add to support.mjs: a
// browser that can open fresh contexts (a cold load has nothing cached), and
// loading the page again in a tab already open, as a reload does.
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { chromiumArgs, servePage as serve } from './support.mjs';

export { servePage } from './support.mjs';

// `extraArgs`: switches added to the usual ones.
export function launchChromium(extraArgs = []) {
    return chromium.launch({
        executablePath: process.env.FAZORYS_CHROMIUM || '/usr/bin/chromium',
        args: [...chromiumArgs, ...extraArgs],
        headless: true,
    });
}

// Loads the page in `page` and waits for its test API.
export async function loadPage(page, url) {
    await page.goto(url);
    await page.evaluate(async () => {
        await window.fazorysReady;
        if (!window.fazorys)
            throw new Error('window.fazorysReady resolved but window.fazorys is missing');
    });
}

// The served page and a Chromium that a test file's tests share, started
// before its first test and stopped after its last ({server, browser} are
// set by the time a test runs).
export function sharedChromium(folder) {
    const shared = { server: null, browser: null };
    before(async () => {
        shared.server = await serve(folder);
        shared.browser = await launchChromium();
    });
    after(async () => {
        await shared.browser.close();
        await shared.server.stop();
    });
    return shared;
}
