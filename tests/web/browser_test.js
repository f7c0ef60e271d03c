#!/usr/bin/env node
// Drives the web page in Chromium (headless, chromedriver) and in WebKitGTK
// (WebKitWebDriver with its MiniBrowser on an Xvfb display) over W3C
// WebDriver, and compares what it shows with the native tvime-cli and with
// the window description the page is written from (the site's form.js).
// The page is served from a sub-path. axe-core runs inside the page.
// Usage: node tests/web/browser_test.js SITE_DIR TVIME_CLI [SCREENSHOT_DIR]
//   TVIME_AXE: axe.min.js (scripts/test-web.sh installs it); TVIME_BROWSERS:
//   "chromium webkit" (the default) or one of them; TVIME_CASES: a pattern
//   the names of the cases to run match (all by default).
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
const form = require(path.resolve(site, 'form.js'));
const axeSource = process.env.TVIME_AXE ? fs.readFileSync(process.env.TVIME_AXE, 'utf8') : null;
const browsers = (process.env.TVIME_BROWSERS || 'chromium webkit').split(/\s+/).filter(Boolean);
const chosen = new RegExp(process.env.TVIME_CASES || '');
const basePath = '/skule/tvime/';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';
const keys = { enter: '\uE007', tab: '\uE004', escape: '\uE00C', shift: '\uE008', down: '\uE015', control: '\uE009' };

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

