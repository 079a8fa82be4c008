// The page's JavaScript modules as a graph: which module imports which
// (static imports, re-exports and import() of a fixed name), the import
// cycles in it, and what a module does when it is loaded beyond defining
// things. The page's modules import each other as a tree and do their work
// from the functions main.js calls, so they can be loaded in any order: a
// module that reads an import while it loads fails with "Cannot access 'x'
// before initialization" as soon as a cycle or another order loads it first.
//
//   node tests/web/page_modules.mjs [FOLDER]
//
// checks FOLDER (web/page/ by default), prints every cycle and every
// statement that works at load, and exits with 1 when there is any.
import { parse } from 'acorn';
import { readdir, readFile } from 'node:fs/promises';
import { join, posix } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

// The module whose top level starts the page.
export const entryModule = 'main.js';

export function parseModule(source) {
    return parse(source, { ecmaVersion: 'latest', sourceType: 'module', locations: true });
}

// Every node of the tree under `node`, itself first.
function* nodes(node) {
    if (Array.isArray(node)) {
        for (const child of node)
            yield* nodes(child);
    } else if (node && typeof node.type === 'string') {
        yield node;
        for (const [key, value] of Object.entries(node)) {
            if (key !== 'loc' && value && typeof value === 'object')
                yield* nodes(value);
        }
    }
}

// A string the parser gives as a constant: a literal or a template without
// substitutions; null for anything computed.
function constantString(node) {
    if (node.type === 'Literal' && typeof node.value === 'string')
        return node.value;
    if (node.type === 'TemplateLiteral' && node.expressions.length === 0)
        return node.quasis[0].value.cooked;
    return null;
}

// The names a module imports: [{specifier, line}], specifier null for an
// import() whose name is computed (which no check can follow).
export function importsOf(ast) {
    const found = [];
    for (const node of nodes(ast)) {
        if (node.type === 'ImportDeclaration' || node.type === 'ExportAllDeclaration' ||
            (node.type === 'ExportNamedDeclaration' && node.source))
            found.push({ specifier: node.source.value, line: node.loc.start.line });
        else if (node.type === 'ImportExpression')
            found.push({ specifier: constantString(node.source), line: node.loc.start.line });
    }
    return found;
}

// The names a module's import declarations bind.
function importedNames(ast) {
    const names = new Set();
    for (const statement of ast.body) {
        if (statement.type === 'ImportDeclaration') {
            for (const specifier of statement.specifiers)
                names.add(specifier.local.name);
        }
    }
    return names;
}

// What evaluating `node` at load does beyond forming a value: the first
// node that calls, constructs, assigns, awaits, reads a property (a getter
// may run) or reads an imported binding; null when there is none. Function
// bodies are not entered: they run when called.
function workIn(node, imported) {
    if (!node)
        return null;
    switch (node.type) {
    case 'Literal':
    case 'ArrowFunctionExpression':
    case 'FunctionExpression':
        return null;
    case 'Identifier':
        return imported.has(node.name) ? node : null;
    case 'TemplateLiteral':
        return firstWork(node.expressions, imported);
    case 'UnaryExpression':
        return node.operator === 'delete' ? node : workIn(node.argument, imported);
    case 'BinaryExpression':
    case 'LogicalExpression':
        return workIn(node.left, imported) || workIn(node.right, imported);
    case 'ConditionalExpression':
        return firstWork([node.test, node.consequent, node.alternate], imported);
    case 'ArrayExpression':
        return firstWork(node.elements, imported);
    case 'SpreadElement':
        return workIn(node.argument, imported);
    case 'ObjectExpression':
        return firstWork(node.properties.flatMap(p =>
            p.type === 'SpreadElement' ? [p] : [p.computed ? p.key : null, p.value]), imported);
    case 'ClassExpression':
    case 'ClassDeclaration':
        return workIn(node.superClass, imported) || firstWork(node.body.body.flatMap(member => {
            if (member.type === 'StaticBlock')
                return [member];
            return [member.computed ? member.key : null, member.static ? member.value : null];
        }), imported);
    default:
        return node;
    }
}

