// Serves the browser build's folder: GET and HEAD of its files only, with the types a browser needs
// (application/wasm lets it compile the game while it downloads).
//
//   node scripts/serve-web.mjs FOLDER [--host ADDRESS] [--port N]
//
// Also imported by the browser tests, which serve on a port of their own.
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".json": "application/json",
};

// Resolves to the server once it listens; its address says the port.
export function serve(folder, { host = "127.0.0.1", port = 0 } = {}) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://page").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    let found;
    try {
      found = file.startsWith(root + sep) && statSync(file);
    } catch {
      found = null;
    }
    if (!found || !found.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("Not found\n");
      return;
    }
    response.writeHead(200, {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Content-Length": found.size,
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") response.end();
    else createReadStream(file).pipe(response);
  });
  return new Promise((done, failed) => {
    server.once("error", failed);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
  };
  const folder = args[0];
  if (!folder || folder.startsWith("--")) {
    console.error("usage: node scripts/serve-web.mjs FOLDER [--host ADDRESS] [--port N]");
    process.exit(2);
  }
  const host = option("--host", "127.0.0.1");
  const port = Number(option("--port", "8080"));
  try {
    const server = await serve(folder, { host, port });
    const shown = host === "0.0.0.0" || host === "::" ? "<this machine's address>" : host;
    console.log(`Long Draw is served at http://${shown}:${server.address().port}/ (Ctrl+C stops it)`);
  } catch (error) {
    console.error(`serve-web: cannot serve on ${host}:${port}: ${error.message}`);
    process.exit(2);
  }
}
