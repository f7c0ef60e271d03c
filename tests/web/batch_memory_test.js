#!/usr/bin/env node
// tools/web/tvime-batch.js under a memory limit: the line that needs more memory than
// the engine may take gets the out-of-memory message, and the lines before and
// after it get the answers the native tvime-cli gives them.
// Usage: node tests/web/batch_memory_test.js SITE_DIR TVIME_CLI
'use strict';

const path = require('path');
const { spawnSync } = require('child_process');

const [site, cli] = process.argv.slice(2);
if (!site || !cli) {
  console.error('usage: batch_memory_test.js SITE_DIR TVIME_CLI');
  process.exit(2);
}
const batch = path.join(__dirname, '..', '..', 'tools', 'web', 'tvime-batch.js');

// A product of two 20-digit numbers with all working: a report of 33.8 MB.
const product = 'x=99999999999999999999·99999999999999999999';
const outOfMemory = 'Feilmelding: Tvime har ikkje nok minne til denne rekninga. ' +
  'Prøv eit mindre tvime eller vis mindre av rekninga.\n\f\n';

function run(command, args, input, env) {
  const result = spawnSync(command, args, {
    input, env: Object.assign({}, process.env, env), maxBuffer: 1 << 30,
  });
  return { status: result.status, out: result.stdout.toString('utf8'), err: result.stderr.toString('utf8') };
}

const limited = run('node', [batch, '--batch', '--reports'], `x+2=5\n${product}\nx=1:3\n`,
  { TVIME_SITE_DIR: site, TVIME_MEMORY_LIMIT: '64' });
const native = run(cli, ['--batch', '--reports'], 'x+2=5\nx=1:3\n', {});
const firstEnd = native.out.indexOf('\f\n') + 2;
const expected = native.out.slice(0, firstEnd) + outOfMemory + native.out.slice(firstEnd);

let failed = 0;
const check = (holds, what) => {
  if (!holds) {
    failed++;
    console.error(`failed: ${what}`);
  }
};
check(limited.status === 0, `exit status ${limited.status}: ${limited.err}`);
check(limited.err === '', 'nothing on standard error');
check(native.status === 0 && firstEnd > 1, 'the native answers');
check(limited.out === expected, 'the answers before and after the refused line');
console.log(`batch under a memory limit: ${failed === 0 ? 'passed' : 'failed'}`);
process.exit(failed === 0 ? 0 : 1);
