// Serves build-web, types a few commands into the page in headless Chromium
// and writes a picture of the whole page:
//   node tools/web_screenshot.mjs [OUT.png]   (after ./fazorys.sh web has built it)
// playwright-core comes from tests/web (npm ci there).
import { fileURLToPath } from 'node:url';
import { launchBrowser, openPage, servePage } from "../tests/web/support.mjs";

const root = fileURLToPath(new URL('../', import.meta.url));
const out = process.argv[2] || 'fazorys-web.png';
const server = await servePage(process.env.FAZORYS_WEB_BUILD || root + 'build-web');
const context = await launchBrowser();
try {
    const page = await openPage(context, server.url);
    await page.click('#CheckSiatka');
    await page.click('#CheckOs');
    for (const line of ['U1 3 4 k', 'U2 10 60 b', 's Ux U1 U2', 'I1 -2 0 k']) {
        await page.fill('#komenda', line);
        await page.press('#komenda', 'Enter');
    }
    await page.evaluate(() => new Promise(resolve => setTimeout(resolve, 50)));
    await page.screenshot({ path: out });
    console.log(`wrote ${out}`);
} finally {
    await context.close();
    await server.stop();
}
