#!/usr/bin/env node
// Drives the web page in headless Chromium through chromedriver's W3C
// WebDriver and compares what it shows with the native tvime-cli.
// Usage: node tests/web/browser_test.js SITE_DIR TVIME_CLI [SCREENSHOT_DIR]
// Prints "N passed, M failed"; exits 1 when a case failed.
'use strict';

const http = require('http');
const net = require('net');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');

const [site, cli, shots] = process.argv.slice(2);
if (!site || !cli) {
  console.error('usage: browser_test.js SITE_DIR TVIME_CLI [SCREENSHOT_DIR]');
  process.exit(2);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';
const enter = '\uE007';

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function request(port, method, pathName, body) {
  const data = body === undefined ? undefined : JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const req = http.request(
      {
        host: '127.0.0.1', port, method, path: pathName,
        headers: data ? { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) } : {},
      },
      (res) => {
        const chunks = [];
        res.on('data', (chunk) => chunks.push(chunk));
        res.on('end', () => {
          const text = Buffer.concat(chunks).toString('utf8');
          let parsed;
          try {
            parsed = JSON.parse(text);
          } catch {
            reject(new Error(`${method} ${pathName}: ${res.statusCode} ${text.slice(0, 200)}`));
            return;
          }
          if (res.statusCode >= 400) reject(new Error(`${method} ${pathName}: ${JSON.stringify(parsed.value).slice(0, 300)}`));
          else resolve(parsed.value);
        });
      });
    req.on('error', reject);
    if (data) req.write(data);
    req.end();
  });
}

// Waits for `ready` to give a true value, checking every 100 ms, up to `seconds`.
async function until(what, seconds, ready) {
  for (let waited = 0; waited < seconds * 10; waited++) {
    const value = await ready();
    if (value) return value;
    await sleep(100);
  }
  throw new Error(`gave up waiting for ${what}`);
}