// The page server, restartable on the same port so the origin (and its
// service worker) stays the same when the network comes back.
class PageServer {
  constructor(folder = site) {
    this.folder = folder;
  }
  async start(port) {
    this.child = spawn(process.execPath, [path.join(__dirname, '..', '..', 'tools', 'web', 'serve.js'), this.folder, String(port || 0), basePath], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    this.address = await new Promise((resolve, reject) => {
      this.child.stdout.once('data', (data) => resolve(String(data).trim()));
      this.child.once('exit', () => reject(new Error('the page server did not start')));
    });
    this.port = Number(new URL(this.address).port);
    return this.address;
  }
  stop() {
    if (!this.child || this.child.exitCode !== null) return Promise.resolve();
    return new Promise((resolve) => {
      this.child.once('exit', resolve);
      this.child.kill();
    });
  }
}

class Browser {
  constructor(engine, port, session) {
    this.engine = engine;
    this.port = port;
    this.session = session;
  }
  call(method, pathName, body) {
    return request(this.port, method, `/session/${this.session}${pathName}`, body);
  }
  script(source, ...args) {
    return this.call('POST', '/execute/sync', { script: source, args });
  }
  asyncScript(source, ...args) {
    return this.call('POST', '/execute/async', { script: source, args });
  }
  cdp(cmd, params) {
    return this.call('POST', '/goog/cdp/execute', { cmd, params: params || {} });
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
  // Real key presses to whatever has the focus; `chord` keys are held around each.
  async press(keyList, chord = []) {
    const actions = [];
    for (const key of keyList) {
      for (const held of chord) actions.push({ type: 'keyDown', value: held });
      actions.push({ type: 'keyDown', value: key }, { type: 'keyUp', value: key });
      for (const held of chord.slice().reverse()) actions.push({ type: 'keyUp', value: held });
    }
    await this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    await this.call('DELETE', '/actions');
  }
  focused() {
    return this.script('const a = document.activeElement; return a ? (a.id || (a.closest("[id]") || {}).id || a.tagName) : null;');
  }
  async screenshot(name) {
    if (!shots) return;
    const png = await this.call('GET', '/screenshot');
    fs.mkdirSync(shots, { recursive: true });
    fs.writeFileSync(path.join(shots, this.engine === 'chromium' ? name : `webkit-${name}`), Buffer.from(png, 'base64'));
  }
  // The viewport (the page's inner size) set to width × height CSS pixels; in
  // WebKit as near as MiniBrowser's window allows (see probeFrame).
  async viewport(width, height) {
    if (this.engine === 'chromium') {
      await this.cdp('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
    } else {
      let outer = { width, height };
      for (let attempt = 0; attempt < 3; attempt++) {
        await this.call('POST', '/window/rect', outer);
        const inner = await this.script('return [window.innerWidth, window.innerHeight];');
        if (inner[0] === width && inner[1] === height) break;
        outer = { width: outer.width + width - inner[0], height: outer.height + height - inner[1] };
      }
    }
    await this.script('window.TvimePage.fitToViewport();');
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
  async open(address) {
    await this.call('POST', '/url', { url: address });
    await until('the page', 60, () =>
      this.script("return document.readyState === 'complete' && !!window.TvimePage && document.fonts.status === 'loaded';").catch(() => false));
  }
  // Back to a quiet page between cases: no solve running, no box, folded, empty entry.
  async reset() {
    await until('the solve to end', 600, () => this.idle());
    await this.script(`
      for (const box of document.querySelectorAll('dialog[open]')) box.close();
      document.getElementById('ReportMenu').hidden = true;
      const fold = document.querySelector('#CheckBox13 input');
      if (fold.checked) fold.click();
      document.getElementById('Edit1').value = '';`);
  }
  async solved(seconds) {
    await until('the solve to end', seconds, () => this.idle());
  }
  async solve(equation) {
    await this.script("document.getElementById('Edit1').value = arguments[0];", equation);
    await this.click('#Button1');
    await this.solved(120);
  }
  // Every row of the report as the pane renders it, read by scrolling the
  // pane from top to bottom half a view at a time.
  rows() {
    return this.script(`
      const pane = document.getElementById('RichEdit1');
      const view = window.TvimePage.reportView;
      const rows = [];
      for (let top = 0; ; top += Math.max(13, Math.floor(pane.clientHeight / 2))) {
        pane.scrollTop = top;
        view.render();
        for (const row of pane.querySelectorAll('.row')) rows[Number(row.dataset.line)] = row.textContent;
        if (pane.scrollTop + pane.clientHeight >= pane.scrollHeight) break;
      }
      pane.scrollTop = 0;
      view.render();
      return rows;`);
  }
  // Each control's place relative to the window and whether it is shown.
  // In the page, or in the probe frame when one is open (see probeFrame).
  places() {
    return this.script(`
      const probe = document.getElementById('Probe');
      const w = probe ? probe.contentWindow : window;
      const doc = w.document;
      const f = doc.getElementById('Form1').getBoundingClientRect();
      const out = {};
      for (const el of doc.querySelectorAll('#Form1 > .placed')) {
        const r = el.getBoundingClientRect();
        out[el.id] = { left: r.left - f.left, top: r.top - f.top, width: r.width, height: r.height,
                       right: r.right, bottom: r.bottom, shown: w.getComputedStyle(el).display !== 'none' };
      }
      return { form: { width: f.width, height: f.height }, controls: out,
               viewport: [w.innerWidth, w.innerHeight],
               scrollWidth: doc.documentElement.scrollWidth };`);
  }
  // MiniBrowser's window cannot be sized to every viewport (it has a least
  // width wider than a phone): the page is opened in a frame of the size
  // instead, laid out as it would be there.
  async probeFrame(width, height) {
    await this.script(`
      let frame = document.getElementById('Probe');
      if (!frame) {
        const backdrop = document.createElement('div');
        backdrop.id = 'ProbeBackdrop';
        backdrop.style.cssText = 'position:fixed;inset:0;z-index:98;background:#fff';
        document.body.append(backdrop);
        frame = document.createElement('iframe');
        frame.id = 'Probe';
        frame.title = 'Tvime';
        frame.style.cssText = 'position:fixed;left:0;top:0;border:0;z-index:99;background:#fff';
        frame.src = location.href;
        document.body.append(frame);
      }
      frame.style.width = arguments[0] + 'px';
      frame.style.height = arguments[1] + 'px';`, width, height);
    await until('the page in the frame', 30, () => this.script(`const f = document.getElementById('Probe');
      return !!(f && f.contentWindow.TvimePage && f.contentDocument.readyState === 'complete');`));
    await this.script("document.getElementById('Probe').contentWindow.TvimePage.fitToViewport();");
  }
  closeProbe() {
    return this.script("for (const id of ['Probe', 'ProbeBackdrop']) { const e = document.getElementById(id); if (e) e.remove(); }");
  }
  // Runs `source` with `w` the page's window, or the probe frame's.
  scoped(source, ...args) {
    return this.script(`const probe = document.getElementById('Probe');
      const w = probe ? probe.contentWindow : window;
      ${source}`, ...args);
  }
  // The window with the probe frame at its top left on white (an element
  // screenshot of a frame leaves parts of it unpainted in WebKitGTK).
  async shotOfProbe(name) {
    await this.scoped('w.scrollTo(0, 0);');
    await this.screenshot(name);
  }
  async axe(state) {
    if (!axeSource) throw new Error('TVIME_AXE is not set');
    await this.script(`if (!window.axe) { const s = document.createElement('script'); s.textContent = arguments[0]; document.head.append(s); }`, axeSource);
    const result = await this.asyncScript(`
      const done = arguments[arguments.length - 1];
      // The digit keys are named by their number words ("ein" for "1"), as the
      // window description says: the one rule that wants the digit itself in
      // the name is left out.
      axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
                          rules: { 'label-content-name-mismatch': { enabled: false } } })
        .then((r) => done(r.violations.map((v) => v.id + ' (' + v.nodes.map((n) => n.target.join(' ')).slice(0, 4).join(', ') + ')')),
              (e) => done(['axe failed: ' + e]));`);
    check(result.length === 0, `axe ${state}: ${result.join('; ')}`);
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

// The report's result line as the live region says it.
function resultLine(lines) {
  const at = lines.indexOf('Utfall:');
  return `Utfall: ${lines[at + 1]}`;
}

// The controls in the description's (tab) order, and those outside the option panel.
const described = form.controls;
const outsidePanel = described.filter((c) => !c.inPanel);
const expectedRole = { edit: 'textbox', button: 'button', padButton: 'button', checkBox: 'checkbox', reportPane: 'listbox' };

// An equation whose report runs past 100,000 lines: six hundred additions.
const longEquation = 'x=1' + '+99999'.repeat(600);
// A sum of two 520-digit numbers: about 50 MB of report, more than a Worker
// held to 64 MB can build.
const nines = '9'.repeat(520);
const tooBig = `x=${nines}+${nines}`;

// Checks every described control lies at its place (shown ones only when folded).
function checkDesignPlaces(places, unfolded) {
  const wanted = unfolded ? form.unfoldedHeight : form.foldedHeight;
  check(places.form.width === form.clientWidth && places.form.height === wanted,
    `window ${places.form.width} x ${places.form.height}, not ${form.clientWidth} x ${wanted}`);
  for (const c of described) {
    const got = places.controls[c.name];
    check(got, `${c.name} missing`);
    check(got.shown === (unfolded || !c.inPanel), `${c.name} shown: ${got.shown}`);
    if (!got.shown) continue;
    // A check box's place is its label's; its box is inside.
    const p = c.place;
    check(got.left === p.left && got.top === p.top && got.width === p.width && got.height === p.height,
      `${c.name} at ${got.left},${got.top} ${got.width}x${got.height}, not ${p.left},${p.top} ${p.width}x${p.height}`);
  }
  for (const l of form.labels) {
    const got = places.controls[l.name];
    check(got && (!unfolded || (got.left === l.left && got.top === l.top)), `${l.name} not at ${l.left},${l.top}`);
    // However wide the browser draws it, a caption ends before its field.
    if (unfolded && l.captions) {
      const field = places.controls[l.captions];
      check(got.left + got.width <= field.left + 0.5, `${l.name} runs under ${l.captions} (${got.left + got.width} > ${field.left})`);
    }
  }
}

// Every control that should be there lies whole inside the viewport's width,
// and (for a fitted window) inside its height too.
function checkInside(places, unfolded, wholeHeight) {
  const [width, height] = places.viewport;
  check(places.scrollWidth <= width, `the page scrolls sideways: ${places.scrollWidth} > ${width}`);
  for (const c of described) {
    const got = places.controls[c.name];
    if (c.inPanel && !unfolded) continue;
    check(got.shown && got.width > 0 && got.height > 0, `${c.name} not shown`);
    check(got.left >= 0 && got.right <= width + 0.5, `${c.name} runs past the viewport's width (${got.left}..${got.right})`);
    if (wholeHeight) check(got.bottom <= height + 0.5, `${c.name} below the viewport (${got.bottom} > ${height})`);
  }
}

// The table of behaviour cases every front end plays: name | steps | entry | focus | solves | box.
const behaviourRows = fs
  .readFileSync(path.join(__dirname, '..', 'behaviour', 'cases.txt'), 'utf8')
  .split('\n')
  .filter((line) => line.trim() && !line.startsWith('#'))
  .map((line) => {
    const [name, steps, entry, focus, solves, box] = line.split('|').map((field) => field.trim());
    return { name, steps: steps.split(/\s+/), entry, focus, solves: Number(solves), box };
  });
const namedKeys = {
  Return: [keys.enter], Tab: [keys.tab], Escape: [keys.escape], space: [' '], End: ['\uE010'], BackSpace: ['\uE003'],
  'ctrl+a': ['a', [keys.control]], 'shift+Tab': [keys.tab, [keys.shift]],
};

// Plays one row's steps with real clicks and key presses.
async function playSteps(b, steps) {
  for (const step of steps) {
    const [verb, ...rest] = step.split(':');
    const argument = rest.join(':');
    if (verb === 'click') {
      await b.click(described.find((c) => c.name === argument).kind === 'checkBox' ? `#${argument} input` : `#${argument}`);
    } else if (verb === 'type') {
      await b.press([...argument]);
    } else if (verb === 'key') {
      const [name, times] = argument.split('*');
      const [key, chord] = namedKeys[name] || [];
      check(key, `no key ${name}`);
      await b.press(Array(Number(times || 1)).fill(key), chord || []);
    } else if (verb === 'wait') {
      await sleep(50);
      await b.solved(60);
    } else {
      throw new Error(`no step ${step}`);
    }
  }
}

const cases = [
  {
    name: `the table of behaviour cases (${behaviourRows.length} rows), each in a fresh page`,
    async run(b, server) {
      const wrong = [];
      for (const row of behaviourRows) {
        await b.open(server.address);
        await playSteps(b, row.steps);
        const got = await b.script(`
          const a = document.activeElement;
          const box = document.getElementById('Feilmelding').open ? 'Feilmelding'
            : document.querySelector('dialog.about[open]') ? 'Om' : 'none';
          return { entry: document.getElementById('Edit1').value, box, solves: window.TvimePage.solvesStarted,
                   focus: a ? (a.id || (a.closest('[id]') || {}).id || a.tagName) : null };`);
        const problems = [];
        if (got.entry !== row.entry) problems.push(`entry ${JSON.stringify(got.entry)}`);
        if (row.focus !== '-' && got.focus !== row.focus) problems.push(`focus ${got.focus}`);
        if (got.solves !== row.solves) problems.push(`${got.solves} solves`);
        if (got.box !== row.box) problems.push(`box ${got.box}`);
        if (problems.length) wrong.push(`${row.name}: ${problems.join(', ')}`);
      }
      await b.open(server.address);
      check(wrong.length === 0, wrong.join('; '));
    },
  },
  {
    name: 'the page starts folded, every control at its described place, with its start value and name, in tab order',
    async run(b) {
      await b.viewport(1000, 1000);
      await b.screenshot('web-folded.png');
      checkDesignPlaces(await b.places(), false);
      const state = await b.script(`
        const value = (el) => el.type === 'checkbox' ? el.checked : el.value;
        const focusable = [...document.querySelectorAll('#Form1 input, #Form1 button, #Form1 [tabindex]')];
        return {
          order: focusable.map((el) => el.closest('.placed').id),
          positiveTabindex: [...document.querySelectorAll('[tabindex]')].filter((el) => el.tabIndex > 0).length,
          controls: Object.fromEntries(focusable.map((el) => [el.closest('.placed').id, {
            value: value(el), disabled: !!el.disabled, name: el.getAttribute('aria-label') || (el.labels && el.labels[0] ? el.labels[0].textContent : el.textContent) }])) };`);
      check(JSON.stringify(state.order) === JSON.stringify(described.map((c) => c.name)), `document order ${state.order}`);
      check(state.positiveTabindex === 0, `${state.positiveTabindex} positive tabindex values`);
      for (const c of described) {
        const got = state.controls[c.name];
        const start = c.kind === 'checkBox' ? c.checked : c.kind === 'edit' ? c.caption : got.value;
        check(got.value === start, `${c.name} starts at ${JSON.stringify(got.value)}`);
        check(got.disabled === !c.enabled, `${c.name} enabled: ${!got.disabled}`);
        check(got.name === c.accessibleName, `${c.name} named ${JSON.stringify(got.name)}`);
      }
    },
  },
  {
    name: 'Tab walks the controls in the described order, skipping the folded panel, and on through it unfolded',
    async run(b) {
      const walk = async (count) => {
        await b.script("document.getElementById('Edit1').focus();");
        const seen = [await b.focused()];
        for (let i = 1; i < count; i++) {
          await b.press([keys.tab]);
          seen.push(await b.focused());
        }
        return seen;
      };
      const enabled = (c) => c.enabled;
      const folded = outsidePanel.filter(enabled).map((c) => c.name);
      const seenFolded = await walk(folded.length);
      check(JSON.stringify(seenFolded) === JSON.stringify(folded), `folded Tab order ${seenFolded}`);
      await b.click('#CheckBox13 input');
      const all = described.filter(enabled).map((c) => c.name);
      const seenAll = await walk(all.length);
      check(JSON.stringify(seenAll) === JSON.stringify(all), `unfolded Tab order ${seenAll}`);
    },
  },
  {
    name: 'x+2=5 and Enter shows the native report and announces its result',
    async run(b) {
      await b.type('#Edit1', 'x+2=5' + keys.enter);
      await b.solved(60);
      const expected = nativeReport([], 'x+2=5');
      const problem = sameLines(await b.rows(), expected);
      check(!problem, problem);
      const spoken = await b.script("return document.getElementById('Announce').textContent;");
      check(spoken === resultLine(expected), `announced ${JSON.stringify(spoken)}`);
      // The text keeps clear of the pane's border.
      const gap = await b.script(`
        const pane = document.getElementById('RichEdit1'), p = pane.getBoundingClientRect();
        const row = pane.querySelector('.row[data-line="0"]'), r = row.getBoundingClientRect();
        return { top: r.top - (p.top + pane.clientTop), left: r.left + parseFloat(getComputedStyle(row).paddingLeft) - (p.left + pane.clientLeft) };`);
      check(gap.top >= 2 && gap.left >= 2, `the first line is ${gap.left} px from the border's left and ${gap.top} px below its top`);
      await b.screenshot('web-report.png');
    },
  },
  {
    name: 'the empty equation is refused in the Feilmelding dialog, the report stays, the focus comes back',
    async run(b) {
      await b.solve('x+2=5');
      const before = await b.rows();
      await b.clear('#Edit1');
      await b.script("document.getElementById('Button1').focus();");
      await b.press([keys.enter]);
      const message = await until('the message box', 30, () => b.dialogText());
      check(message === 'Tvimet skal ha eitt likheitsteikn.', `message ${JSON.stringify(message)}`);
      check((await b.script("return document.getElementById('Announce').textContent;")) === message, 'refusal not announced');
      await b.screenshot('web-refusal.png');
      check((await b.focused()) === 'FeilmeldingOK', 'the box does not hold the focus');
      await b.press([keys.escape]);
      check((await b.dialogText()) === null, 'Esc left the box open');
      check((await b.focused()) === 'Button1', `focus went to ${await b.focused()}`);
      const problem = sameLines(await b.rows(), before);
      check(!problem, `report changed: ${problem}`);
    },
  },
  {
    name: 'a refused equation keeps the entry line as typed and OK gives the entry line its focus back',
    async run(b) {
      await b.type('#Edit1', 'x+2=' + keys.enter);
      const message = await until('the message box', 30, () => b.dialogText());
      check(message === nativeRefusal('x+2='), `message ${JSON.stringify(message)}`);
      await b.click('#FeilmeldingOK');
      check((await b.script("return document.getElementById('Edit1').value;")) === 'x+2=', 'entry changed');
      check((await b.focused()) === 'Edit1', `focus went to ${await b.focused()}`);
    },
  },
  {
    name: 'a pad button appends at the end whatever is selected; Enter on a pad button solves without appending',
    async run(b) {
      await b.script("const e = document.getElementById('Edit1'); e.value = 'x=52'; e.focus(); e.setSelectionRange(1, 3);");
      await b.click('#Button4');
      await b.click('#Button19');
      const state = await b.script(`const e = document.getElementById('Edit1');
        return { value: e.value, start: e.selectionStart, end: e.selectionEnd, focused: document.activeElement === e };`);
      check(state.value === 'x=52\u00B70', `value ${state.value}`);
      check(state.start === 6 && state.end === 6, `caret ${state.start}..${state.end}`);
      check(state.focused, 'entry line lost the focus');
      await b.script("document.getElementById('Edit1').value = 'x+1=3'; document.getElementById('Button13').focus();");
      await b.press([keys.enter]);
      await b.solved(60);
      check((await b.script("return document.getElementById('Edit1').value;")) === 'x+1=3', 'Enter on a pad button appended');
      const problem = sameLines(await b.rows(), nativeReport([], 'x+1=3'));
      check(!problem, problem);
    },
  },
  {
    name: '"Vis valmeny" unfolds to the described height and places, an option changes the report as its flag does',
    async run(b) {
      await b.viewport(1000, 1000);
      await b.click('#CheckBox13 input');
      checkDesignPlaces(await b.places(), true);
      await b.screenshot('web-unfolded.png');
      await b.click('#CheckBox3 input');
      await b.solve('x+2=5');
      const problem = sameLines(await b.rows(), nativeReport(['--no-expanded'], 'x+2=5'));
      check(!problem, problem);
      await b.click('#CheckBox3 input');
      await b.click('#CheckBox13 input');
      checkDesignPlaces(await b.places(), false);
    },
  },
  {
    name: 'the page fits its viewport: 1366 x 768 folded and unfolded, 768, 390 and 320 wide and zoomed to 200 % with no sideways scrolling',
    async run(b) {
      await b.solve('x+2=5');
      const least = form.paneMinimumLines * form.paneLinePitch;
      // 683 x 338 is 1366 x 677 zoomed to 200 %.
      const sizes = [[1366, 677, true, 'web-1366x768'], [768, 1024, false, 'web-768x1024'], [390, 844, false, 'web-390x844'],
        [320, 640, false, null], [683, 338, false, null]];
      for (const [width, height, fits, shot] of sizes) {
        const framed = b.engine === 'webkit';
        if (framed) {
          await b.viewport(1500, 1100);
          await b.probeFrame(width, height);
          await b.scoped(`w.document.getElementById('Edit1').value = 'x+2=5'; w.document.getElementById('Button1').click();`);
          await until('the solve in the frame', 60, () => b.scoped("return w.document.getElementById('Form1').getAttribute('aria-busy') === 'false' && !!w.document.querySelector('#RichEdit1 .row');"));
        } else {
          await b.viewport(width, height);
        }
        for (const unfolded of [false, true]) {
          const fold = await b.scoped("return w.document.querySelector('#CheckBox13 input').checked;");
          if (fold !== unfolded) await b.scoped("w.document.querySelector('#CheckBox13 input').click();");
          const places = await b.places();
          checkInside(places, unfolded, fits);
          const pane = places.controls.RichEdit1;
          check(pane.height >= least, `${width} x ${height}: the pane is ${pane.height} px high`);
          if (width < form.clientWidth)
            for (const c of outsidePanel.filter((c) => c.kind === 'padButton')) {
              const key = places.controls[c.name];
              check(key.width >= 44 && key.height >= 44, `${width} wide: ${c.name} is ${key.width} x ${key.height}`);
            }
          const name = shot && `${shot}-${unfolded ? 'unfolded' : 'folded'}.png`;
          if (name && framed) await b.shotOfProbe(name);
          else if (name) await b.screenshot(name);
        }
        if (framed) await b.closeProbe();
        else await b.scoped("w.document.querySelector('#CheckBox13 input').click();");
      }
      await b.viewport(1000, 1000);
    },
  },
  {
    name: '"Om" opens a modal About box that Esc, Enter, Space and "Lukk" close, giving the focus back',
    async run(b) {
      const open = () => b.script('return document.querySelectorAll("dialog.about[open]").length;');
      for (const close of [[keys.escape], [keys.enter], [' '], null]) {
        await b.script("document.getElementById('Button20').focus();");
        await b.click('#Button20');
        check((await open()) === 1, 'no About box');
        const text = await b.script("return document.querySelector('dialog.about').textContent.replace(/\\s+/g, ' ').trim();");
        check(text === `${form.about.label.text} ${form.about.close.caption}`, `About box reads ${text}`);
        check((await b.focused()) === 'AboutClose', 'the About box does not hold the focus');
        if (close) {
          await b.press(close);
        } else {
          await b.screenshot('web-about.png');
          await b.click('#AboutClose');
        }
        check((await open()) === 0, `${close ? JSON.stringify(close) : 'Lukk'} did not close the About box`);
        check((await b.focused()) === 'Button20', `focus went to ${await b.focused()}`);
      }
    },
  },
  {
    name: 'a report of over 100,000 lines scrolls to its last line; the page stays live meanwhile and a second solve is ignored',
    async run(b) {
      const expected = nativeReport([], longEquation);
      check(expected.length > 100000, `only ${expected.length} lines`);
      await b.solve('x+2=5');
      await b.script("document.getElementById('Edit1').value = arguments[0];", longEquation);
      await b.click('#Button1');
      check(await b.busy(), 'the page does not show that it works');
      // "Reknar …" shows inside the pane, clear of its first line and its border.
      const working = await b.script(`
        const w = document.getElementById('Working').getBoundingClientRect();
        const p = document.getElementById('RichEdit1').getBoundingClientRect();
        const first = document.querySelector('#RichEdit1 .row[data-line="0"]').getBoundingClientRect();
        return { shown: w.width > 0, inside: w.left > p.left && w.right < p.right && w.top > p.top && w.bottom < p.bottom,
                 clear: w.top >= first.bottom };`);
      check(working.shown && working.inside && working.clear, `"Reknar …" at ${JSON.stringify(working)}`);
      await b.script("document.getElementById('Edit1').value = '';");
      await b.type('#Edit1', 'x+1=2');
      await b.click('#Button1');
      check((await b.script("return document.getElementById('Edit1').value;")) === 'x+1=2', 'typing during a solve was lost');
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
                 rows: pane.querySelectorAll('.row').length, setsize: row.getAttribute('aria-setsize') };`);
      check(last !== null, 'last line not rendered');
      check(last.text === expected[expected.length - 1], `last line ${JSON.stringify(last.text)}`);
      check(last.inView, 'last line not in view');
      check(last.rows < 100, `${last.rows} rows in the page`);
      check(last.setsize === String(expected.length), `a row says the list has ${last.setsize} lines`);
      const middle = Math.floor(expected.length / 2);
      const shown = await b.script(`
        const pane = document.getElementById('RichEdit1');
        const view = window.TvimePage.reportView;
        pane.scrollTop = arguments[0] * view.rowHeight;
        view.render();
        const row = pane.querySelector('.row[data-line="' + arguments[0] + '"]');
        return row ? row.textContent : null;`, middle);
      check(shown === expected[middle], `line ${middle + 1} reads ${JSON.stringify(shown)}`);
      await b.script("const p = document.getElementById('RichEdit1'); p.scrollTop = 0;");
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
        const lastShown = () => Math.max(...[...pane.querySelectorAll('.row')].map((r) => Number(r.dataset.line)));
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
                 middle, rows: pane.querySelectorAll('.row').length };`);
      check(result.last === 'line 2999999', `last row ${result.last}`);
      check(result.inView, 'last line not in view');
      check(result.middle > 1400000 && result.middle < 1600000, `middle of the scroll shows line ${result.middle}`);
      check(result.rows < 100, `${result.rows} rows in the page`);
    },
  },
  {
    name: 'the pane by keyboard: Down moves the active line, Shift+Down extends the selection, Ctrl+C copies it; the menu reads "Kopier", "Merk alt", "Skriv ut"',
    async run(b) {
      await b.solve('x+2=5');
      const expected = nativeReport([], 'x+2=5');
      await b.script("window.copiedText = null; document.addEventListener('copy', (e) => { window.copiedText = e.clipboardData.getData('text/plain'); });");
      await b.script("document.getElementById('RichEdit1').focus();");
      await b.press([keys.down]);
      const active = await b.script("return document.getElementById('RichEdit1').getAttribute('aria-activedescendant');");
      check(active === 'RichEdit1-line-1', `active line ${active}`);
      await b.press([keys.down, keys.down], [keys.shift]);
      await b.press(['c'], [keys.control]);
      const copied = await b.script('return window.copiedText;');
      check(copied === expected.slice(1, 3).join('\n') + '\n', `Shift+Down twice then Ctrl+C copied ${JSON.stringify(copied)}`);
      await b.script(`const pane = document.getElementById('RichEdit1'), r = pane.getBoundingClientRect();
        pane.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: r.left + 40, clientY: r.top + 40 }));`);
      const menu = await b.script("const m = document.getElementById('ReportMenu'); return { shown: !m.hidden, items: [...m.querySelectorAll('[role=menuitem]')].map((i) => i.textContent) };");
      check(menu.shown && JSON.stringify(menu.items) === JSON.stringify(['Kopier', 'Merk alt', 'Skriv ut']), `menu ${JSON.stringify(menu)}`);
      await b.click('#ReportMenu [data-action="select-all"]');
      const all = await b.script('return window.TvimePage.reportView.selectedText();');
      check(all === expected.join('\n'), '"Merk alt" did not select the whole report');
      check((await b.focused()) === 'RichEdit1', 'the menu did not give the pane its focus back');
    },
  },
  {
    name: 'the pane\'s caret moves as in the desktop windows: words, collapsing a selection, the ends, a double-click\'s word',
    async run(b) {
      await b.solve('x+2=5');
      const lines = nativeReport([], 'x+2=5');
      const result = lines.indexOf('x=3.000');
      const last = lines.length - 1;
      const end = { line: last, column: lines[last].length };
      // From a caret (or a selection), keys pressed → the caret and the selected text.
      const motions = [
        { name: 'ctrl_right_skips_a_number', at: [result, 2], keys: ['\uE014'], chord: [keys.control], caret: [result, 7], text: '' },
        { name: 'ctrl_left_goes_to_the_number_start', at: [result, 7], keys: ['\uE012'], chord: [keys.control], caret: [result, 2], text: '' },
        { name: 'shift_end_selects_the_rest_of_the_line', at: [1, 0], keys: ['\uE010'], chord: [keys.shift], caret: [1, lines[1].length], text: lines[1] },
        { name: 'left_collapses_a_selection_to_its_start', at: [1, 3], from: [1, 1], keys: ['\uE012'], chord: [], caret: [1, 1], text: '' },
        { name: 'right_collapses_a_selection_to_its_end', at: [1, 1], from: [1, 3], keys: ['\uE014'], chord: [], caret: [1, 3], text: '' },
        { name: 'up_from_the_first_line_goes_to_its_start', at: [0, 3], keys: ['\uE013'], chord: [], caret: [0, 0], text: '' },
        { name: 'down_from_the_last_line_goes_to_the_end', at: [last, 0], keys: [keys.down], chord: [], caret: [end.line, end.column], text: '' },
        { name: 'ctrl_shift_home_selects_to_the_start', at: [2, 3], keys: ['\uE011'], chord: [keys.control, keys.shift], caret: [0, 0], text: [lines[0], lines[1], lines[2].slice(0, 3)].join('\n') },
      ];
      const wrong = [];
      for (const m of motions) {
        await b.script(`const view = window.TvimePage.reportView;
          const at = { line: arguments[0][0], column: arguments[0][1] };
          view.caret = at;
          view.selection = arguments[1] ? { anchor: { line: arguments[1][0], column: arguments[1][1] }, focus: at } : null;
          view.render();
          document.getElementById('RichEdit1').focus();`, m.at, m.from || null);
        await b.press(m.keys, m.chord);
        const got = await b.script('const v = window.TvimePage.reportView; return { caret: [v.caret.line, v.caret.column], text: v.selectedText() };');
        if (JSON.stringify(got.caret) !== JSON.stringify(m.caret) || got.text !== m.text)
          wrong.push(`${m.name}: caret ${got.caret}, text ${JSON.stringify(got.text)}`);
      }
      check(wrong.length === 0, wrong.join('; '));
      const row = await b.element(`#RichEdit1 .row[data-line="${result}"]`);
      const width = await b.script(`return document.querySelector('#RichEdit1 .row[data-line="${result}"]').getBoundingClientRect().width;`);
      await b.call('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
        { type: 'pointerMove', origin: { [elementKey]: row }, x: -Math.floor(width / 2) + 28, y: 0 },
        { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 },
        { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }] });
      await b.call('DELETE', '/actions');
      const word = await b.script('return window.TvimePage.reportView.selectedText();');
      check(word === '3.000', `a double-click on "${lines[result]}" selected ${JSON.stringify(word)}`);
    },
  },
  {
    name: 'dragging the mouse over rows selects them and Ctrl+C copies them from the report',
    async run(b) {
      await b.solve('x+2=5');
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
              { type: 'pointerMove', origin: { [elementKey]: to }, x: Math.floor(toWidth / 2) - 1, y: 0, duration: 100 },
              { type: 'pointerUp', button: 0 },
            ],
          },
          {
            type: 'key', id: 'keyboard',
            actions: [
              { type: 'pause' }, { type: 'pause' }, { type: 'pause' }, { type: 'pause' },
              { type: 'keyDown', value: keys.control }, { type: 'keyDown', value: 'c' },
              { type: 'keyUp', value: 'c' }, { type: 'keyUp', value: keys.control },
            ],
          },
        ],
      });
      await b.call('DELETE', '/actions');
      const copied = await b.script('return window.copiedText;');
      check(copied === expected.slice(1, 4).join('\n'), `Ctrl+C copied ${JSON.stringify(copied)}`);
    },
  },
  {
    name: 'axe-core finds nothing at 1366 x 768 and 390 x 844: folded, unfolded, with a report, with "Feilmelding", with About',
    async run(b) {
      // MiniBrowser's window cannot be as narrow as a phone (the layout there is
      // checked in a frame above); axe runs at the phone's size in Chromium.
      const sizes = b.engine === 'webkit' ? [[1366, 677]] : [[1366, 677], [390, 844]];
      for (const [width, height] of sizes) {
        await b.reset();
        await b.viewport(width, height);
        const at = `${width} x ${height}`;
        await b.axe(`${at} folded`);
        await b.click('#CheckBox13 input');
        await b.axe(`${at} unfolded`);
        await b.solve('x+2=5');
        await b.script("document.getElementById('RichEdit1').focus();");
        await b.axe(`${at} with a report`);
        await b.script("document.getElementById('Edit1').value = 'x';");
        await b.click('#Button1');
        await until('the message box', 30, () => b.dialogText());
        await b.axe(`${at} with Feilmelding`);
        await b.click('#FeilmeldingOK');
        await b.click('#Button20');
        await b.axe(`${at} with About`);
        await b.click('#AboutClose');
      }
      await b.viewport(1000, 1000);
    },
  },
  {
    name: 'the accessibility tree gives every control its role and Nynorsk name, no two the same',
    only: 'chromium',
    async run(b) {
      await b.click('#CheckBox13 input');
      const tree = await b.cdp('Accessibility.getFullAXTree', {});
      const nodes = tree.nodes.filter((n) => !n.ignored);
      const named = new Map();
      for (const n of nodes) {
        const name = n.name && n.name.value;
        const role = n.role && n.role.value;
        if (!name || !Object.values(expectedRole).includes(role)) continue;
        named.set(name, [...(named.get(name) || []), role]);
      }
      for (const c of described) {
        const roles = named.get(c.accessibleName) || [];
        check(roles.includes(expectedRole[c.kind]), `${c.name}: no ${expectedRole[c.kind]} named ${JSON.stringify(c.accessibleName)} (${roles})`);
        check(roles.length === 1, `${roles.length} controls named ${JSON.stringify(c.accessibleName)}`);
      }
      check(nodes.some((n) => n.role && n.role.value === 'main'), 'no main landmark');
      check(nodes.some((n) => n.role && n.role.value === 'heading' && n.name && n.name.value === form.title), 'no heading');
    },
  },
  {
    name: 'printing gives every line of the report and no control of the page',
    only: 'chromium',
    async run(b) {
      await b.solve('(x+1)·2=8');
      const expected = nativeReport([], '(x+1)·2=8');
      const pdf = await b.cdp('Page.printToPDF', { printBackground: false });
      const text = spawnSync('pdftotext', ['-layout', '-', '-'], { input: Buffer.from(pdf.data, 'base64'), encoding: 'utf8' });
      check(text.status === 0, `pdftotext: ${text.stderr}`);
      const printed = text.stdout.split('\n').map((l) => l.trim()).filter(Boolean);
      const wanted = expected.map((l) => l.trim()).filter(Boolean);
      check(JSON.stringify(printed) === JSON.stringify(wanted),
        `printed ${printed.length} lines, not the report's ${wanted.length}: ${JSON.stringify(printed.slice(0, 6))}`);
      const captions = described.filter((c) => c.kind === 'button' || c.kind === 'checkBox').map((c) => c.caption);
      for (const caption of [...captions, ...form.labels.map((l) => l.text)])
        check(!printed.includes(caption), `"${caption}" printed`);
      // A report past the bound prints one line saying so, not a part of it.
      await b.script(`
        const count = 30000, ends = new Uint32Array(count), text = new Uint16Array(count);
        for (let i = 0; i < count; i++) { text[i] = 48 + (i % 10); ends[i] = i + 1; }
        window.TvimePage.reportView.show(new Tvime.Report(text, ends));`);
      const long = await b.cdp('Page.printToPDF', { printBackground: false });
      const longText = spawnSync('pdftotext', ['-', '-'], { input: Buffer.from(long.data, 'base64'), encoding: 'utf8' }).stdout;
      check(/for lang til å skrivast ut/.test(longText) && longText.length < 1000, `a long report printed ${longText.length} characters`);
    },
  },
  {
    name: 'the page is installable: a manifest and a service worker that controls the page',
    only: 'chromium',
    async run(b) {
      await until('the service worker', 60, () => b.script('return !!navigator.serviceWorker.controller;'));
      const errors = await b.cdp('Page.getInstallabilityErrors', {});
      check(errors.installabilityErrors.length === 0, `installability: ${JSON.stringify(errors.installabilityErrors)}`);
    },
  },
  {
    name: 'a new build of the site replaces the old cache: the next load is served from the new one alone',
    async run(b, server) {
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'tvime-site-'));
      const other = new PageServer(copy);
      try {
        fs.cpSync(site, copy, { recursive: true });
        await other.start(0);
        await b.open(other.address);
        await until('the service worker', 60, () => b.script('return !!navigator.serviceWorker.controller;'));
        const cacheNames = () => b.asyncScript('const done = arguments[0]; caches.keys().then(done);');
        const before = await cacheNames();
        check(before.length === 1, `caches ${before}`);
        // A new build names its cache anew (the version and a hash of the files).
        const worker = path.join(copy, 'sw.js');
        fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/"tvime-[^"]*"/, (name) => name.slice(0, -1) + '-next"'));
        await b.open(other.address);
        const after = await until('the new cache alone', 60, async () => {
          const names = await cacheNames();
          return names.length === 1 && names[0] !== before[0] && names;
        });
        check(after[0].includes('-next'), `cache ${after}`);
        await b.open(other.address);
        await b.solve('x+2=5');
        const problem = sameLines(await b.rows(), nativeReport([], 'x+2=5'));
        check(!problem, `after the update: ${problem}`);
      } finally {
        await other.stop();
        fs.rmSync(copy, { recursive: true, force: true });
        await b.open(server.address);
      }
    },
  },
  {
    name: 'the engine built without wasm SIMD, which a browser without SIMD gets, gives the same reports (?engine=plain)',
    async run(b, server) {
      try {
        await b.open(server.address + '?engine=plain');
        for (const equation of ['x+2=5', 'x=12·3.4', '(x+1)·2=8:3']) {
          await b.solve(equation);
          const problem = sameLines(await b.rows(), nativeReport([], equation));
          check(!problem, `${equation}: ${problem}`);
        }
      } finally {
        await b.open(server.address);
      }
    },
  },
  {
    name: 'with the server stopped: a reload shows the page and solves, an out-of-memory solve is followed by one that works',
    async run(b, server) {
      await until('the service worker', 60, () => b.script('return !!navigator.serviceWorker.controller;'));
      await server.stop();
      try {
        await b.open(server.address + '?memory-limit=64');
        await b.solve('x+2=5');
        const problem = sameLines(await b.rows(), nativeReport([], 'x+2=5'));
        check(!problem, `offline: ${problem}`);
        const before = await b.rows();
        await b.script("document.getElementById('Edit1').value = arguments[0];", tooBig);
        await b.click('#Button1');
        const message = await until('the message box', 600, () => b.dialogText());
        check(message.startsWith('Tvime har ikkje nok minne til denne rekninga.'), `message ${JSON.stringify(message)}`);
        await b.click('#FeilmeldingOK');
        check((await b.script("return document.getElementById('Edit1').value;")) === tooBig, 'entry changed');
        const kept = sameLines(await b.rows(), before);
        check(!kept, `report changed: ${kept}`);
        await b.solve('(x+1)·2=8');
        const after = sameLines(await b.rows(), nativeReport([], '(x+1)·2=8'));
        check(!after, `after a fresh Worker, offline: ${after}`);
      } finally {
        await server.start(server.port);
        await b.open(server.address);
      }
    },
  },
];

