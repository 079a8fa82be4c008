// The page against the desktop: replays the same logs with the same settings
// in the page (build-web/, through its test API window.fazorys) and in the
// desktop's command line (build/app/fazorys --listing --json --export
// --waveform-export), and compares the listing, the JSON state, the messages,
// and the RGBA pixels of the diagram and of the waveforms.
//
//   node tests/web/differential.mjs [--cases all|none|NAME,NAME] [--seeds A-B]
//        [--keep DIR] [--page build-web] [--binary build/app/fazorys]
//        [--jobs N] [--show N]
//
// The cases are the folders of tests/cli/cases/ (all by default) and the
// generated logs of tools/compare/make_case.py for the seeds A to B. Each case
// runs in a freshly loaded page, as each desktop run is a fresh process: the
// table keeps what deleted phasors held, so a page used before is no clean
// start. Prints "N cases, M differ" with the first difference of every output
// that differs, and exits with 1 when any does (2 when the run cannot start).
import { execFile, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync } from 'node:fs';
import { cp, mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { PNG } from 'pngjs';
import { maskLabels } from './label_mask.mjs';
import { launchChromium, loadPage, servePage } from './page_driver.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// ---------------------------------------------------------------- options

function parseOptions(argv) {
    const options = {
        cases: 'all',
        seeds: null,
        keep: null,
        page: join(repo, 'build-web'),
        binary: join(repo, 'build/app/fazorys'),
        jobs: 2,
        show: 50,
    };
    for (let i = 0; i < argv.length; ++i) {
        const [name, inline] = argv[i].split(/=(.*)/s);
        const value = () => inline ?? argv[++i];
        switch (name) {
        case '--cases': options.cases = value(); break;
        case '--seeds': {
            const match = /^(\d+)(?:-(\d+))?$/.exec(value());
            if (!match)
                usage('--seeds wants A-B, for example 1-1000');
            options.seeds = [Number(match[1]), Number(match[2] ?? match[1])];
            break;
        }
        case '--keep': options.keep = resolve(value()); break;
        case '--page': options.page = resolve(value()); break;
        case '--binary': options.binary = resolve(value()); break;
        case '--jobs': options.jobs = Math.max(1, Number(value())); break;
        case '--show': options.show = Number(value()); break;
        default: usage(`unknown option ${argv[i]}`);
        }
    }
    return options;
}

function usage(message) {
    console.error(`differential: ${message}`);
    console.error('usage: node tests/web/differential.mjs [--cases all|none|NAME,NAME] [--seeds A-B] [--keep DIR] ' +
        '[--page build-web] [--binary build/app/fazorys] [--jobs N] [--show N]');
    process.exit(2);
}

// ---------------------------------------------------------------- cases

// The command line's options, as the page's test API takes them.
const kValueOptions = new Set(['size', 'waveform-size', 'grid-step', 'scale-u', 'scale-i', 'answer', 'pixel-ratio',
    'phase', 'values']);
// A share of the cases draws at other pixel ratios: the page at that ratio
// against --pixel-ratio, case i at kRatioShare[i % kRatioShare.length] unless
// the case names its own.
const kRatioShare = [1, 1, 1, 2, 1, 1, 3, 1, 1, 1.5];
// Every fifth generated case takes its magnitudes as RMS values: the page's
// values set to RMS against --values rms.
const kRmsShare = 5;
// Every fourth generated case draws at an instant: the page at that θ against
// --phase, θ drawn from the seed in [-720, 1080) degrees (negatives and more
// than a turn included), to a thousandth of a degree.
const kPhaseShare = 4;
function phaseForSeed(seed) {
    // mulberry32: the same θ for a seed on every run.
    let t = (seed * 0x9E3779B9 + 0x6D2B79F5) >>> 0;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    const unit = ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    return Math.round(unit * 1800000 - 720000) / 1000;
}
const kFlags = new Set(['grid', 'axes', 'labels', 'label-values', 'fit']);
// Outputs the run chooses itself: a case's own are left out.
const kOutputValues = new Set(['export', 'waveform-export', 'save']);
const kOutputFlags = new Set(['listing', 'json']);

// The decimal separator Qt takes from each locale the cases use.
const kSeparators = { 'C': '.', 'C.UTF-8': '.', 'POSIX': '.', 'en_US.UTF-8': '.', 'pl_PL.UTF-8': ',' };

// A case from its argument lines and VAR=value lines, or {skip: why}.
function caseFromArgs(name, argLines, envLines, folder) {
    const values = {};
    const flags = new Set();
    const angles = []; // --angle A,B, in order
    let file = null;
    for (let i = 0; i < argLines.length; ++i) {
        const arg = argLines[i];
        if (arg.startsWith('--') && arg.length > 2) {
            const [option, inline] = arg.slice(2).split(/=(.*)/s);
            if (option === 'angle') {
                const value = inline ?? argLines[++i];
                const names = value === undefined ? [] : value.split(',');
                if (names.length !== 2 || !names[0] || !names[1])
                    return { skip: `--angle ${value} names no pair` };
                angles.push(names);
            } else if (kValueOptions.has(option) || kOutputValues.has(option)) {
                const value = inline ?? argLines[++i];
                if (value === undefined)
                    return { skip: `--${option} has no value` };
                if (kValueOptions.has(option))
                    values[option] = value;
            } else if (kFlags.has(option) || kOutputFlags.has(option)) {
                if (kFlags.has(option))
                    flags.add(option);
            } else {
                return { skip: `the page has no counterpart of ${arg}` };
            }
        } else if (file === null) {
            // A link is opened by the page as a link, not a file: link.test.mjs
            // compares the page's opening of links with the desktop's.
            if (/^(https?|file):/.test(arg) && arg.includes('#'))
                return { skip: 'FILE is a link (link.test.mjs compares links)' };
            file = arg;
        } else {
            return { skip: 'more than one FILE' };
        }
    }
    const env = { LC_ALL: 'C' };
    for (const line of envLines) {
        const at = line.indexOf('=');
        if (at > 0)
            env[line.slice(0, at)] = line.slice(at + 1);
    }
    const locale = env.LC_ALL;
    if (!(locale in kSeparators))
        return { skip: `no separator known for LC_ALL=${locale}` };
    const size = (text, fallback) => {
        const match = /^(\d{1,9})x(\d{1,9})$/.exec(text ?? fallback);
        return match && { width: Number(match[1]), height: Number(match[2]) };
    };
    const diagram = size(values.size, '1128x743');
    const waveform = size(values['waveform-size'], '942x822');
    if (!diagram || !waveform)
        return { skip: 'a size the command line refuses' };
    // The desktop's options in one spelling, a value always after "=" so that
    // one beginning with "-" stays a value.
    const desktopArgs = [...flags].map((flag) => `--${flag}`);
    for (const [option, value] of Object.entries(values))
        desktopArgs.push(`--${option}=${value}`);
    for (const [from, to] of angles)
        desktopArgs.push(`--angle=${from},${to}`);
    return {
        name,
        folder,
        env,
        desktopArgs,
        file: file === null ? null : resolve(folder, file),
        separator: kSeparators[locale],
        diagram,
        waveform,
        answer: values.answer ?? 'yes',
        fit: flags.has('fit'),
        angles,
        settings: {
            grid: flags.has('grid'),
            axes: flags.has('axes'),
            labels: flags.has('labels'),
            labelValues: flags.has('label-values'),
            gridStepText: values['grid-step'] ?? '40',
            scaleU: values['scale-u'] ?? '1',
            scaleI: values['scale-i'] ?? '1',
        },
        pixelRatio: values['pixel-ratio'] === undefined ? null : Number(values['pixel-ratio']),
        phase: values.phase === undefined ? null : Number(values.phase),
        values: values.values ?? 'peak',
    };
}

// Gives each case its pixel ratio: its own, or the share's.
function assignRatios(cases) {
    cases.forEach((c, i) => {
        if (c.pixelRatio !== null)
            return;
        c.pixelRatio = kRatioShare[i % kRatioShare.length];
        if (c.pixelRatio !== 1)
            c.desktopArgs.push(`--pixel-ratio=${c.pixelRatio}`);
    });
}

async function lines(path) {
    if (!existsSync(path))
        return [];
    const text = await readFile(path, 'utf8');
    const list = text.split('\n');
    while (list.length && list[list.length - 1] === '')
        list.pop();
    return list;
}

// The folders of tests/cli/cases/ the page can replay; the others with why.
async function folderCases(selection) {
    const root = join(repo, 'tests/cli/cases');
    const names = selection === 'all' ? (await readdir(root)).sort() : selection.split(',').filter(Boolean);
    const cases = [];
    const skipped = [];
    for (const name of names) {
        const folder = join(root, name);
        if (!existsSync(folder))
            usage(`no case folder ${name}`);
        const status = (await lines(join(folder, 'expected_status')))[0];
        // A refusal (status 2) tests the command line's options or its files;
        // under a file-size limit only the write is refused and the replay is
        // worth comparing.
        if (status === '2' && !existsSync(join(folder, 'file_size_limit'))) {
            const why = (await lines(join(folder, 'expected_stderr')))[0] ?? 'an option, a size or a file refused';
            skipped.push({ name, why: `the command line refuses it with status 2 (${why.slice(0, 80)})` });
            continue;
        }
        let argLines = (await lines(join(folder, 'args'))).map((arg) => arg.replaceAll('@OUT@', '/nonexistent'));
        // Standard input is read as a file is: its bytes are the log.
        if (argLines.includes('-') && existsSync(join(folder, 'stdin')))
            argLines = argLines.map((arg) => (arg === '-' ? 'stdin' : arg));
        const made = caseFromArgs(name, argLines, await lines(join(folder, 'env')), folder);
        if (made.skip)
            skipped.push({ name, why: made.skip });
        else
            cases.push(made);
    }
    return { cases, skipped };
}

async function generatedCases(first, last, work) {
    const folder = join(work, 'generated');
    await new Promise((ok, fail) =>
        execFile('python3', [join(repo, 'tools/compare/make_case.py'), '--many', String(first), String(last), folder],
            (error) => (error ? fail(error) : ok())));
    const cases = [];
    for (let seed = first; seed <= last; ++seed) {
        const dir = join(folder, String(seed));
        const made = caseFromArgs(`seed ${seed}`, [...(await lines(join(dir, 'args'))), 'log.fzr'],
            await lines(join(dir, 'env')), dir);
        if (made.skip)
            throw new Error(`seed ${seed}: the generator made a case the page cannot replay: ${made.skip}`);
        made.seed = seed;
        if (seed % kRmsShare === 0 && !made.desktopArgs.some((arg) => arg.startsWith('--values='))) {
            made.values = 'rms';
            made.desktopArgs.push('--values=rms');
        }
        if (made.phase === null && seed % kPhaseShare === 0) {
            made.phase = phaseForSeed(seed);
            made.desktopArgs.push(`--phase=${made.phase}`);
        }
        cases.push(made);
    }
    return cases;
}

// ---------------------------------------------------------------- desktop

// The desktop runs are started by small Python helpers, one a job: a fork of
// this process, grown large with pictures and the browser's messages, costs
// more than the run itself.
const kLauncher = `
import base64, json, subprocess, sys
for line in sys.stdin:
    r = json.loads(line)
    try:
        p = subprocess.run([r["binary"]] + r["args"], cwd=r["cwd"], env=r["env"], stdin=subprocess.DEVNULL,
                           capture_output=True)
        out = {"status": p.returncode, "stdout": base64.b64encode(p.stdout).decode(),
               "stderr": base64.b64encode(p.stderr).decode()}
    except OSError as e:
        out = {"status": -1, "stdout": "", "stderr": base64.b64encode(str(e).encode()).decode()}
    sys.stdout.write(json.dumps(out) + "\\n")
    sys.stdout.flush()
`;

class Launcher {
    constructor() {
        this.child = spawn('python3', ['-c', kLauncher], { stdio: ['pipe', 'pipe', 'inherit'] });
        this.waiting = [];
        createInterface({ input: this.child.stdout }).on('line', (line) => this.waiting.shift()(JSON.parse(line)));
    }

    // {status, stdout, stderr} of one run; status -1 when it could not start,
    // below 0 when a signal ended it.
    run(binary, args, { cwd, env }) {
        return new Promise((ok) => {
            this.waiting.push((r) => ok({
                status: r.status,
                stdout: Buffer.from(r.stdout, 'base64').toString('utf8'),
                stderr: Buffer.from(r.stderr, 'base64').toString('utf8'),
            }));
            this.child.stdin.write(JSON.stringify({ binary, args, cwd, env }) + '\n');
        });
    }

    close() {
        this.child.stdin.end();
    }
}

// The RGBA of a PNG file. Qt writes 8-bit RGB or RGBA without interlace; those
// are read here directly (an RGB file reads with alpha 255), anything else by
// pngjs.
function decodePng(bytes) {
    let width = 0, height = 0, depth = 0, colorType = 0, interlace = 0;
    const chunks = [];
    for (let at = 8; at + 8 <= bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            depth = body[8];
            colorType = body[9];
            interlace = body[12];
        } else if (type === 'IDAT') {
            chunks.push(body);
        }
        at += 12 + length;
    }
    let data;
    if (depth === 8 && (colorType === 2 || colorType === 6) && interlace === 0) {
        const channels = colorType === 6 ? 4 : 3;
        const stride = width * channels;
        const raw = inflateSync(Buffer.concat(chunks));
        data = Buffer.alloc(width * height * 4, 255);
        let previous = new Uint8Array(stride);
        let row = new Uint8Array(stride);
        for (let y = 0; y < height; ++y) {
            const start = y * (stride + 1) + 1;
            const filter = raw[start - 1];
            row.set(raw.subarray(start, start + stride));
            if (filter === 1) {
                for (let i = channels; i < stride; ++i)
                    row[i] += row[i - channels];
            } else if (filter === 2) {
                for (let i = 0; i < stride; ++i)
                    row[i] += previous[i];
            } else if (filter === 3) {
                for (let i = 0; i < stride; ++i)
                    row[i] += ((i >= channels ? row[i - channels] : 0) + previous[i]) >> 1;
            } else if (filter === 4) {
                for (let i = 0; i < stride; ++i) {
                    const a = i >= channels ? row[i - channels] : 0;
                    const b = previous[i];
                    const c = i >= channels ? previous[i - channels] : 0;
                    const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
                    row[i] += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                }
            }
            const out = y * width * 4;
            if (channels === 4) {
                data.set(row, out);
            } else {
                for (let x = 0; x < width; ++x) {
                    data[out + 4 * x] = row[3 * x];
                    data[out + 4 * x + 1] = row[3 * x + 1];
                    data[out + 4 * x + 2] = row[3 * x + 2];
                }
            }
            [previous, row] = [row, previous];
        }
    } else {
        const png = PNG.sync.read(bytes);
        ({ width, height, data } = png);
    }
    return { width, height, data, sha: createHash('sha256').update(data).digest('hex') };
}

