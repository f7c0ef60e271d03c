#!/usr/bin/env node
// Solves one equation per line of standard input with the WebAssembly engine
// and prints what `tvime-cli --batch` prints: each result line, or with
// --reports each whole report followed by a line holding only a form feed.
// Takes the command line's flags. A solve that runs out of memory gets the
// engine's message and the next line is solved by a fresh module. With
// TVIME_MEMORY_LIMIT=N (megabytes) the engine gets no more memory than that,
// as the page's ?memory-limit=N gives it; with TVIME_ENGINE=plain the engine
// built without wasm SIMD solves, as the page's ?engine=plain has it.
'use strict';

const fs = require('fs');
const path = require('path');

const site = process.env.TVIME_SITE_DIR || path.join(__dirname, '..', '..', 'build', 'web', 'site');
const Tvime = require(path.resolve(site, 'tvime.js'));

const memoryLimit = Number(process.env.TVIME_MEMORY_LIMIT);
if (memoryLimit > 0) {
  const grow = WebAssembly.Memory.prototype.grow;
  WebAssembly.Memory.prototype.grow = function (pages) {
    if (this.buffer.byteLength + pages * 65536 > memoryLimit * 1048576) throw new RangeError('memory limit');
    return grow.call(this, pages);
  };
}

// The engine's message for a solve that ran out of memory (notation/messages.h),
// which the aborted module cannot give itself.
const outOfMemoryMessage =
  'Tvime har ikkje nok minne til denne rekninga. Prøv eit mindre tvime eller vis mindre av rekninga.';

// A failed allocation aborts the module (marked by the binding), or fails the
// copy into or out of it.
function ranOutOfMemory(engine, error) {
  return engine.outOfMemory || error instanceof RangeError ||
    (error instanceof Error && error.message === 'out of memory');
}

const switchFlags = {
  '--canonical': ['checkBox1', '1'],
  '--resolution': ['checkBox5', '1'],
  '--no-expanded': ['checkBox3', '0'],
  '--no-tally': ['checkBox7', '0'],
  '--approximation': ['checkBox10', '1'],
  '--round-division': ['checkBox11', '1'],
  '--round': ['checkBox12', '1'],
};
const valueFlags = {
  '--fraction-digits': 'edit6',
  '--final-fraction-digits': 'edit2',
  '--greatest-order': 'edit19',
  '--smallest-order': 'edit18',
  '--order-count': 'edit20',
};

function usage(message) {
  process.stderr.write(`tvime-batch: ${message}\n` +
    'Usage: tvime-batch.js [flags] --batch [--reports] < equations\n');
  process.exit(2);
}

function parse(args) {
  const settings = Object.assign({}, Tvime.startSettings);
  let batch = false;
  let reports = false;
  for (let i = 0; i < args.length; i++) {
    const arg = args[i];
    const equals = arg.indexOf('=');
    const name = equals < 0 ? arg : arg.slice(0, equals);
    if (arg === '--batch') batch = true;
    else if (arg === '--reports') reports = true;
    else if (switchFlags[arg]) settings[switchFlags[arg][0]] = switchFlags[arg][1];
    else if (valueFlags[name]) {
      if (equals >= 0) settings[valueFlags[name]] = arg.slice(equals + 1);
      else if (i + 1 < args.length) settings[valueFlags[name]] = args[++i];
      else usage(`${name} needs a value`);
    } else usage(`unknown option ${arg}`);
  }
  if (!batch) usage('only --batch is served here');
  return { settings, reports };
}

function writeAll(bytes) {
  for (let at = 0; at < bytes.length;) {
    try {
      at += fs.writeSync(1, bytes, at, bytes.length - at);
    } catch (error) {
      if (error.code !== 'EAGAIN') throw error;
    }
  }
}

// What a module prints on its standard error (emscripten's "Aborted()" as it
// stops) is held back: after running out of memory the message says it all.
let engineErrors = [];
const loadEngine = () => {
  engineErrors = [];
  return Tvime.load({ printErr: (text) => engineErrors.push(text), plain: process.env.TVIME_ENGINE === 'plain' });
};

async function main() {
  const { settings, reports } = parse(process.argv.slice(2));
  let engine = await loadEngine();
  const lines = fs.readFileSync(0).toString('utf8').split('\n');
  if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  const formFeed = Buffer.from('\f\n');
  // Short answers gather in a buffer of a few megabytes before they are
  // written; a piece of 64 KB or more (a long report's, straight out of wasm
  // memory) goes out on its own after what gathered before it.
  const pending = Buffer.allocUnsafe(1 << 22);
  let used = 0;
  const flush = () => {
    writeAll(pending.subarray(0, used));
    used = 0;
  };
  const add = (bytes) => {
    if (bytes.length >= 1 << 16) {
      flush();
      writeAll(bytes);
      return;
    }
    if (used + bytes.length > pending.length) flush();
    pending.set(bytes, used);
    used += bytes.length;
  };
  for (let line of lines) {
    if (line.endsWith('\r')) line = line.slice(0, -1);
    let outcome;
    try {
      // A report goes straight from the module's UTF-8 to the output.
      outcome = reports ? engine.solveUtf8(line, settings, add) : engine.solveResult(line, settings);
    } catch (error) {
      if (!ranOutOfMemory(engine, error)) {
        // What was answered before the fault is not lost.
        flush();
        for (const text of engineErrors) process.stderr.write(`${text}\n`);
        throw error;
      }
      outcome = { refused: true, message: outOfMemoryMessage };
      engine = await loadEngine();
    }
    if (outcome.refused) add(Buffer.from(`Feilmelding: ${outcome.message}\n`, 'utf8'));
    else if (!reports) add(Buffer.from(outcome.line + '\n', 'utf8'));
    if (reports) add(formFeed);
  }
  flush();
}

main().catch((error) => {
  process.stderr.write(`tvime-batch: ${error && error.stack ? error.stack : error}\n`);
  process.exit(1);
});
