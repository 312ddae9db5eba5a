// What the browser test and the page measurements share: the page served on
// 127.0.0.1, and the Chromium to open it in.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
};

// Serves `dir` on a free port of 127.0.0.1, and each prefix of `extra` (such
// as '/extra/') from its own folder; `answers` maps paths to handlers of their
// own, (request, response) => ...; `headers` go with every file. Resolves to
// the server.
export function servePage(dir, extra = {}, { answers = {}, headers = {} } = {}) {
  const roots = Object.entries(extra).map(([prefix, folder]) => [prefix, path.resolve(folder)]);
  roots.push(['/', path.resolve(dir)]);
  return new Promise((resolve) => {
    const server = http.createServer((request, response) => {
      const { pathname } = new URL(request.url, 'http://127.0.0.1');
      if (answers[pathname]) {
        answers[pathname](request, response);
        return;
      }
      const [prefix, folder] = roots.find(([p]) => pathname.startsWith(p));
      const file = path.join(folder, decodeURIComponent(pathname.slice(prefix.length)) || 'index.html');
      if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-store',
        ...headers,
      });
      fs.createReadStream(file).pipe(response);
    });
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

// The browser CHROMIUM names, or chromium on PATH; without one this throws,
// so that a missing browser fails the run.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('No Chromium found on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

// Headless Chromium on a machine without outside network: no background
// connections, no first-run work. (Playwright adds --no-sandbox itself.)
export const browserFlags = ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
