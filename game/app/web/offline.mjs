// Writes the web build's service worker (sw.js, from the template beside this script) with the
// build's files and their SHA-256 in it, and the build's version: the first 16 hex digits of a
// hash over them. Run by the web build after linking:  node offline.mjs BUILD_DIR
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const dir = process.argv[2];
if (!dir) { console.error('usage: node offline.mjs BUILD_DIR'); process.exit(2); }
const here = dirname(fileURLToPath(import.meta.url));
const names = ['index.html', 'fizzlemoor.js', 'fizzlemoor.wasm', 'fizzlemoor.data', 'manifest.webmanifest', 'favicon.ico'];
if (existsSync(join(dir, 'icons'))) for (const f of readdirSync(join(dir, 'icons')).sort()) names.push(`icons/${f}`);
const files = {};
for (const name of names) {
  if (!existsSync(join(dir, name))) {
    console.error(`offline.mjs: ${name} is missing in ${dir}`);
    process.exit(1);
  }
  files[name] = createHash('sha256').update(readFileSync(join(dir, name))).digest('hex');
}
const version = createHash('sha256').update(Object.entries(files).map(([n, h]) => `${n} ${h}\n`).join('')).digest('hex').slice(0, 16);
const template = readFileSync(join(here, 'sw.js'), 'utf8');
const marker = /^const BUILD = null;.*$/m;
if (!marker.test(template)) { console.error('offline.mjs: the template has no BUILD line'); process.exit(1); }
const script = template.replace(marker, () => `const BUILD = ${JSON.stringify({ version, files })};`);
writeFileSync(join(dir, 'sw.js'), script);
console.log(`offline.mjs: sw.js for build ${version} (${names.length} files)`);
