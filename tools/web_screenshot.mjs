// Serves build-web, types a few commands into the page in headless Chromium
// and writes a picture of the whole page, on a phone's screen (390 x 844 CSS
// pixels, the narrow layout) with --phone:
//   node tools/web_screenshot.mjs [--phone] [OUT.png]   (after ./fazorys.sh web has built it)
// playwright-core comes from tests/web (npm ci there).
import { fileURLToPath } from 'node:url';
import { launchBrowser, openPage, servePage } from "../tests/web/support.mjs";

const root = fileURLToPath(new URL('../', import.meta.url));
const phone = process.argv.includes('--phone');
const out = process.argv.slice(2).find(a => a !== '--phone') || 'fazorys-web.png';
const server = await servePage(process.env.FAZORYS_WEB_BUILD || root + 'build-web');
const context = await launchBrowser();
try {
    const page = await openPage(context, server.url);
    if (phone)
        await page.setViewportSize({ width: 390, height: 844 });
    await page.click('#CheckSiatka');
    await page.click('#CheckOs');
    for (const line of ['U1 3 4 k', 'U2 10 60 b', 's Ux U1 U2', 'I1 -2 0 k']) {
        await page.fill('#komenda', line);
        await page.press('#komenda', 'Enter');
    }
    await page.evaluate(() => new Promise(resolve => setTimeout(resolve, 50)));
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: out });
    console.log(`wrote ${out}`);
} finally {
    await context.close();
    await server.stop();
}