// The native report of `equation` under `flags`, as lines.
function nativeReport(flags, equation) {
  const run = spawnSync(cli, [...flags, '--', equation], { encoding: 'utf8', maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`tvime-cli ${flags.join(' ')} failed: ${run.stderr}`);
  return run.stdout.replace(/\n$/, '').split('\n');
}

function nativeRefusal(equation) {
  const run = spawnSync(cli, ['--', equation], { encoding: 'utf8' });
  if (run.status !== 1) throw new Error(`tvime-cli did not refuse ${JSON.stringify(equation)}`);
  return run.stderr.replace(/\n$/, '');
}

class Browser {
  constructor(port, session) {
    this.port = port;
    this.session = session;
  }
  call(method, pathName, body) {
    return request(this.port, method, `/session/${this.session}${pathName}`, body);
  }
  script(source, ...args) {
    return this.call('POST', '/execute/sync', { script: source, args });
  }
  async element(css) {
    const found = await this.call('POST', '/element', { using: 'css selector', value: css });
    return found[elementKey];
  }
  async click(css) {
    await this.call('POST', `/element/${await this.element(css)}/click`, {});
  }
  async type(css, text) {
    await this.call('POST', `/element/${await this.element(css)}/value`, { text });
  }
  async clear(css) {
    await this.call('POST', `/element/${await this.element(css)}/clear`, {});
  }
  async screenshot(name) {
    if (!shots) return;
    const png = await this.call('GET', '/screenshot');
    fs.mkdirSync(shots, { recursive: true });
    fs.writeFileSync(path.join(shots, name), Buffer.from(png, 'base64'));
  }
  idle() {
    return this.script("return document.getElementById('Form1').getAttribute('aria-busy') === 'false';");
  }
  busy() {
    return this.script("return document.getElementById('Form1').getAttribute('aria-busy') === 'true';");
  }
  lineCount() {
    return this.script("return Number(document.getElementById('RichEdit1').dataset.lineCount || 0);");
  }
  dialogText() {
    return this.script(
      "const d = document.getElementById('Feilmelding');" +
        "return d.open ? document.getElementById('FeilmeldingText').textContent : null;");
  }
  // Back to a quiet page between cases: no solve running, no message box, empty entry.
  async reset() {
    await until('the solve to end', 600, () => this.idle());
    await this.script(`
      const box = document.getElementById('Feilmelding');
      if (box.open) box.close();
      document.getElementById('Edit1').value = '';`);
  }
  // Waits until a solve started and ended.
  async solved(seconds) {
    await until('the solve to end', seconds, () => this.idle());
  }
  // Every row of the report as the pane renders it, read by scrolling the
  // pane from top to bottom half a view at a time.
  rows() {
    return this.script(`
      const pane = document.getElementById('RichEdit1');
      const view = window.TvimePage.reportView;
      const rows = [];
      for (let top = 0; ; top += Math.floor(pane.clientHeight / 2)) {
        pane.scrollTop = top;
        view.render();
        for (const row of pane.querySelectorAll('.row')) rows[Number(row.dataset.line)] = row.textContent;
        if (pane.scrollTop + pane.clientHeight >= pane.scrollHeight) break;
      }
      pane.scrollTop = 0;
      view.render();
      return rows;`);
  }
}

function sameLines(actual, expected) {
  if (!Array.isArray(actual) || actual.length !== expected.length)
    return `expected ${expected.length} lines, got ${actual && actual.length}`;
  for (let i = 0; i < expected.length; i++)
    if (actual[i] !== expected[i])
      return `line ${i + 1}: expected ${JSON.stringify(expected[i])}, got ${JSON.stringify(actual[i])}`;
  return null;
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// An equation whose report runs past 100,000 lines: six hundred additions.
const longEquation = 'x=1' + '+99999'.repeat(600);

const cases = [
  {
    name: 'the page starts folded, with empty entry and start values',
    async run(b) {
      await b.screenshot('web-folded.png');
      const state = await b.script(`
        const f = document.getElementById('Form1').getBoundingClientRect();
        const value = (id) => document.getElementById(id).value;
        const checked = (id) => document.querySelector('#' + id + ' input').checked;
        return { width: f.width, height: f.height, entry: value('Edit1'),
          fields: ['Edit6', 'Edit7', 'Edit2', 'Edit3', 'Edit19', 'Edit18', 'Edit20'].map(value),
          disabled: ['Edit7', 'Edit3'].map((id) => document.getElementById(id).disabled),
          switches: ['CheckBox1', 'CheckBox3', 'CheckBox7', 'CheckBox10', 'CheckBox5', 'CheckBox12', 'CheckBox11', 'CheckBox13'].map(checked) };`);
      check(state.width === 851 && state.height === 706, `window ${state.width} x ${state.height}`);
      check(state.entry === '', 'entry not empty');
      check(JSON.stringify(state.fields) === JSON.stringify(['3', 'A', '3', 'A', '20', '-2', '3']), `fields ${state.fields}`);
      check(state.disabled.every(Boolean), 'Grunntal fields editable');
      check(JSON.stringify(state.switches) === JSON.stringify([false, true, true, false, false, false, false, false]), `switches ${state.switches}`);
    },
  },
  {
    name: 'x+2=5 and Enter shows the native report',
    async run(b) {
      await b.type('#Edit1', 'x+2=5' + enter);
      await b.solved(60);
      const problem = sameLines(await b.rows(), nativeReport([], 'x+2=5'));
      check(!problem, problem);
      await b.screenshot('web-report.png');
    },
  },
  {
    name: 'the empty equation is refused in the Feilmelding dialog and the report stays',
    async run(b) {
      const before = await b.rows();
      await b.clear('#Edit1');
      await b.click('#Button1');
      const message = await until('the message box', 30, () => b.dialogText());
      check(message === 'Tvimet skal ha eitt likheitsteikn.', `message ${JSON.stringify(message)}`);
      await b.screenshot('web-refusal.png');
      await b.click('#FeilmeldingOK');
      check((await b.dialogText()) === null, 'dialog still open');
      const problem = sameLines(await b.rows(), before);
      check(!problem, `report changed: ${problem}`);
    },
  },
  {
    name: 'a refused equation keeps the entry line as typed',
    async run(b) {
      await b.type('#Edit1', 'x+2=' + enter);
      const message = await until('the message box', 30, () => b.dialogText());
      check(message === nativeRefusal('x+2='), `message ${JSON.stringify(message)}`);
      await b.click('#FeilmeldingOK');
      check((await b.script("return document.getElementById('Edit1').value;")) === 'x+2=', 'entry changed');
      await b.clear('#Edit1');
    },
  },
  {
    name: 'a pad button appends at the end whatever is selected, caret at the end',
    async run(b) {
      await b.script("const e = document.getElementById('Edit1'); e.value = 'x=52'; e.focus(); e.setSelectionRange(1, 3);");
      await b.click('#Button4');
      await b.click('#Button19');
      const state = await b.script(`const e = document.getElementById('Edit1');
        return { value: e.value, start: e.selectionStart, end: e.selectionEnd, focused: document.activeElement === e };`);
      check(state.value === 'x=52\u00B70', `value ${state.value}`);
      check(state.start === 6 && state.end === 6, `caret ${state.start}..${state.end}`);
      check(state.focused, 'entry line lost the focus');
      await b.clear('#Edit1');
    },
  },
  {
    name: '"Vis valmeny" unfolds to 863 and an option changes the report as its flag does',
    async run(b) {
      const height = () => b.script("return document.getElementById('Form1').getBoundingClientRect().height;");
      await b.click('#CheckBox13 input');
      check((await height()) === 863, 'not unfolded to 863');
      await b.screenshot('web-unfolded.png');
      await b.click('#CheckBox3 input');
      await b.type('#Edit1', 'x+2=5');
      await b.click('#Button1');
      await b.solved(60);
      const problem = sameLines(await b.rows(), nativeReport(['--no-expanded'], 'x+2=5'));
      check(!problem, problem);
      await b.click('#CheckBox3 input');
      await b.click('#CheckBox13 input');
      check((await height()) === 706, 'not folded back to 706');
      await b.clear('#Edit1');
    },
  },
  {
    name: '"Om" opens an About box per press and each "Lukk" closes its own',
    async run(b) {
      await b.click('#Button20');
      await b.click('#Button20');
      const count = () => b.script("return document.querySelectorAll('.about').length;");
      check((await count()) === 2, 'not two About boxes');
      const text = await b.script("return document.querySelector('.about').textContent.replace(/\\s+/g, ' ').trim();");
      check(text === 'Tvime. 2. utgåve. Lukk', `About box reads ${text}`);
      await b.click('.about:last-of-type .close');
      check((await count()) === 1, 'Lukk did not close one box');
      await b.click('.about .close');
      check((await count()) === 0, 'Lukk did not close the other box');
    },
  },
  {
    name: 'a report of over 100,000 lines scrolls to its last line; a second solve meanwhile is ignored',
    async run(b) {
      const expected = nativeReport([], longEquation);
      check(expected.length > 100000, `only ${expected.length} lines`);
      await b.script("document.getElementById('Edit1').value = arguments[0];", longEquation);
      await b.click('#Button1');
      check(await b.busy(), 'the page does not show that it works');
      await b.script("document.getElementById('Edit1').value = 'x+1=2';");
      await b.click('#Button1');
      await b.solved(600);
      check((await b.lineCount()) === expected.length, `report has ${await b.lineCount()} lines`);
      const last = await b.script(`
        const pane = document.getElementById('RichEdit1');
        pane.scrollTop = pane.scrollHeight;
        window.TvimePage.reportView.render();
        const row = pane.querySelector('.row[data-line="' + (Number(pane.dataset.lineCount) - 1) + '"]');
        if (!row) return null;
        const r = row.getBoundingClientRect(), p = pane.getBoundingClientRect();
        return { text: row.textContent, inView: r.top >= p.top && r.bottom <= p.top + pane.clientHeight + 1,
                 rows: pane.querySelectorAll('.row').length };`);
      check(last !== null, 'last line not rendered');
      check(last.text === expected[expected.length - 1], `last line ${JSON.stringify(last.text)}`);
      check(last.inView, 'last line not in view');
      check(last.rows < 100, `${last.rows} rows in the page`);
      const middle = Math.floor(expected.length / 2);
      const shown = await b.script(`
        const pane = document.getElementById('RichEdit1');
        const view = window.TvimePage.reportView;
        pane.scrollTop = arguments[0] * view.rowHeight;
        view.render();
        const row = pane.querySelector('.row[data-line="' + arguments[0] + '"]');
        return row ? row.textContent : null;`, middle);
      check(shown === expected[middle], `line ${middle + 1} reads ${JSON.stringify(shown)}`);
      await b.script("const p = document.getElementById('RichEdit1'); p.scrollTop = 0; document.getElementById('Edit1').value = '';");
    },
  },
  {
    name: 'a report longer than the browser lets a page be tall still reaches every line',
    async run(b) {
      // Three million synthetic lines "line N" put straight into the pane.
      const result = await b.script(`
        const count = 3000000;
        const parts = [];
        const ends = new Uint32Array(count);
        let length = 0;
        for (let i = 0; i < count; i++) {
          const text = 'line ' + i;
          parts.push(text);
          length += text.length;
          ends[i] = length;
        }
        const joined = parts.join('');
        const text = new Uint16Array(length);
        for (let i = 0; i < length; i++) text[i] = joined.charCodeAt(i);
        const view = window.TvimePage.reportView;
        const pane = document.getElementById('RichEdit1');
        view.show(new Tvime.Report(text, ends));
        const lastShown = () => {
          const lines = [...pane.querySelectorAll('.row')].map((r) => Number(r.dataset.line));
          return Math.max(...lines);
        };
        pane.scrollTop = pane.scrollHeight;
        view.render();
        const last = pane.querySelector('.row[data-line="' + (count - 1) + '"]');
        const r = last && last.getBoundingClientRect(), p = pane.getBoundingClientRect();
        pane.scrollTop = Math.floor((pane.scrollHeight - pane.clientHeight) / 2);
        view.render();
        const middle = lastShown();
        pane.scrollTop = 0;
        view.render();
        return { last: last && last.textContent, inView: !!last && r.bottom <= p.top + pane.clientHeight + 1,
                 middle, height: pane.scrollHeight, rows: pane.querySelectorAll('.row').length };`);
      check(result.last === 'line 2999999', `last row ${result.last}`);
      check(result.inView, 'last line not in view');
      check(result.middle > 1400000 && result.middle < 1600000, `middle of the scroll shows line ${result.middle}`);
      check(result.rows < 100, `${result.rows} rows in the page`);
    },
  },
  {
    name: 'a selection across scrolled-away lines and "Kopier alt" copy the report text',
    async run(b) {
      await b.type('#Edit1', 'x+2=5' + enter);
      await b.solved(60);
      const expected = nativeReport([], 'x+2=5');
      const copied = await b.script(`
        const view = window.TvimePage.reportView;
        view.selection = { anchor: { line: 1, column: 2 }, focus: { line: arguments[0], column: 3 } };
        view.render();
        return { selected: view.selectedText(), all: view.allText() };`, expected.length - 1);
      const want = [expected[1].slice(2), ...expected.slice(2, -1), expected[expected.length - 1].slice(0, 3)].join('\n');
      check(copied.selected === want, 'selected text differs from the report');
      check(copied.all === expected.join('\n'), '"Kopier alt" text differs from the report');
      await b.clear('#Edit1');
    },
  },
  {
    name: 'dragging the mouse over rows selects them and Ctrl+C copies them from the report',
    async run(b) {
      await b.type('#Edit1', 'x+2=5' + enter);
      await b.solved(60);
      const expected = nativeReport([], 'x+2=5');
      const row = (line) => b.element(`#RichEdit1 .row[data-line="${line}"]`);
      const width = (line) => b.script(
        `return Math.round(document.querySelector('#RichEdit1 .row[data-line="${line}"]').getBoundingClientRect().width);`);
      const from = await row(1);
      const to = await row(3);
      const fromWidth = await width(1);
      const toWidth = await width(3);
      await b.script("window.copiedText = null; document.addEventListener('copy', (e) => { window.copiedText = e.clipboardData.getData('text/plain'); });");
      await b.call('POST', '/actions', {
        actions: [
          {
            type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
            actions: [
              { type: 'pointerMove', origin: { [elementKey]: from }, x: -Math.floor(fromWidth / 2) + 1, y: 0 },
              { type: 'pointerDown', button: 0 },
              { type: 'pointerMove', origin: { [elementKey]: to }, x: Math.floor(toWidth / 2) + 40, y: 0, duration: 100 },
              { type: 'pointerUp', button: 0 },
            ],
          },
          {
            type: 'key', id: 'keyboard',
            actions: [
              { type: 'pause' }, { type: 'pause' }, { type: 'pause' }, { type: 'pause' },
              { type: 'keyDown', value: '\uE009' }, { type: 'keyDown', value: 'c' },
              { type: 'keyUp', value: 'c' }, { type: 'keyUp', value: '\uE009' },
            ],
          },
        ],
      });
      await b.call('DELETE', '/actions');
      const want = expected.slice(1, 4).join('\n');
      // The browser's own text of a selection over positioned rows has no line
      // breaks; that is why a copy takes its text from the report instead.
      const shown = await b.script('return window.getSelection().toString();');
      check(shown === expected.slice(1, 4).join(''), `the page shows ${JSON.stringify(shown)} selected`);
      const copied = await b.script('return window.copiedText;');
      check(copied === want, `Ctrl+C copied ${JSON.stringify(copied)}`);
    },
  },
  {
    name: 'out of memory in the Worker: a Nynorsk message, entry and report kept, a fresh Worker solves on',
    async run(b, address) {
      await b.call('POST', '/url', { url: address + '?memory-limit=32' });
      await until('the page', 30, () => b.script("return document.readyState === 'complete';"));
      await b.type('#Edit1', 'x+2=5' + enter);
      await b.solved(60);
      const before = await b.rows();
      await b.script("document.getElementById('Edit1').value = arguments[0];", longEquation);
      await b.click('#Button1');
      const message = await until('the message box', 600, () => b.dialogText());
      check(message.startsWith('Tvime har ikkje nok minne til denne rekninga.'), `message ${JSON.stringify(message)}`);
      await b.click('#FeilmeldingOK');
      check((await b.script("return document.getElementById('Edit1').value;")) === longEquation, 'entry changed');
      const kept = sameLines(await b.rows(), before);
      check(!kept, `report changed: ${kept}`);
      await b.script("document.getElementById('Edit1').value = '';");
      await b.type('#Edit1', '(x+1)·2=8' + enter);
      await b.solved(60);
      const problem = sameLines(await b.rows(), nativeReport([], '(x+1)·2=8'));
      check(!problem, `after a fresh Worker: ${problem}`);
      await b.call('POST', '/url', { url: address });
    },
  },
];

async function main() {
  const children = [];
  const stop = () => {
    for (const child of children) if (child.exitCode === null) process.kill(child.pid);
  };
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tvime-chromium-'));
  let passed = 0;
  let failed = 0;
  try {
    const server = spawn(process.execPath, [path.join(__dirname, '..', '..', 'web', 'serve.js'), site, '0'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    children.push(server);
    const address = await new Promise((resolve, reject) => {
      server.stdout.once('data', (data) => resolve(String(data).trim()));
      server.once('exit', () => reject(new Error('the page server did not start')));
    });

    const driverPort = await freePort();
    const driver = spawn('chromedriver', [`--port=${driverPort}`], { stdio: 'ignore' });
    children.push(driver);
    await until('chromedriver', 30, () =>
      request(driverPort, 'GET', '/status').then((s) => s.ready, () => false));

    const binary = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => fs.existsSync(p));
    const session = await request(driverPort, 'POST', '/session', {
      capabilities: {
        alwaysMatch: {
          browserName: 'chrome',
          'goog:chromeOptions': {
            binary,
            args: [
              '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              // Containers often give /dev/shm only 64 MB; long reports would crash the tab.
              '--disable-dev-shm-usage',
              `--user-data-dir=${profile}`, '--window-size=1000,1100',
            ],
          },
        },
      },
    });
    const b = new Browser(driverPort, session.sessionId);
    try {
      await b.call('POST', '/url', { url: address });
      await until('the page', 30, () => b.script("return document.readyState === 'complete' && document.fonts.status === 'loaded';"));
      await b.call('POST', '/timeouts', { script: 300000 });
      for (const testCase of cases) {
        try {
          await b.reset();
          await testCase.run(b, address);
          passed++;
          console.log(`ok    ${testCase.name}`);
        } catch (error) {
          failed++;
          console.log(`FAIL  ${testCase.name}: ${error.message}`);
        }
      }
    } finally {
      await request(driverPort, 'DELETE', `/session/${session.sessionId}`).catch(() => {});
    }
  } finally {
    stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
