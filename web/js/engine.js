// The engine's WebAssembly module, compiled once and instantiated per part
// of the page: the window gets a fresh instance each time it opens (as the
// program starts afresh), the inspector keeps one. Every value the page
// shows comes from the module; here only bytes cross.

import { decodeGbk, encodeGbk } from './gbk.js';

let compiled = null;

// Compiles quenvar.wasm beside the page, once however many parts ask at
// the same time. A page opened from a local file may fetch nothing: there
// the module comes from quenvar.wasm.js, its bytes written into a script.
// Example: await loadModule().
export function loadModule(url = new URL('quenvar.wasm', document.baseURI)) {
  compiled ??= (async () => {
    if (location.protocol === 'file:') return WebAssembly.compile(await scriptedModule(new URL('quenvar.wasm.js', url)));
    const response = await fetch(url);
    if (!response.ok) throw new Error(`quenvar.wasm: ${response.status}`);
    return 'compileStreaming' in WebAssembly && response.headers.get('content-type') === 'application/wasm'
      ? WebAssembly.compileStreaming(response)
      : WebAssembly.compile(await response.arrayBuffer());
  })();
  return compiled;
}

// The module's bytes from the script that holds them in base64.
function scriptedModule(url) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = url;
    script.onload = () => resolve(Uint8Array.from(atob(globalThis.quenvarModule), (ch) => ch.charCodeAt(0)));
    script.onerror = () => reject(new Error(`${url}: cannot be loaded`));
    document.head.append(script);
  });
}

// An instance of the module whose platform calls go to host:
//   fieldRead(field) -> string, fieldWrite(field, string), fieldLimit(field, limit),
//   showMessage(text, caption), closeWindow(result), beep().
// Missing callbacks do nothing. Example: (await instantiate({})).exports.window_start().
export async function instantiate(host) {
  const module = await loadModule();
  let memory = null;
  const bytesAt = (pointer) => {
    const heap = new Uint8Array(memory.buffer);
    let end = pointer;
    while (heap[end] !== 0) ++end;
    return heap.slice(pointer, end);
  };
  const textAt = (pointer) => decodeGbk(bytesAt(pointer));
  const call = (name, ...args) => (host[name] ? host[name](...args) : undefined);
  const imports = {
    quenvar: {
      field_read(field, buffer, size) {
        const bytes = encodeGbk(call('fieldRead', field) ?? '').subarray(0, Math.max(0, size - 1));
        const heap = new Uint8Array(memory.buffer);
        heap.set(bytes, buffer);
        heap[buffer + bytes.length] = 0;
      },
      field_write: (field, text) => call('fieldWrite', field, textAt(text)),
      field_limit: (field, limit) => call('fieldLimit', field, limit),
      show_message: (text, caption) => call('showMessage', textAt(text), textAt(caption)),
      close_window: (result) => call('closeWindow', result),
      beep: () => call('beep'),
    },
  };
  const instance = await WebAssembly.instantiate(module, imports);
  memory = instance.exports.memory;
  instance.exports._initialize();
  return { exports: instance.exports, memory, bytesAt };
}