async function runDesktop(launcher, binary, c) {
    const dir = await mkdtemp(join(tmpdir(), 'fazorys-differential-'));
    try {
        const args = [...c.desktopArgs, '--listing', '--json', '--export', join(dir, 'd.png'), '--waveform-export',
            join(dir, 'w.png')];
        if (c.file !== null)
            args.push(c.file);
        const env = { ...process.env };
        for (const name of ['QT_QPA_PLATFORM', 'DISPLAY', 'WAYLAND_DISPLAY', 'LANG', 'LC_NUMERIC', 'LANGUAGE'])
            delete env[name];
        Object.assign(env, c.env);
        const result = await launcher.run(binary, args, { cwd: c.folder, env });
        if (result.status === 2 || result.status < 0)
            return { refused: `status ${result.status}: ${result.stderr.trim()}` };
        // Standard output holds the listing's lines, then the JSON from a
        // line "{" on (no listing line is "{": each begins with a name, "(" or
        // a digit).
        const all = result.stdout.split('\n');
        const start = all.indexOf('{');
        if (start < 0)
            return { refused: `no JSON in the output: ${result.stderr.trim()}` };
        const diagramBytes = await readFile(join(dir, 'd.png'));
        const waveformBytes = await readFile(join(dir, 'w.png'));
        const stderr = result.stderr.split('\n');
        const waveformLine = stderr.find((line) => line.startsWith('waveform: '));
        return {
            status: result.status,
            listing: all.slice(0, start),
            json: all.slice(start).join('\n'),
            stderr: result.stderr,
            waveformError: waveformLine === undefined ? null : waveformLine.slice('waveform: '.length),
            diagram: decodePng(diagramBytes),
            waveform: decodePng(waveformBytes),
            diagramBytes,
            waveformBytes,
        };
    } finally {
        await rm(dir, { recursive: true, force: true });
    }
}

