#!/usr/bin/env node
// Checks tools/web/serve.js as a browser and a school's copy of the site meet it:
// the site under a sub-path with the right types and caching, bad paths
// refused without stopping the server, and a port that is taken.
// Usage: node tests/web/serve_test.js SITE_DIR
// Prints "N passed, M failed"; exits 1 when a case failed.
'use strict';

const http = require('http');
const path = require('path');
const { spawn } = require('child_process');

const site = process.argv[2];
if (!site) {
  console.error('usage: serve_test.js SITE_DIR');
  process.exit(2);
}
const serveJs = path.join(__dirname, '..', '..', 'tools', 'web', 'serve.js');
const base = '/skule/tvime/';

function startServer(port) {
  const child = spawn(process.execPath, [serveJs, site, String(port), base], { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (data) => (errors += data));
  return new Promise((resolve, reject) => {
    child.stdout.once('data', (data) => resolve({ child, address: String(data).trim(), errors: () => errors }));
    child.once('exit', (code) => reject(new Error(`serve.js exited with ${code}: ${errors}`)));
  });
}

function get(address, pathName, headers = {}) {
  const url = new URL(address);
  return new Promise((resolve, reject) => {
    http
      .get({ host: url.hostname, port: url.port, path: pathName, headers }, (res) => {
        const chunks = [];
        res.on('data', (chunk) => chunks.push(chunk));
        res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      })
      .on('error', reject);
  });
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Each file kind the site holds, with the type a browser needs for it.
const types = [
  ['', 'text/html; charset=utf-8'],
  ['index.html', 'text/html; charset=utf-8'],
  ['page.js', 'text/javascript; charset=utf-8'],
  ['page.css', 'text/css; charset=utf-8'],
  ['tvime-engine.wasm', 'application/wasm'],
  ['manifest.webmanifest', 'application/manifest+json'],
  ['icon.svg', 'image/svg+xml'],
  ['icon-192.png', 'image/png'],
  ['sw.js', 'text/javascript; charset=utf-8'],
];

// Requests that must be refused, and the status each gets.
const refused = [
  ['/%00', 400],
  [`${base}%00`, 400],
  [`${base}%E0%A4%A`, 400],
  [`${base}..%2F..%2F..%2Fetc%2Fpasswd`, 404],
  [`${base}nothing-here.js`, 404],
  ['/index.html', 404],
];

const cases = [
  {
    name: 'every kind of file of the site comes under the sub-path with its type, kept by the browser but checked again',
    async run(server) {
      for (const [file, type] of types) {
        const answer = await get(server.address, base + file);
        check(answer.status === 200, `${file}: ${answer.status}`);
        check(answer.headers['content-type'] === type, `${file}: ${answer.headers['content-type']}`);
        check(answer.headers['cache-control'] === 'no-cache', `${file}: Cache-Control ${answer.headers['cache-control']}`);
        const again = await get(server.address, base + file, { 'If-None-Match': answer.headers.etag });
        check(again.status === 304, `${file} asked again with its tag: ${again.status}`);
      }
      const bare = await get(server.address, base.slice(0, -1));
      check(bare.status === 301 && bare.headers.location === base, `${base.slice(0, -1)}: ${bare.status}`);
    },
  },
  {
    name: 'malformed and outside paths are refused and the server goes on serving',
    async run(server) {
      for (const [pathName, status] of refused) {
        const answer = await get(server.address, pathName);
        check(answer.status === status, `${pathName}: ${answer.status}, not ${status}`);
        const page = await get(server.address, base);
        check(page.status === 200, `after ${pathName} the page gives ${page.status}`);
      }
    },
  },
  {
    name: 'a port that is taken is named in one line and a free port is used instead',
    async run(server) {
      const taken = Number(new URL(server.address).port);
      const second = await startServer(taken);
      try {
        const port = Number(new URL(second.address).port);
        check(port !== taken && port > 0, `second server on ${second.address}`);
        const lines = second.errors().trim().split('\n');
        check(lines.length === 1 && lines[0].includes(String(taken)), `said ${JSON.stringify(second.errors())}`);
        check((await get(second.address, base)).status === 200, 'the second server does not serve');
      } finally {
        second.child.kill();
      }
    },
  },
];

async function main() {
  const server = await startServer(0);
  let passed = 0;
  let failed = 0;
  try {
    for (const testCase of cases) {
      try {
        await testCase.run(server);
        passed++;
        console.log(`ok    ${testCase.name}`);
      } catch (error) {
        failed++;
        console.log(`FAIL  ${testCase.name}: ${error.message}`);
      }
    }
  } finally {
    server.child.kill();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
