// The page in the three browser engines behind one small interface, so one
// suite drives each the same way:
//   chromium  Debian's Chromium through playwright-core (the reference)
//   firefox   Debian's Firefox ESR through puppeteer-core over WebDriver BiDi
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (classic
//             WebDriver, selenium-webdriver), on an X server of its own
// launchEngine(name, { ratio }) gives an engine whose newTab() loads the page
// and gives a Tab: run(fn, ...args) evaluates fn in the page (awaiting its
// promise; args and result as JSON), type(selector, text), press(selector,
// keys) with keys such as 'Enter' or 'Shift+F10', click(selector), close().
// An engine that cannot start throws with the reason.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumArgs, freePort } from './support.mjs';

export const kViewport = { width: 1366, height: 745 };

// The script that evaluates fn(...args) in the page, whatever the driver.
function expression(fn, args) {
    return `(${fn.toString()})(...${JSON.stringify(args)})`;
}

// Waits until the page's test interface is there, or its start failed:
// then the start-up box's text is the reason.
async function waitForPage(run) {
    const state = await run(() => new Promise(resolve => {
        const started = Date.now();
        const look = () => {
            const box = document.getElementById('StartBox');
            if (window.fazorys)
                resolve({ ready: true });
            else if (window.fazorysStarted === false || (box && box.open))
                resolve({ failed: box ? box.querySelector('.text').textContent : 'the start failed' });
            else if (Date.now() - started > 30000)
                resolve({ failed: 'the page was not ready after 30 s' });
            else
                setTimeout(look, 50);
        };
        look();
    }));
    if (!state.ready)
        throw new Error(`the page did not start: ${state.failed}`);
}

// A tab of a driver with playwright's or puppeteer's page interface (they
// share these calls), the page loaded; `press(page, selector, keys)` presses
// keys as that driver does.
async function pageTab(page, url, press) {
    const run = (fn, ...args) => page.evaluate(expression(fn, args));
    await page.goto(url);
    await waitForPage(run);
    return {
        run,
        goto: async next => (await page.goto(next), await waitForPage(run)),
        type: (selector, text) => page.type(selector, text),
        press: (selector, keys) => press(page, selector, keys),
        click: selector => page.click(selector),
        close: () => page.close(),
    };
}

// ---- Chromium ----------------------------------------------------------------

async function launchChromium({ ratio }) {
    const browser = await chromium.launch({
        executablePath: process.env.FAZORYS_CHROMIUM || '/usr/bin/chromium', args: chromiumArgs, headless: true,
    });
    const context = await browser.newContext({ viewport: kViewport, deviceScaleFactor: ratio, locale: 'pl-PL' });
    return {
        name: 'chromium',
        newTab: async url => pageTab(await context.newPage(), url, (page, selector, keys) => page.press(selector, keys)),
        close: () => browser.close(),
    };
}

// ---- Firefox -----------------------------------------------------------------

function firefoxBinary() {
    return process.env.FAZORYS_FIREFOX || '/usr/bin/firefox-esr';
}

async function launchFirefox({ ratio }) {
    if (!existsSync(firefoxBinary()))
        throw new Error(`Firefox is not installed (${firefoxBinary()}; Debian's firefox-esr)`);
    const { default: puppeteer } = await import('puppeteer-core');
    const browser = await puppeteer.launch({
        browser: 'firefox', protocol: 'webDriverBiDi', executablePath: firefoxBinary(), headless: true,
        defaultViewport: { ...kViewport, deviceScaleFactor: ratio },
        userDataDir: await mkdtemp(join(tmpdir(), 'fazorys-firefox-')),
        // Polish preferred, as the Chromium reference's locale.
        extraPrefsFirefox: { 'intl.accept_languages': 'pl-PL, pl', 'intl.locale.requested': 'pl-PL' },
    });
    return {
        name: 'firefox',
        newTab: async url => pageTab(await browser.newPage(), url, async (page, selector, keys) => {
            await page.focus(selector);
            const parts = keys.split('+');
            const key = parts.pop();
            for (const m of parts)
                await page.keyboard.down(m);
            await page.keyboard.press(key);
            for (const m of parts.reverse())
                await page.keyboard.up(m);
        }),
        close: () => browser.close(),
    };
}

// ---- WebKit ------------------------------------------------------------------

// WebKitGTK's MiniBrowser, in the library folder of the machine's triplet.
export function miniBrowserBinary() {
    if (process.env.FAZORYS_MINIBROWSER)
        return process.env.FAZORYS_MINIBROWSER;
    for (const lib of ['/usr/lib', '/usr/libexec']) {
        let entries = [];
        try {
            entries = readdirSync(lib);
        } catch {
            continue;
        }
        for (const entry of ['', ...entries]) {
            const path = join(lib, entry, 'webkit2gtk-4.1', 'MiniBrowser');
            if (existsSync(path))
                return path;
        }
    }
    return null;
}

function waitForExit(child) {
    return new Promise(resolve => {
        if (child.exitCode !== null || child.signalCode !== null)
            resolve();
        else
            child.once('exit', resolve);
    });
}

// Starts `command` and waits until `ready()` is true, or fails with what it
// printed.
async function startProcess(command, args, env, ready, what) {
    const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', d => (output += d));
    child.stderr.on('data', d => (output += d));
    let failed = null;
    child.once('error', e => (failed = e));
    for (let i = 0; i < 200; i++) {
        if (failed || child.exitCode !== null)
            throw new Error(`${what} did not start: ${failed || output.trim() || 'exit ' + child.exitCode}`);
        if (await ready())
            return child;
        await new Promise(r => setTimeout(r, 50));
    }
    child.kill();
    throw new Error(`${what} did not start in 10 s: ${output.trim()}`);
}

async function launchWebKit({ ratio }) {
    const miniBrowser = miniBrowserBinary();
    if (!miniBrowser)
        throw new Error("WebKitGTK's MiniBrowser is not installed (Debian's libwebkit2gtk-4.1-0)");
    const driverBinary = process.env.FAZORYS_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
    if (!existsSync(driverBinary))
        throw new Error(`WebKitWebDriver is not installed (${driverBinary}; Debian's webkit2gtk-driver)`);
    // An X server of its own, so the suite needs no display and no window
    // manager; GDK_SCALE gives the browser its pixel ratio.
    let display = 90 + Math.floor(Math.random() * 400);
    while (existsSync(`/tmp/.X11-unix/X${display}`))
        display++;
    const xvfb = await startProcess('Xvfb', [`:${display}`, '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
        process.env, async () => existsSync(`/tmp/.X11-unix/X${display}`), 'Xvfb');
    const port = await freePort();
    const env = {
        ...process.env, DISPLAY: `:${display}`, GDK_SCALE: String(ratio), GDK_BACKEND: 'x11',
        LANG: 'pl_PL.UTF-8', LANGUAGE: 'pl_PL:pl', WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    };
    delete env.WAYLAND_DISPLAY;
    const server = `http://127.0.0.1:${port}`;
    let driverProcess;
    try {
        driverProcess = await startProcess(driverBinary, [`--port=${port}`, '--host=127.0.0.1'], env, async () => {
            try {
                return (await fetch(`${server}/status`)).ok;
            } catch {
                return false;
            }
        }, 'WebKitWebDriver');
    } catch (e) {
        xvfb.kill();
        throw e;
    }
    const { Builder, Key } = await import('selenium-webdriver');
    const stop = async () => {
        driverProcess.kill();
        await waitForExit(driverProcess);
        xvfb.kill();
        await waitForExit(xvfb);
    };
    let driver;
    try {
        driver = await new Builder().usingServer(server).withCapabilities({
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
        }).build();
        await driver.manage().window().setRect({ x: 0, y: 0, ...kViewport });
        await driver.manage().setTimeouts({ script: 120000 });
    } catch (e) {
        await stop();
        throw new Error(`MiniBrowser did not start under WebKitWebDriver: ${e.message}`);
    }
    const keyOf = name => ({
        Enter: Key.ENTER, Escape: Key.ESCAPE, ArrowDown: Key.ARROW_DOWN, ArrowUp: Key.ARROW_UP, Home: Key.HOME,
        End: Key.END, F10: Key.F10, Shift: Key.SHIFT, Control: Key.CONTROL, Tab: Key.TAB, Space: Key.SPACE,
    })[name] ?? name;
    const run = async (fn, ...args) => {
        const result = await driver.executeAsyncScript(
            `const done = arguments[arguments.length - 1];
             Promise.resolve().then(() => ${expression(fn, args)})
                 .then(value => done({ value: value === undefined ? null : value }),
                       error => done({ error: String(error && error.stack || error) }));`);
        if (result.error)
            throw new Error(result.error);
        return result.value;
    };
    // One window: a tab is the window, loaded again.
    return {
        name: 'webkit',
        async newTab(url) {
            await driver.get(url);
            await waitForPage(run);
            return {
                run,
                goto: async next => (await driver.get(next), await waitForPage(run)),
                async type(selector, text) {
                    await driver.findElement({ css: selector }).sendKeys(text);
                },
                async press(selector, keys) {
                    await run(s => document.querySelector(s).focus(), selector);
                    const parts = keys.split('+').map(keyOf);
                    const key = parts.pop();
                    let actions = driver.actions();
                    for (const m of parts)
                        actions = actions.keyDown(m);
                    actions = actions.keyDown(key).keyUp(key);
                    for (const m of parts.reverse())
                        actions = actions.keyUp(m);
                    await actions.perform();
                },
                click: async selector => driver.findElement({ css: selector }).click(),
                close: async () => {},
            };
        },
        async close() {
            try {
                await driver.quit();
            } finally {
                await stop();
            }
        },
    };
}

export function launchEngine(name, { ratio = 1 } = {}) {
    if (name === 'chromium')
        return launchChromium({ ratio });
    if (name === 'firefox')
        return launchFirefox({ ratio });
    if (name === 'webkit')
        return launchWebKit({ ratio });
    throw new Error(`no engine ${name}`);
}
