#!/usr/bin/env node
// Solves one equation per line of standard input with the WebAssembly engine
// and prints what `tvime-cli --batch` prints: each result line, or with
// --reports each whole report followed by a line holding only a form feed.
// Takes the command line's flags.
'use strict';

const fs = require('fs');
const path = require('path');

const site = process.env.TVIME_SITE_DIR || __dirname;
const Tvime = require(path.resolve(site, 'tvime.js'));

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

// The line under the last "Utfall:" of a report.
function resultLine(report) {
  for (let i = report.lineCount - 1; i >= 0; i--)
    if (report.line(i) === 'Utfall:' && i + 1 < report.lineCount) return report.line(i + 1);
  return '';
}

async function main() {
  const { settings, reports } = parse(process.argv.slice(2));
  const engine = await Tvime.load();
  let input = fs.readFileSync(0).toString('utf8');
  const lines = input.split('\n');
  if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  input = null;
  const out = [];
  let pending = 0;
  const flush = () => {
    const bytes = Buffer.from(out.join(''), 'utf8');
    for (let at = 0; at < bytes.length;) {
      try {
        at += fs.writeSync(1, bytes, at, bytes.length - at);
      } catch (error) {
        if (error.code !== 'EAGAIN') throw error;
      }
    }
    out.length = 0;
    pending = 0;
  };
  for (let line of lines) {
    if (line.endsWith('\r')) line = line.slice(0, -1);
    const outcome = engine.solve(line, settings);
    let text;
    if (outcome.refused) text = `Feilmelding: ${outcome.message}\n`;
    else if (reports) text = outcome.report.lineCount ? outcome.report.joined('\n') + '\n' : '';
    else text = resultLine(outcome.report) + '\n';
    if (reports) text += '\f\n';
    out.push(text);
    pending += text.length;
    if (pending > (1 << 22)) flush();
  }
  flush();
}

main().catch((error) => {
  process.stderr.write(`tvime-batch: ${error && error.stack ? error.stack : error}\n`);
  process.exit(1);
});