// ---------------------------------------------------------------- page

// Runs one case in a freshly loaded page; the pixels stay in the page
// (window.__differential) and only their hashes come back.
function pageRun(input) {
    return (async ({ separator, width, height, settings, log, answer, fit, angles, waveWidth, waveHeight, ratio,
        phase, values }) => {
        const f = window.fazorys;
        const hash = async (data) => {
            const digest = await crypto.subtle.digest('SHA-256', data);
            return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
        };
        const out = {};
        f.setPixelRatio(ratio);
        f.setSeparator(separator);
        f.setDiagramSize(width, height);
        out.settingsError = f.setSettings(settings) ?? null;
        f.setValues(values);
        if (log !== null) {
            const bytes = Uint8Array.from(atob(log), (c) => c.charCodeAt(0));
            const opened = await f.openLog(bytes, answer);
            out.open = { error: opened?.error ?? null, line: opened?.line ?? 0 };
        }
        // The instant is in force before the fit, as --phase is on the command
        // line: the fit then keeps every arrow inside for the whole turn.
        if (phase !== null)
            f.setPhase(phase);
        if (fit)
            out.fitError = f.fit() ?? null;
        // The command line marks its angles once the replay and the fit are
        // done; none clears those of the case before.
        f.setAngles(angles);
        out.listing = Array.from(f.listing());
        out.json = f.stateJson();
        const d = f.diagramPixels();
        const w = f.waveformPixels(waveWidth, waveHeight);
        window.__differential = { diagram: d, waveform: w };
        const picture = async (p) => (p && p.data
            ? { width: p.width, height: p.height, sha: await hash(p.data), error: p.error ?? null }
            : { error: p?.error ?? 'no picture' });
        out.diagram = await picture(d);
        // The names' boxes, placed by the core: the text in them is drawn by
        // each platform's own font.
        out.labels = Array.from(f.diagramLabels(), (l) => ({ x: l.x, y: l.y, width: l.width, height: l.height }));
        out.waveform = await picture(w);
        out.waveLabels = Array.from(f.waveformLabels(), (l) => ({ x: l.x, y: l.y, width: l.width, height: l.height }));
        return out;
    })(input);
}

