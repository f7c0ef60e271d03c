#!/usr/bin/env node
// Writes start_values.js into the site folder: each setting's name and start
// value, in the binding's order, read from the built engine itself, so the
// page and its Worker show and use the values the engine starts with.
//   node write_start_values.js SITE_DIR
'use strict';

const fs = require('fs');
const path = require('path');

const site = process.argv[2];
if (!site) {
  console.error('usage: write_start_values.js SITE_DIR');
  process.exit(2);
}

const factory = require(path.resolve(site, 'tvime-engine.js'));
factory({ wasmBinary: fs.readFileSync(path.join(site, 'tvime-engine.wasm')) }).then((m) => {
  // The binding names a setting after the control that feeds it; the page's
  // tables use the option table's name, with a small first letter.
  const values = {};
  for (let index = 0; m._tvime_start_option(index) !== 0; index++) {
    const pointer = m._tvime_start_option(index) >>> 0;
    const length = m._tvime_start_option_length(index) >>> 0;
    const control = String.fromCharCode(
      ...new Uint8Array(m.HEAPU8.buffer, m._tvime_option_name(index) >>> 0, m._tvime_option_name_length(index) >>> 0));
    const name = control[0].toLowerCase() + control.slice(1);
    values[name] = String.fromCharCode(...new Uint16Array(m.HEAPU16.buffer, pointer, length));
  }
  const text = `// Written from the engine when the page is built (write_start_values.js).
(function (root) {
  const values = Object.freeze(${JSON.stringify(values)}); // in the binding's order
  if (typeof module === 'object' && module.exports) module.exports = values;
  else root.TvimeStartValues = values;
})(typeof self !== 'undefined' ? self : this);
`;
  fs.writeFileSync(path.join(site, 'start_values.js'), text);
});
