// The page's main paths in Firefox ESR (puppeteer-core over WebDriver BiDi),
// and its pixels against Chromium's.
import { engineSuite } from './engine_suite.mjs';

engineSuite('firefox');
