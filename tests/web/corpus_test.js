#!/usr/bin/env node
// Runs the benchmark corpus and every golden input through the WebAssembly
// engine under node and through the native tvime-cli, both with
// --batch --reports and with --batch, and compares the outputs byte for byte.
// Usage: node tests/web/corpus_test.js SITE_DIR TVIME_CLI
// Prints "N passed, M failed"; exits 1 when a run differed.
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const [site, cli] = process.argv.slice(2);
if (!site || !cli) {
  console.error('usage: corpus_test.js SITE_DIR TVIME_CLI');
  process.exit(2);
}
const root = path.join(__dirname, '..', '..');
const batch = path.join(root, 'tools', 'web', 'tvime-batch.js');

// A golden file's input line: flags, then "--" and the equation (or the last word).
function goldenInput(file) {
  const line = fs.readFileSync(file, 'utf8').split('\n').find((l) => l.startsWith('> '));
  const words = line.slice(2);
  const dashes = words.indexOf('-- ');
  if (words.startsWith('-- ')) return { flags: [], equation: words.slice(3) };
  if (dashes > 0 && words[dashes - 1] === ' ')
    return { flags: words.slice(0, dashes - 1).split(' '), equation: words.slice(dashes + 3) };
  const parts = words.split(' ');
  return { flags: parts.slice(0, -1), equation: parts[parts.length - 1] };
}

const goldenDir = path.join(root, 'tests', 'golden');
const runs = [
  { name: 'bench/corpus.txt', flags: [], input: fs.readFileSync(path.join(root, 'bench', 'corpus.txt')) },
  ...fs.readdirSync(goldenDir).filter((f) => f.endsWith('.txt') && f !== 'README.md').sort().map((f) => {
    const { flags, equation } = goldenInput(path.join(goldenDir, f));
    return { name: `golden ${f}`, flags, input: Buffer.from(equation + '\n', 'utf8') };
  }),
];

// The first byte where two outputs part, with the line it lies on.
function firstDifference(a, b) {
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) i++;
  const line = a.subarray(0, i).toString('utf8').split('\n').length;
  return `differ at byte ${i} (line ${line}); native ${a.length} bytes, wasm ${b.length} bytes`;
}

let passed = 0;
let failed = 0;

// The engine built for the page starts every setting where the window
// description's control shows it.
{
  const form = require(path.resolve(site, 'form.js'));
  const engine = require(path.resolve(site, 'tvime.js')).startSettings;
  const differing = form.controls
    .filter((c) => c.setting)
    .filter((c) => engine[c.setting] !== (c.kind === 'checkBox' ? (c.checked ? '1' : '0') : c.caption))
    .map((c) => `${c.name}: engine ${JSON.stringify(engine[c.setting])}`);
  const settings = form.controls.filter((c) => c.setting).length;
  if (differing.length === 0 && Object.keys(engine).length === settings) {
    passed++;
    console.log(`ok    start values of the ${settings} settings as the window description shows them`);
  } else {
    failed++;
    console.log(`FAIL  start values: ${differing.join('; ') || `${Object.keys(engine).length} settings, not ${settings}`}`);
  }
}

// Each run with whole reports, and with the result lines alone (which the
// wasm batch takes from a solve that builds no report); the corpus once more
// through the engine built without wasm SIMD, which older browsers get.
for (const run of [
  ...runs.flatMap((r) => [
    { ...r, mode: ['--batch', '--reports'] },
    { ...r, name: `${r.name}, results`, mode: ['--batch'] },
  ]),
  { ...runs[0], name: `${runs[0].name}, the engine without SIMD`, mode: ['--batch', '--reports'], engine: 'plain' },
]) {
  const args = [...run.flags, ...run.mode];
  const options = { input: run.input, maxBuffer: 1 << 30 };
  const native = spawnSync(cli, args, options);
  const env = { ...process.env, TVIME_SITE_DIR: site, TVIME_ENGINE: run.engine || '' };
  const wasm = spawnSync(process.execPath, [batch, ...args], { ...options, env });
  let problem = null;
  if (native.status !== 0) problem = `tvime-cli exited with ${native.status}: ${native.stderr}`;
  else if (wasm.status !== 0) problem = `the wasm run exited with ${wasm.status}: ${String(wasm.stderr).slice(0, 800)}`;
  else if (native.stdout.length === 0) problem = 'no output';
  else if (Buffer.compare(native.stdout, wasm.stdout) !== 0) problem = firstDifference(native.stdout, wasm.stdout);
  if (problem) {
    failed++;
    console.log(`FAIL  ${run.name}: ${problem}`);
  } else {
    passed++;
    console.log(`ok    ${run.name} (${native.stdout.length} bytes)`);
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