// One browser session per engine, reused by every case.
async function startChromium(children, profile) {
  const driverPort = await freePort();
  children.push(spawn('chromedriver', [`--port=${driverPort}`], { stdio: 'ignore' }));
  await until('chromedriver', 30, () => request(driverPort, 'GET', '/status').then((s) => s.ready, () => false));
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
            `--user-data-dir=${profile}`, '--window-size=1000,1000',
          ],
        },
      },
    },
  });
  return new Browser('chromium', driverPort, session.sessionId);
}

// WebKitWebDriver has no headless mode: it runs on an Xvfb display of its own.
async function startWebKit(children) {
  const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
  if (!fs.existsSync(miniBrowser)) throw new Error(`no ${miniBrowser} (webkit2gtk-driver)`);
  let display = 90 + Math.floor(Math.random() * 400);
  while (fs.existsSync(`/tmp/.X11-unix/X${display}`) || fs.existsSync(`/tmp/.X${display}-lock`)) display++;
  children.push(spawn('Xvfb', [`:${display}`, '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'], { stdio: 'ignore' }));
  await until('Xvfb', 30, () => fs.existsSync(`/tmp/.X11-unix/X${display}`));
  const driverPort = await freePort();
  const env = { ...process.env, DISPLAY: `:${display}` };
  delete env.WAYLAND_DISPLAY;
  children.push(spawn('WebKitWebDriver', [`--port=${driverPort}`], { stdio: 'ignore', env }));
  await until('WebKitWebDriver', 30, () => request(driverPort, 'GET', '/status').then((s) => s.ready, () => false));
  const session = await request(driverPort, 'POST', '/session', {
    capabilities: {
      alwaysMatch: {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
      },
    },
  });
  return new Browser('webkit', driverPort, session.sessionId);
}

