#!/usr/bin/env node
// Finishes the site folder from the window description (the JSON that the
// write_form program prints under node): the page's controls written into the index.html
// template, form.js (the description for page.js and the tests), the web app
// manifest and icons, and last the service worker, whose cache is named by
// the version and a hash of every other file of the site.
//   node write_site.js TEMPLATE FORM_PROGRAM SITE_DIR VERSION ICON_SVG RSVG_CONVERT SERVICE_WORKER
'use strict';

const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const os = require('os');
const { execFileSync } = require('child_process');

const [template, formProgram, site, version, iconSvg, rsvgConvert, serviceWorker] = process.argv.slice(2);
if (!serviceWorker) {
  console.error('usage: write_site.js TEMPLATE FORM_PROGRAM SITE_DIR VERSION ICON_SVG RSVG_CONVERT SERVICE_WORKER');
  process.exit(2);
}
const form = JSON.parse(execFileSync(process.execPath, ['--no-experimental-fetch', formProgram], { encoding: 'utf8' }));

const escape = (text) =>
  String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
const px = (value) => `${value}px`;

// The order of the controls when the page is too narrow for the window: the
// entry line, the keys and buttons of the top row from left to right, the
// report pane, then the option panel column by column (a column starts at a
// heading), each column from top to bottom with a caption just before its field.
function narrowOrders() {
  const orders = new Map();
  const headings = form.labels.filter((l) => l.captions === null).map((l) => l.left);
  const columnOf = (left) => headings.filter((h) => h <= left).length;
  const captionOf = (name) => form.labels.find((l) => l.captions === name);
  const items = [];
  for (const c of form.controls) {
    if (c.kind === 'reportPane') orders.set(c.name, 500);
    else if (c.kind === 'edit' && !c.setting) orders.set(c.name, 1);
    else if (!c.inPanel) items.push({ name: c.name, key: [0, c.place.left, 0] });
    else {
      const caption = captionOf(c.name);
      const at = caption || { left: c.place.left, top: c.place.top };
      items.push({ name: c.name, key: [1, columnOf(at.left), at.top + (caption ? 0.5 : 0)] });
    }
  }
  for (const l of form.labels) items.push({ name: l.name, key: [1, columnOf(l.left), l.top] });
  items.sort((a, b) => a.key[0] - b.key[0] || a.key[1] - b.key[1] || a.key[2] - b.key[2]);
  items.forEach((item, index) => orders.set(item.name, item.key[0] === 0 ? 10 + index : 1000 + index));
  return orders;
}

const orders = narrowOrders();

function placeStyle(name, place) {
  const parts = [`--l:${px(place.left)}`, `--t:${px(place.top)}`];
  if (place.width !== undefined) parts.push(`--w:${px(place.width)}`, `--h:${px(place.height)}`);
  parts.push(`--o:${orders.get(name)}`);
  return parts.join(';');
}

// One control as HTML; the accessible name is given only where the shown text does not say it.
function controlHtml(c) {
  const panel = c.inPanel ? ' panel' : '';
  const style = placeStyle(c.name, c.place);
  const named = c.accessibleName !== c.caption ? ` aria-label="${escape(c.accessibleName)}"` : '';
  const setting = c.setting ? ` data-setting="${c.setting}"` : '';
  const disabled = c.enabled ? '' : ' disabled';
  switch (c.kind) {
    case 'edit': {
      const caption = form.labels.find((l) => l.captions === c.name);
      const label = caption
        ? `<label id="${caption.name}" class="label placed caption${panel}" for="${c.name}" style="${placeStyle(caption.name, caption)};--room:${px(c.place.left - caption.left)}">${escape(caption.text)}</label>\n    `
        : '';
      const entry = c.setting ? '' : ' entry';
      const keyboard = c.setting
        ? ' inputmode="text" autocapitalize="off"'
        : ' enterkeyhint="go" autocapitalize="off" autocorrect="off"';
      return `${label}<input id="${c.name}" class="edit placed${entry}${panel}" type="text" value="${escape(c.caption)}" style="${style}"${named}${setting}${keyboard} autocomplete="off" spellcheck="false"${disabled}>`;
    }
    case 'button':
    case 'padButton': {
      const pad = c.kind === 'padButton' ? ' pad' : '';
      return `<button id="${c.name}" class="placed${pad}${panel}" type="button" style="${style}"${named}${disabled}>${escape(c.caption)}</button>`;
    }
    case 'checkBox':
      return `<label id="${c.name}" class="check placed${panel}" style="${style}"><input type="checkbox"${c.checked ? ' checked' : ''}${named}${setting}${disabled}>${escape(c.caption)}</label>`;
    case 'reportPane':
      return `<div id="${c.name}" class="report placed" style="${style}" role="listbox" tabindex="0" aria-label="${escape(c.accessibleName)}"></div>`;
    default:
      throw new Error(`unknown kind ${c.kind}`);
  }
}

