// The page's modules import each other as a tree and work only when called
// (no browser needed): the check of page_modules.mjs on web/page/, and the
// check itself on small made-up modules.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { checkModules, pageFolder, readPageModules } from './page_modules.mjs';

const modules = files => new Map(Object.entries(files));

test('the page\'s modules have no import cycle and do no work when loaded', async () => {
    const files = await readPageModules(pageFolder);
    assert.ok(files.has('main.js') && files.has('core.js'), `the page's modules in ${pageFolder}`);
    assert.deepEqual(checkModules(files), []);
});

describe('the check', () => {
    test('finds a cycle through every form of import', () => {
        const cases = [
            ['import', "import { b } from './b.js';", "import { a } from './a.js';"],
            ['re-export', "export * from './b.js';", "export { a } from './a.js';"],
            ['import()', "export const load = () => import('./b.js');", 'export const again = () => import(`./a.js`);'],
        ];
        for (const [form, a, b] of cases) {
            const problems = checkModules(modules({ 'a.js': a, 'b.js': b, 'c.js': "import './a.js';" }));
            assert.deepEqual(problems, ['import cycle: a.js -> b.js -> a.js'], form);
        }
        const longer = modules({
            'a.js': "import './b.js';", 'b.js': "import './c.js';",
            'c.js': "import './d.js'; import './a.js';", 'd.js': '',
        });
        assert.deepEqual(checkModules(longer), ['import cycle: a.js -> b.js -> c.js -> a.js']);
    });

    test('passes a tree whose branches meet, and imports of files the build makes', () => {
        const tree = modules({
            'main.js': "import { a } from './a.js'; import { b } from './b.js'; a(); b();",
            'a.js': "import { c } from './c.js'; import lib from './built.js'; export const a = () => c(lib);",
            'b.js': "import { c } from './c.js'; export function b() { return c(); }",
            'c.js': 'export const c = x => x;',
        });
        assert.deepEqual(checkModules(tree), []);
    });

    test('refuses an import() it cannot follow', () => {
        assert.deepEqual(checkModules(modules({ 'a.js': 'export const load = name => import(`./${name}.js`);' })),
            ['a.js:1: import() of a computed name']);
    });

    test('tells work at load from definitions, outside main.js', () => {
        const work = [
            "import { $ } from './b.js'; const menu = $('menu');",
            "import { canvas } from './b.js'; const w = canvas;",
            "import { canvas } from './b.js'; const size = { width: canvas.width };",
            "document.addEventListener('keydown', () => {});",
            'const parts = new Map();',
            'export default load();',
            'let core = await load();',
            'class Menu { static { build(); } }',
            'class Menu { static items = build(); }',
            'const title = document.title;',
            'if (window.debug) console.log(1);',
            'let a = 0, b = (a = 1);',
        ];
        for (const source of work) {
            const problems = checkModules(modules({ 'a.js': source, 'b.js': 'export const $ = 0, canvas = 0;' }));
            assert.equal(problems.length, 1, source);
            assert.match(problems[0], /^a\.js:1: works when loaded: /, source);
        }
        const definitions = [
            "import { $ } from './b.js'; export const menu = () => $('menu');",
            "import { $ } from './b.js'; const items = [{ id: 'x', run: () => $('x').click() }, ...[1, 2]];",
            'export let core = null; let ready; const kLimit = 1000 * 60, name = `fazorys`, off = -1;',
            'export function init() { document.addEventListener("keydown", () => {}); }',
            'export class UpDown { constructor() { this.position = build(); } static minimum = -9; step() { go(); } }',
            'export default function start() { go(); }',
            "export { c } from './b.js';",
            'const a = 1; export { a as b };',
        ];
        for (const source of definitions) {
            const problems = checkModules(modules({ 'a.js': source, 'b.js': 'export const $ = 0, canvas = 0, c = 0;' }));
            assert.deepEqual(problems, [], source);
        }
        assert.deepEqual(checkModules(modules({ 'main.js': 'await load(); start();' })), [], 'main.js starts the page');
    });
});