// The RGBA of a picture the last case left in the page.
async function pagePixels(page, which) {
    const base64 = await page.evaluate((key) => {
        const data = window.__differential[key].data;
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000)
            text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        return btoa(text);
    }, which);
    return Buffer.from(base64, 'base64');
}

// ---------------------------------------------------------------- comparison

// The desktop's message on a terminal: shortened as the error box shortens
// it and with its control characters written out.
function terminalMessage(message) {
    let chars = Array.from(message);
    if (chars.length > 400)
        chars = [...chars.slice(0, 200), '\u2026', ...chars.slice(chars.length - 200)];
    return chars.map((ch) => {
        const code = ch.codePointAt(0);
        if (code < 0x20 || code === 0x7f)
            return `\\x${code.toString(16).toUpperCase().padStart(2, '0')}`;
        if (code >= 0x80 && code <= 0x9f)
            return `\\u${code.toString(16).toUpperCase().padStart(4, '0')}`;
        return ch;
    }).join('');
}

const quote = (text) => JSON.stringify(text.length > 160 ? `${text.slice(0, 160)}…` : text);

// Two lines shown from a little before the first character where they part.
function shownApart(a, b) {
    let at = 0;
    while (at < a.length && at < b.length && a[at] === b[at])
        ++at;
    const from = Math.max(0, at - 40);
    const cut = (text) => JSON.stringify(text.slice(from, at + 80)).slice(1, -1);
    const lead = from > 0 ? '…' : '';
    return [`"${lead}${cut(a)}${at + 80 < a.length ? '…' : ''}"`, `"${lead}${cut(b)}${at + 80 < b.length ? '…' : ''}"`];
}