function controlsHtml() {
  const lines = form.controls.map(controlHtml);
  for (const l of form.labels)
    if (l.captions === null)
      lines.push(`<div id="${l.name}" class="label placed heading panel" style="${placeStyle(l.name, l)}">${escape(l.text)}</div>`);
  const pane = form.controls.find((c) => c.kind === 'reportPane').place;
  lines.push(`<div id="Working" class="working" style="--r:${px(pane.left + pane.width)};--b:${px(pane.top + pane.height)}" aria-hidden="true">Reknar …</div>`);
  return lines.join('\n    ');
}

function aboutHtml() {
  const { label, close } = form.about;
  return [
    `<div class="label" style="left:${px(label.left)};top:${px(label.top)}">${escape(label.text)}</div>`,
    `<button id="AboutClose" type="button" class="close" style="left:${px(close.place.left)};top:${px(close.place.top)};width:${px(close.place.width)};height:${px(close.place.height)}">${escape(close.caption)}</button>`,
  ].join('\n    ');
}

function fill(text, marker, content) {
  if (!text.includes(marker)) throw new Error(`the template has no ${marker}`);
  return text.replace(marker, () => content);
}

let page = fs.readFileSync(template, 'utf8');
page = fill(page, '<!-- controls -->', controlsHtml());
page = fill(page, '<!-- about -->', aboutHtml());
page = fill(page, '@TITLE@', escape(form.title)).replace(/@TITLE@/g, escape(form.title));
page = fill(page, '@ABOUT_TITLE@', escape(form.about.title));
page = page.replace(/@ABOUT_WIDTH@/g, px(form.about.width)).replace(/@ABOUT_HEIGHT@/g, px(form.about.height));
fs.writeFileSync(path.join(site, 'index.html'), page);

fs.writeFileSync(
  path.join(site, 'form.js'),
  `// The window description, written from form/window.h when the page is built (write_site.js).
(function (root) {
  const form = ${JSON.stringify(form)};
  if (typeof module === 'object' && module.exports) module.exports = form;
  else root.TvimeForm = form;
})(typeof self !== 'undefined' ? self : this);
`);

// The icons: the program's own, and a maskable one whose picture keeps inside
// the safe circle (the inner 80 %) on a full background.
const svg = fs.readFileSync(iconSvg, 'utf8').replace(/<\?xml[^>]*>\s*/, '');
const inner = svg.replace(/<svg\b[^>]*>/, (open) =>
  open.replace(/\s(width|height)="[^"]*"/g, '').replace(/<svg\b/, '<svg x="64" y="64" width="384" height="384"'));
const maskable = `<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512"><rect width="512" height="512" fill="#24527a"/>${inner}</svg>`;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tvime-icons-'));
const maskableSvg = path.join(scratch, 'icon-maskable.svg');
fs.writeFileSync(maskableSvg, maskable);
fs.copyFileSync(iconSvg, path.join(site, 'icon.svg'));
const icons = [
  ['icon-192.png', 192, iconSvg],
  ['icon-512.png', 512, iconSvg],
  ['icon-maskable-512.png', 512, maskableSvg],
  ['apple-touch-icon.png', 180, maskableSvg],
  ['favicon-32.png', 32, iconSvg],
];
for (const [name, size, source] of icons)
  execFileSync(rsvgConvert, ['-w', String(size), '-h', String(size), '-o', path.join(site, name), source]);
fs.rmSync(scratch, { recursive: true, force: true });

const manifest = {
  name: form.title,
  short_name: form.title,
  description: 'Løyser eit tvime med éin ukjend x og viser heile utrekninga.',
  lang: 'nn',
  dir: 'ltr',
  start_url: './',
  scope: './',
  id: './',
  display: 'standalone',
  background_color: '#f0f0f0',
  theme_color: '#24527a',
  version,
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
    { src: 'icon.svg', sizes: 'any', type: 'image/svg+xml', purpose: 'any' },
  ],
};
fs.writeFileSync(path.join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// The service worker last: the files it precaches are every other file of the
// site, and its cache's name changes whenever one of them does.
const workerName = 'sw.js';
const files = fs
  .readdirSync(site)
  .filter((name) => name !== workerName && fs.statSync(path.join(site, name)).isFile())
  .sort();
const hash = crypto.createHash('sha256');
for (const name of files) hash.update(name).update('\0').update(fs.readFileSync(path.join(site, name)));
const cacheName = `tvime-${version}-${hash.digest('hex').slice(0, 16)}`;
const worker = fs
  .readFileSync(serviceWorker, 'utf8')
  .replace("'@CACHE_NAME@'", JSON.stringify(cacheName))
  .replace("'@SITE_FILES@'", JSON.stringify(['./', ...files]));
fs.writeFileSync(path.join(site, workerName), worker);
