// The browser build's floating-point to_chars and from_chars (cmake/web-std/charconv) write
// and read exactly what the native library does: saved worlds must not differ.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const source = path.join(__dirname, 'charconv_check.cpp');
const have = (tool) => { try { execFileSync('which', [tool]); return true; } catch { return false; } };
const skip = have('em++') && have('g++') ? false : 'skipped: em++ or g++ is missing';

test('floating-point text conversions match the native library', { skip, timeout: 180000 }, () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillory-charconv-'));
  try {
    execFileSync('g++', ['-std=c++20', '-O2', source, '-o', path.join(dir, 'native')]);
    const env = { ...process.env, EM_LLVM_ADD_VERSION: '16', EM_CLANG_ADD_VERSION: '16',
                  NODE_PATH: '/usr/share/nodejs' };
    execFileSync('em++', ['-std=c++20', '-O2', '-sENVIRONMENT=node', '-sSINGLE_FILE=1',
                          '-isystem', path.join(root, 'cmake/web-std'), source, '-o', path.join(dir, 'web.js')],
                 { env, stdio: ['ignore', 'ignore', 'pipe'] });
    const native = execFileSync(path.join(dir, 'native'), { maxBuffer: 1 << 26 }).toString().split('\n');
    const web = execFileSync('node', [path.join(dir, 'web.js')], { maxBuffer: 1 << 26 }).toString().split('\n');
    assert.strictEqual(web.length, native.length);
    const differ = native.map((line, i) => [line, web[i]]).filter(([a, b]) => a !== b).slice(0, 5);
    assert.deepStrictEqual(differ, []);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