function firstLineDifference(pageLines, desktopLines) {
    const n = Math.max(pageLines.length, desktopLines.length);
    for (let i = 0; i < n; ++i) {
        const mine = pageLines[i];
        const theirs = desktopLines[i];
        if (mine !== theirs) {
            const [a, b] = mine === undefined || theirs === undefined
                ? [mine === undefined ? '(no line)' : quote(mine), theirs === undefined ? '(no line)' : quote(theirs)]
                : shownApart(mine, theirs);
            return `line ${i + 1} of ${desktopLines.length}: page ${a}, desktop ${b}`;
        }
    }
    return null;
}

function firstPixelDifference(pageData, desktop) {
    let first = -1;
    let count = 0;
    let box = [Infinity, Infinity, -1, -1];
    for (let i = 0; i < desktop.data.length; i += 4) {
        if (pageData[i] !== desktop.data[i] || pageData[i + 1] !== desktop.data[i + 1] ||
            pageData[i + 2] !== desktop.data[i + 2] || pageData[i + 3] !== desktop.data[i + 3]) {
            const x = (i / 4) % desktop.width;
            const y = Math.floor(i / 4 / desktop.width);
            if (first < 0)
                first = i;
            ++count;
            box = [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)];
        }
    }
    if (first < 0)
        return 'the same RGBA, yet the hashes differ';
    const rgba = (data, i) => `(${Array.from(data.subarray(i, i + 4)).join(',')})`;
    const x = (first / 4) % desktop.width;
    const y = Math.floor(first / 4 / desktop.width);
    return `${count} pixels differ in x ${box[0]}..${box[2]}, y ${box[1]}..${box[3]}; first at (${x},${y}): ` +
        `page ${rgba(pageData, first)}, desktop ${rgba(desktop.data, first)}`;
}

