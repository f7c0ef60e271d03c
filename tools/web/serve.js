#!/usr/bin/env node
// A tiny static web server for the built page, on 127.0.0.1 only.
// Usage: node tools/web/serve.js SITE_DIR [PORT] [BASE]
//   PORT: the port (or the PORT environment variable, else 8000); 0 picks a
//   free one, and so does a port that is taken, saying so on standard error.
//   BASE: the path the site is served under, e.g. /skule/tvime/ (default /).
// Prints the page's address as its first line once it listens.
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');

const root = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build', 'web', 'site'));
const port = Number(process.argv[3] || process.env.PORT || 8000);
const base = ('/' + (process.argv[4] || '/').replace(/^\/+|\/+$/g, '') + '/').replace(/^\/\/$/, '/');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
};

function fail(response, status) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' }).end(http.STATUS_CODES[status]);
}

// The file a request names inside the site, or the status that refuses it.
function fileOf(url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
  } catch {
    return { status: 400 };
  }
  if (name.includes('\0')) return { status: 400 };
  if (name + '/' === base) return { redirect: base };
  if (!name.startsWith(base)) return { status: 404 };
  name = '/' + name.slice(base.length);
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize(name));
  if (file !== root && !file.startsWith(root + path.sep)) return { status: 403 };
  return { file };
}

// Files may be kept by the browser but are checked again each time (the
// service worker keeps the site for offline use).
function serve(request, response) {
  const found = fileOf(request.url);
  if (found.redirect) {
    response.writeHead(301, { Location: found.redirect }).end();
    return;
  }
  if (!found.file) {
    fail(response, found.status);
    return;
  }
  fs.stat(found.file, (statError, stat) => {
    if (statError || !stat.isFile()) {
      fail(response, 404);
      return;
    }
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': types[path.extname(found.file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: tag,
    };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    fs.readFile(found.file, (readError, data) => {
      if (readError) fail(response, 404);
      else response.writeHead(200, headers).end(request.method === 'HEAD' ? undefined : data);
    });
  });
}

const server = http.createServer((request, response) => {
  try {
    serve(request, response);
  } catch {
    if (!response.headersSent) fail(response, 500);
  }
});

server.on('error', (error) => {
  if (error.code === 'EADDRINUSE' && port !== 0) {
    console.error(`Port ${port} is in use; serving on a free port instead.`);
    server.listen(0, '127.0.0.1');
  } else {
    console.error(`Cannot serve the page: ${error.message}`);
    process.exit(1);
  }
});

server.on('listening', () => {
  console.log(`http://127.0.0.1:${server.address().port}${base}`);
});

server.listen(port, '127.0.0.1');