function firstWork(list, imported) {
    for (const node of list) {
        const work = workIn(node, imported);
        if (work)
            return work;
    }
    return null;
}

// The statements of a module that do work when it is loaded: [{line, text}].
// Imports, exports, functions, classes and variables whose values are
// formed without work are definitions; anything else is work.
export function workAtLoad(ast, source) {
    const imported = importedNames(ast);
    const work = [];
    for (const statement of ast.body) {
        let node = statement;
        if (node.type === 'ExportNamedDeclaration' || node.type === 'ExportDefaultDeclaration')
            node = node.declaration;
        let found;
        if (!node || node.type === 'ImportDeclaration' || node.type === 'ExportAllDeclaration' ||
            node.type === 'FunctionDeclaration')
            found = null;
        else if (node.type === 'VariableDeclaration')
            found = firstWork(node.declarations.map(d => d.init), imported);
        else if (node.type === 'ClassDeclaration')
            found = workIn(node, imported);
        else if (statement.type === 'ExportDefaultDeclaration')
            found = workIn(node, imported);
        else
            found = statement;
        if (found)
            work.push({ line: found.loc.start.line, text: source.slice(found.start, found.end).split('\n')[0] });
    }
    return work;
}

// The import cycles of `graph` (name -> [imported names]): each as the list
// of names along it, the first name again at its end. One cycle is given for
// every import that closes one in a depth-first walk, so the list is empty
// exactly when the graph has no cycle.
export function findCycles(graph) {
    const cycles = [];
    const state = new Map(); // name -> 'open' while on the path, 'done' after
    const path = [];
    const visit = name => {
        state.set(name, 'open');
        path.push(name);
        for (const next of graph.get(name) ?? []) {
            if (state.get(next) === 'open')
                cycles.push([...path.slice(path.indexOf(next)), next]);
            else if (!state.has(next))
                visit(next);
        }
        path.pop();
        state.set(name, 'done');
    };
    for (const name of [...graph.keys()].sort()) {
        if (!state.has(name))
            visit(name);
    }
    return cycles;
}

// The problems of the modules in `files` (name -> source), as lines of text:
// imports that cannot be followed, cycles, and work at load outside the
// entry module.
export function checkModules(files) {
    const problems = [];
    const graph = new Map();
    for (const [name, source] of files) {
        let ast;
        try {
            ast = parseModule(source);
        } catch (e) {
            problems.push(`${name}: cannot be read as a module: ${e.message}`);
            continue;
        }
        const edges = [];
        for (const { specifier, line } of importsOf(ast)) {
            if (specifier === null) {
                problems.push(`${name}:${line}: import() of a computed name`);
                continue;
            }
            if (!specifier.startsWith('./') && !specifier.startsWith('../'))
                continue; // not a file of the page
            const target = posix.normalize(posix.join(posix.dirname(name), specifier));
            if (files.has(target))
                edges.push(target);
        }
        graph.set(name, edges);
        if (name !== entryModule) {
            for (const { line, text } of workAtLoad(ast, source))
                problems.push(`${name}:${line}: works when loaded: ${text}`);
        }
    }
    for (const cycle of findCycles(graph))
        problems.push(`import cycle: ${cycle.join(' -> ')}`);
    return problems;
}

// The page's modules in `folder`: name -> source. Files the build makes
// (the core's fazorys_core.js) are not there and count as no module of it.
export async function readPageModules(folder) {
    const files = new Map();
    for (const name of (await readdir(folder)).filter(n => n.endsWith('.js')).sort())
        files.set(name, await readFile(join(folder, name), 'utf8'));
    return files;
}

export const pageFolder = fileURLToPath(new URL('../../web/page/', import.meta.url));

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
    const folder = process.argv[2] || pageFolder;
    const problems = checkModules(await readPageModules(folder));
    for (const problem of problems)
        console.error(problem);
    if (problems.length > 0) {
        console.error(`${folder}: the page's modules must import each other as a tree and work only when called.`);
        process.exit(1);
    }
}