const labelTextOnly = new Set();

// Whether two texts differ only in numbers that are the same doubles.
function sameDoubles(a, b) {
    const number = /(-?\d[\d.]*(?:e[-+]?\d+)?)/i;
    const x = a.split(number);
    const y = b.split(number);
    return x.length === y.length && x.every((part, i) => part === y[i] || (i % 2 === 1 && Number(part) === Number(y[i])));
}

// Every output of one case that differs, each with its first difference.
async function compare(c, desktop, result, page) {
    const differences = [];
    const add = (output, text) => differences.push({ output, text });
    const listingDiff = firstLineDifference(result.listing, desktop.listing);
    if (listingDiff)
        add('listing', listingDiff);
    if (result.json !== desktop.json) {
        // Told apart: the same doubles written with other digits (a fault of
        // the number format) and other values.
        const output = sameDoubles(result.json, desktop.json) ? 'json number format' : 'json';
        add(output, firstLineDifference(result.json.split('\n'), desktop.json.split('\n')) ?? 'the text differs');
    }

    // The messages: the replay's and the fit's are the JSON's "error"; the
    // waveforms' is on standard error.
    let failure = null;
    try {
        failure = JSON.parse(desktop.json).error ?? null;
    } catch {
        add('json', 'the desktop printed JSON that does not parse');
    }
    if (result.settingsError !== null)
        add('messages', `setSettings gave ${quote(String(result.settingsError))}; the desktop starts without one`);
    if (result.open) {
        const want = failure && failure.line > 0 ? failure : { line: 0, message: null };
        if (result.open.error !== want.message || (want.message !== null && result.open.line !== want.line))
            add('messages', `openLog gave line ${result.open.line} ${quote(String(result.open.error))}, the desktop ` +
                `line ${want.line} ${quote(String(want.message))}`);
    }
    if (c.fit && (failure === null || failure.line === 0)) {
        const want = failure ? failure.message : null;
        if (result.fitError !== want)
            add('messages', `fit() gave ${quote(String(result.fitError))}, the desktop ${quote(String(want))}`);
    }
    const waveError = result.waveform.error === null ? null : terminalMessage(result.waveform.error);
    if (waveError !== desktop.waveformError)
        add('messages', `waveformPixels gave the error ${quote(String(waveError))}, the desktop ` +
            `${quote(String(desktop.waveformError))}`);

    const pixels = {};
    for (const [output, key] of [['diagram pixels', 'diagram'], ['waveform pixels', 'waveform']]) {
        const mine = result[key];
        const theirs = desktop[key];
        if (mine.sha === undefined) {
            add(output, `the page gave no picture (${quote(String(mine.error))}); the desktop wrote one`);
        } else if (mine.width !== theirs.width || mine.height !== theirs.height) {
            add(output, `page ${mine.width}x${mine.height}, desktop ${theirs.width}x${theirs.height}`);
        } else if (mine.sha !== theirs.sha) {
            pixels[key] = await pagePixels(page, key);
            const boxes = key === 'diagram' ? result.labels : result.waveLabels;
            if (boxes.length > 0) {
                // Outside the names' boxes the pixels must be the same.
                const pageMasked = maskLabels(pixels[key], mine.width, mine.height, boxes);
                const desktopMasked = maskLabels(theirs.data, theirs.width, theirs.height, boxes);
                if (pageMasked.equals(desktopMasked))
                    labelTextOnly.add(c);
                else
                    add(output, firstPixelDifference(pageMasked, { ...theirs, data: desktopMasked }));
            } else {
                add(output, firstPixelDifference(pixels[key], theirs));
            }
        }
    }
    return { differences, pixels };
}

function encodePng(width, height, data) {
    const png = new PNG({ width, height });
    data.copy(png.data);
    return PNG.sync.write(png);
}