async function runEngine(engine, server, children, profile) {
  let passed = 0;
  let failed = 0;
  let b;
  try {
    b = engine === 'chromium' ? await startChromium(children, profile) : await startWebKit(children);
  } catch (error) {
    console.log(`FAIL  [${engine}] starting the browser: ${error.message}`);
    return { passed, failed: 1 };
  }
  try {
    await b.call('POST', '/timeouts', { script: 300000 });
    await b.open(server.address);
    await b.viewport(1000, 1000);
    for (const testCase of cases) {
      if ((testCase.only && testCase.only !== engine) || !chosen.test(testCase.name)) continue;
      const started = Date.now();
      try {
        await b.reset();
        await testCase.run(b, server);
        passed++;
        console.log(`ok    [${engine}] ${testCase.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (error) {
        failed++;
        console.log(`FAIL  [${engine}] ${testCase.name}: ${error.message}`);
      }
    }
  } finally {
    await b.call('DELETE', '').catch(() => {});
  }
  return { passed, failed };
}

async function main() {
  const children = [];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tvime-chromium-'));
  const server = new PageServer();
  let passed = 0;
  let failed = 0;
  try {
    await server.start(0);
    for (const engine of browsers) {
      const result = await runEngine(engine, server, children, profile);
      passed += result.passed;
      failed += result.failed;
    }
  } finally {
    await server.stop();
    for (const child of children.reverse()) if (child.exitCode === null) child.kill();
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
