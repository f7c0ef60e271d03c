// Runs solves off the page's thread. Each message {equation, settings} gets
// one answer: the report as two transferred buffers, the refusal's message,
// or a stop (out of memory or another fault), after which this Worker is done.
'use strict';

// Named "memory-limit=N" (megabytes), the engine gets no more memory than
// that, as on a device that is short of it.
const named = new URLSearchParams(self.name);
const memoryLimit = Number(named.get('memory-limit'));
if (memoryLimit > 0) {
  const grow = WebAssembly.Memory.prototype.grow;
  WebAssembly.Memory.prototype.grow = function (pages) {
    if (this.buffer.byteLength + pages * 65536 > memoryLimit * 1048576) throw new RangeError('memory limit');
    return grow.call(this, pages);
  };
}

// The engine built for wasm SIMD where the browser takes a SIMD instruction
// (i8x16.splat, i8x16.popcnt); the one built without it elsewhere (Safari
// before 16.4), and where the Worker is named "engine=plain".
const simd = WebAssembly.validate(new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11,
]));
const plain = !simd || named.get('engine') === 'plain';
importScripts(plain ? 'tvime-engine-plain.js' : 'tvime-engine.js', 'start_values.js', 'tvime.js');

const loading = Tvime.load();

self.onmessage = async (event) => {
  const { equation, settings } = event.data;
  let engine = null;
  try {
    engine = await loading;
    const outcome = engine.solve(equation, settings);
    if (outcome.refused) {
      self.postMessage({ kind: 'refused', message: outcome.message });
      return;
    }
    const { text, ends } = outcome.report;
    self.postMessage({ kind: 'report', text, ends }, [text.buffer, ends.buffer]);
  } catch (error) {
    // A failed allocation aborts the module (marked by the binding), or fails
    // the copy out of it with a RangeError.
    const outOfMemory = (engine !== null && engine.outOfMemory) || error instanceof RangeError;
    self.postMessage({ kind: 'stopped', outOfMemory, detail: String(error) });
  }
};