// Everything needed to look at a differing case again.
async function keepCase(dir, c, desktop, result, compared) {
    const folder = join(dir, c.seed !== undefined ? `seed-${c.seed}` : c.name);
    await mkdir(folder, { recursive: true });
    if (c.file !== null && existsSync(c.file))
        await cp(c.file, join(folder, 'log.fzr'));
    await writeFile(join(folder, 'args'), c.desktopArgs.join('\n') + '\n');
    await writeFile(join(folder, 'env'), Object.entries(c.env).map(([k, v]) => `${k}=${v}`).join('\n') + '\n');
    await writeFile(join(folder, 'differences.txt'),
        compared.differences.map((d) => `${d.output}: ${d.text}`).join('\n') + '\n');
    await writeFile(join(folder, 'desktop_listing.txt'), desktop.listing.join('\n') + '\n');
    await writeFile(join(folder, 'page_listing.txt'), result.listing.join('\n') + '\n');
    await writeFile(join(folder, 'desktop.json'), desktop.json);
    await writeFile(join(folder, 'page.json'), result.json);
    await writeFile(join(folder, 'desktop_stderr.txt'), desktop.stderr);
    await writeFile(join(folder, 'desktop_diagram.png'), desktop.diagramBytes);
    await writeFile(join(folder, 'desktop_waveform.png'), desktop.waveformBytes);
    for (const key of ['diagram', 'waveform']) {
        const data = compared.pixels[key];
        if (data)
            await writeFile(join(folder, `page_${key}.png`), encodePng(result[key].width, result[key].height, data));
    }
}

// ---------------------------------------------------------------- the run

function describe(c) {
    const settings = [`LC_ALL=${c.env.LC_ALL}`, ...c.desktopArgs].join(' ');
    return c.seed !== undefined ? `seed ${c.seed} [${settings}]` : `${c.name} [${settings}]`;
}

