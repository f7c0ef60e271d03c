// Tvime's engine for JavaScript: load the WebAssembly module, solve an
// equation, read the report. The same file serves a page, a Worker (after
// importScripts) and node (require).
(function (root) {
  'use strict';

  const isNode = typeof process === 'object' && process.versions && process.versions.node;

  // The settings by name in the binding's order, with the engine's start
  // values (start_values.js, written from the engine when the page is built).
  const startValues = isNode ? require(require('path').join(__dirname, 'start_values.js')) : root.TvimeStartValues;
  if (!startValues || typeof startValues !== 'object' || Object.keys(startValues).length === 0)
    throw new Error('start_values.js is missing');
  const settingNames = Object.freeze(Object.keys(startValues));
  const startSettings = Object.freeze(Object.assign({}, startValues));

  const utf16 = new TextDecoder('utf-16le');

  // A whole report: its characters in one buffer and where each line ends.
  class Report {
    constructor(text, ends) {
      this.text = text; // Uint16Array
      this.ends = ends; // Uint32Array, one entry per line
    }
    get lineCount() {
      return this.ends.length;
    }
    lineStart(index) {
      return index === 0 ? 0 : this.ends[index - 1];
    }
    /** Line `index` (0 is the first) as a string. */
    line(index) {
      return utf16.decode(this.text.subarray(this.lineStart(index), this.ends[index]));
    }
    /** Lines first..last (inclusive), from character `fromColumn` of the first
     *  to character `toColumn` of the last, joined by `separator` (one character). */
    slice(first, fromColumn, last, toColumn, separator) {
      const begin = this.lineStart(first) + fromColumn;
      const end = Math.max(begin, this.lineStart(last) + toColumn);
      // The characters are copied line by line with the separator between,
      // then decoded in one go.
      const joined = new Uint16Array(end - begin + (last - first));
      const mark = separator.charCodeAt(0);
      let at = 0;
      for (let i = first; i <= last; i++) {
        const start = i === first ? begin : this.lineStart(i);
        const stop = i === last ? end : this.ends[i];
        joined.set(this.text.subarray(start, stop), at);
        at += stop - start;
        if (i < last) joined[at++] = mark;
      }
      return utf16.decode(joined.subarray(0, at));
    }
    /** Every line, joined by `separator` (one character). */
    joined(separator) {
      if (this.lineCount === 0) return '';
      const last = this.lineCount - 1;
      return this.slice(0, 0, last, this.ends[last] - this.lineStart(last), separator);
    }
  }

  // One loaded module. A solve copies its outcome out of wasm memory, so the
  // result stays valid (and transferable) after the next solve.
  class Engine {
    constructor(module) {
      this.module = module;
      // Each setting's value as the module holds it, so that a solve hands over
      // only the settings that changed.
      this.optionValues = [];
    }

    // `length` UTF-16 units of `text` in a fresh block of wasm memory.
    place(text) {
      const m = this.module;
      const pointer = m._malloc(Math.max(2, text.length * 2));
      if (pointer === 0) throw new Error('out of memory');
      const units = new Uint16Array(m.HEAPU16.buffer, pointer, text.length);
      for (let i = 0; i < text.length; i++) units[i] = text.charCodeAt(i);
      return pointer;
    }

    setOption(index, text) {
      const m = this.module;
      const pointer = this.place(text);
      try {
        m._tvime_set_option(index, pointer, text.length);
      } finally {
        m._free(pointer);
      }
      this.optionValues[index] = text;
    }

    // Hands over the settings that changed since the last solve.
    useSettings(settings) {
      settingNames.forEach((name, index) => {
        const value = String(settings && settings[name] !== undefined ? settings[name] : startSettings[name]);
        if (this.optionValues[index] !== value) this.setOption(index, value);
      });
    }

    // Calls the binding's `solver` on the equation with the settings given; true
    // when it solved. The outcome stays in the module until the next call.
    call(solver, equation, settings) {
      const m = this.module;
      this.useSettings(settings);
      const pointer = this.place(equation);
      try {
        return solver(pointer, equation.length) !== 0;
      } finally {
        m._free(pointer);
      }
    }

    // Solves with the settings given; true when the solve gave a report. The
    // outcome stays in the module until tvime_release.
    run(equation, settings) {
      return this.call(this.module._tvime_solve, equation, settings);
    }

    // The refusal's message, read out of the module.
    message() {
      const m = this.module;
      return utf16.decode(new Uint16Array(m.HEAPU16.buffer, m._tvime_text() >>> 0, m._tvime_text_length() >>> 0));
    }

    /**
     * Solves `equation` with `settings` (names as settingNames, missing ones
     * at their start values). Gives {refused: false, report} or
     * {refused: true, message}.
     */
    solve(equation, settings) {
      const m = this.module;
      if (!this.run(equation, settings)) {
        const message = this.message();
        m._tvime_release();
        return { refused: true, message };
      }
      const textPointer = m._tvime_text() >>> 0;
      const textLength = m._tvime_text_length() >>> 0;
      const text = new Uint16Array(m.HEAPU16.buffer, textPointer, textLength).slice();
      const endsPointer = m._tvime_line_ends() >>> 0;
      const lineCount = m._tvime_line_count() >>> 0;
      const ends = new Uint32Array(m.HEAPU32.buffer, endsPointer, lineCount).slice();
      m._tvime_release();
      return { refused: false, report: new Report(text, ends) };
    }

    /**
     * Solves as solve() does, but hands the report to `write` as UTF-8, a line
     * feed after every line, in pieces of about a megabyte: each a Uint8Array
     * over wasm memory, valid only until `write` returns. Nothing is written
     * before the room for every piece is made. Gives {refused: false} or
     * {refused: true, message}.
     */
    solveUtf8(equation, settings, write) {
      const m = this.module;
      try {
        if (!this.run(equation, settings)) return { refused: true, message: this.message() };
        const lineCount = m._tvime_line_count() >>> 0;
        for (let line = 0; line < lineCount;) {
          line += m._tvime_utf8_piece(line) >>> 0;
          write(new Uint8Array(m.HEAPU8.buffer, m._tvime_utf8_bytes() >>> 0, m._tvime_utf8_length() >>> 0));
        }
        return { refused: false };
      } finally {
        if (!this.outOfMemory) m._tvime_release();
      }
    }

    /**
     * The line under the report's last "Utfall:" alone, from a solve that
     * builds no report. Gives {refused: false, line} or {refused: true, message}.
     */
    solveResult(equation, settings) {
      const m = this.module;
      const solved = this.call(m._tvime_solve_result, equation, settings);
      const text = utf16.decode(
        new Uint16Array(m.HEAPU16.buffer, m._tvime_result_text() >>> 0, m._tvime_result_text_length() >>> 0));
      return solved ? { refused: false, line: text } : { refused: true, message: text };
    }

    /** True when the module stopped because it ran out of memory. */
    get outOfMemory() {
      return this.module.outOfMemory === true;
    }
  }

  /**
   * Loads the module. In a page or Worker tvime-engine.js (or tvime-engine-plain.js)
   * must be loaded already (a script tag or importScripts); under node it is
   * found next to this file and its wasm handed over directly, the one built
   * without wasm SIMD when `options.plain` is set.
   */
  function load(options) {
    const { plain, ...settings } = Object.assign({}, options);
    let factory = root.TvimeEngine;
    if (isNode) {
      const path = require('path');
      const fs = require('fs');
      const name = plain ? 'tvime-engine-plain' : 'tvime-engine';
      factory = require(path.join(__dirname, name + '.js'));
      if (!settings.wasmBinary) settings.wasmBinary = fs.readFileSync(path.join(__dirname, name + '.wasm'));
    }
    return factory(settings).then((module) => new Engine(module));
  }

  const api = { load, Report, settingNames, startSettings };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.Tvime = api;
})(typeof self !== 'undefined' ? self : this);
