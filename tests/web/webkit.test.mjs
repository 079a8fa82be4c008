// The page's main paths in WebKit (WebKitGTK's MiniBrowser driven by
// WebKitWebDriver), the engine of Safari and of every browser on an iPhone
// or an iPad, and its pixels against Chromium's.
import { engineSuite } from './engine_suite.mjs';

engineSuite('webkit');