async function main() {
    const options = parseOptions(process.argv.slice(2));
    if (!existsSync(options.binary))
        usage(`no desktop binary at ${options.binary}: build it first (./fazorys.sh build)`);
    if (!existsSync(join(options.page, 'index.html')))
        usage(`no page at ${options.page}/index.html: build it first (./fazorys.sh web)`);

    const work = await mkdtemp(join(tmpdir(), 'fazorys-differential-'));
    const started = Date.now();
    try {
        const { cases: folders, skipped } = options.cases === 'none' ? { cases: [], skipped: [] }
            : await folderCases(options.cases);
        const generated = options.seeds ? await generatedCases(options.seeds[0], options.seeds[1], work) : [];
        const cases = [...folders, ...generated];
        assignRatios(cases);
        for (const s of skipped)
            console.log(`skipped ${s.name}: ${s.why}`);

        const server = await servePage(options.page);
        const browser = await launchChromium();
        // Two tabs take turns: while one runs a case, the other loads the
        // page afresh for the next.
        const tabs = [];
        const openTab = async () => {
            // Polish, as the desktop speaks under the C locale.
            const tab = { page: await browser.newPage({ locale: 'pl-PL' }), errors: [] };
            tab.page.on('pageerror', (error) => tab.errors.push(String(error)));
            tab.page.on('crash', () => tab.errors.push('the page crashed'));
            return tab;
        };
        const reload = (tab) => {
            tab.errors = [];
            const start = Date.now();
            tab.loading = loadPage(tab.page, server.url).then(() => Date.now() - start, (error) => {
                tab.loadError = String(error).split('\n')[0];
                return Date.now() - start;
            });
        };
        for (let t = 0; t < Math.min(2, cases.length); ++t) {
            tabs.push(await openTab());
            reload(tabs[t]);
        }

        // The desktop runs ahead of the page on the other cores, a few cases at
        // a time so that their pictures do not pile up.
        const desktopRuns = new Array(cases.length);
        const launchers = Array.from({ length: options.jobs }, () => new Launcher());
        const free = [...launchers];
        const waiting = [];
        const next = () => {
            while (free.length && waiting.length)
                waiting.shift()(free.pop());
        };
        const startDesktop = (i) => {
            if (i >= cases.length || desktopRuns[i])
                return;
            desktopRuns[i] = new Promise((ok) => {
                waiting.push((launcher) => runDesktop(launcher, options.binary, cases[i])
                    .catch((error) => ({ refused: `the run failed: ${error}` }))
                    .then((r) => { free.push(launcher); next(); ok(r); }));
                next();
            });
        };

        const differing = [];
        const byOutput = {};
        const refused = [];
        const retried = [];
        let compared = 0;
        let loadMs = 0;
        let caseMs = 0;
        for (let i = 0; i < cases.length; ++i) {
            for (let j = i; j < i + 2 * options.jobs + 2; ++j)
                startDesktop(j);
            const c = cases[i];
            const log = c.file === null ? null : (await readFile(c.file)).toString('base64');
            const tab = tabs[i % tabs.length];
            const runOnPage = async () => {
                loadMs += await tab.loading;
                try {
                    if (tab.loadError)
                        throw new Error(`the page did not load: ${tab.loadError}`);
                    const start = Date.now();
                    const out = await tab.page.evaluate(pageRun, {
                        separator: c.separator, width: c.diagram.width, height: c.diagram.height, settings: c.settings,
                        log, answer: c.answer, fit: c.fit, angles: c.angles, waveWidth: c.waveform.width,
                        waveHeight: c.waveform.height, ratio: c.pixelRatio, phase: c.phase, values: c.values,
                    });
                    caseMs += Date.now() - start;
                    return out;
                } catch (error) {
                    return { threw: String(error).split('\n')[0] };
                }
            };
            let result = await runOnPage();
            if (result.threw || tab.loadError || tab.errors.length) {
                // Once more in a new tab, so that a load the machine was too
                // busy for is not taken for a difference; a fault of the page
                // shows again, and the second run's outcome is the case's.
                const first = result.threw ?? tab.loadError ?? tab.errors[0];
                await tab.page.close().catch(() => {});
                Object.assign(tab, await openTab(), { loadError: undefined });
                reload(tab);
                result = await runOnPage();
                retried.push({ c, first });
            }
            const desktop = await desktopRuns[i];
            desktopRuns[i] = true; // its pictures may go
            let outcome = null;
            if (desktop.refused) {
                refused.push({ c, why: desktop.refused });
            } else if (result.threw) {
                outcome = { differences: [{ output: 'page', text: `threw: ${result.threw}` }], pixels: {} };
            } else {
                outcome = await compare(c, desktop, result, tab.page);
            }
            const errors = tab.errors;
            if (result.threw || tab.loadError) {
                await tab.page.close().catch(() => {});
                Object.assign(tab, await openTab(), { loadError: undefined });
            }
            reload(tab); // for the case after next
            if (!outcome)
                continue;
            ++compared;
            for (const error of errors)
                outcome.differences.push({ output: 'page', text: `error on the page: ${error}` });
            if (outcome.differences.length) {
                differing.push({ c, differences: outcome.differences });
                for (const output of new Set(outcome.differences.map((d) => d.output)))
                    byOutput[output] = (byOutput[output] ?? 0) + 1;
                if (differing.length <= options.show) {
                    console.log(`DIFFERS ${describe(c)}`);
                    for (const d of outcome.differences)
                        console.log(`    ${d.output}: ${d.text}`);
                }
                if (options.keep && !result.threw)
                    await keepCase(options.keep, c, desktop, result, outcome);
            }
            if ((i + 1) % 500 === 0)
                console.error(`... ${i + 1} of ${cases.length} cases, ${differing.length} differ`);
        }
        await browser.close();
        await server.stop();
        launchers.forEach((launcher) => launcher.close());

        for (const r of refused)
            console.log(`not compared ${describe(r.c)}: the desktop refused it: ${r.why.split('\n')[0]}`);
        for (const r of retried)
            console.log(`run again ${describe(r.c)}: the first run in its tab failed: ${r.first}`);
        if (differing.length > options.show)
            console.log(`(${differing.length - options.show} more differing cases not shown; --show N shows more)`);
        const seconds = (Date.now() - started) / 1000;
        console.log(`waiting for a page load ${(loadMs / Math.max(compared, 1)).toFixed(0)} ms a case, the case itself ` +
            `${(caseMs / Math.max(compared, 1)).toFixed(0)} ms; ${seconds.toFixed(1)} s in all`);
        // The names beside the arrows are drawn by the browser's font: say how
        // many of the cases whose diagram differs have them on.
        const labelled = differing.filter((d) => d.c.settings.labels &&
            d.differences.some((x) => x.output === 'diagram pixels')).length;
        if (byOutput['diagram pixels'])
            byOutput['diagram pixels'] = `${byOutput['diagram pixels']} (${labelled} of them with --labels)`;
        const outputs = Object.entries(byOutput).map(([output, n]) => `${output} ${n}`).join(', ');
        if (labelTextOnly.size)
            console.log(`${labelTextOnly.size} cases with names on differ only inside the names' boxes, where ` +
                'each platform draws the text in its own font');
        console.log(`${compared} cases, ${differing.length} differ${outputs ? ` (${outputs})` : ''}` +
            (skipped.length + refused.length ? `; ${skipped.length + refused.length} not compared` : '') +
            (options.keep && differing.length ? `; kept in ${options.keep}` : ''));
        process.exitCode = differing.length || refused.length ? 1 : 0;
    } finally {
        await rm(work, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(`differential: ${error.stack ?? error}`);
    process.exit(2);
});
