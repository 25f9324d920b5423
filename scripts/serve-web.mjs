// Serves the browser build's folder: GET and HEAD of its files only, with the types a browser needs
// (application/wasm lets it compile the game while it downloads).
//
//   node scripts/serve-web.mjs FOLDER [--host ADDRESS] [--port N]
//
// Also imported by the browser tests, which serve on a port of their own.
import { createServer } from "node:http";
import {
  closeSync,
  constants,
  createReadStream,
  existsSync,
  fstatSync,
  openSync,
  realpathSync,
  statSync,
} from "node:fs";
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
  ".webmanifest": "application/manifest+json",
};

// Resolves to the server once it listens; its address says the port.
// The file a request names, opened, or the status to answer instead: 404 for nothing there, for anything
// not a regular file and for a path that leaves the site (through ".." or a link), 500 for a file that
// exists but cannot be read.
function openInSite(root, path) {
  const named = normalize(join(root, path));
  let real;
  try {
    real = named.startsWith(root + sep) && realpathSync(named);
  } catch (error) {
    return { status: error.code === "ENOENT" || error.code === "ENOTDIR" ? 404 : 500 };
  }
  if (!real || !real.startsWith(root + sep)) return { status: 404 };
  let fd;
  try {
    // O_NONBLOCK: a FIFO planted in the site would otherwise hold the open until someone writes to it.
    fd = openSync(real, constants.O_RDONLY | constants.O_NONBLOCK);
  } catch (error) {
    return { status: error.code === "ENOENT" ? 404 : 500 };
  }
  const found = fstatSync(fd);
  if (!found.isFile()) {
    closeSync(fd);
    return { status: 404 };
  }
  return { fd, size: found.size, type: types[extname(real)] || "application/octet-stream" };
}

// Resolves to the server once it listens; its address says the port.
export function serve(folder, { host = "127.0.0.1", port = 0 } = {}) {
  const root = realpathSync(resolve(folder));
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
    const file = openInSite(root, path);
    if (file.status) {
      const text = file.status === 404 ? "Not found\n" : "Cannot read the file\n";
      response.writeHead(file.status, { "Content-Type": "text/plain" }).end(text);
      return;
    }
    response.writeHead(200, {
      "Content-Type": file.type,
      "Content-Length": file.size,
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") {
      closeSync(file.fd);
      response.end();
      return;
    }
    // A read that fails halfway (a disk error) ends this answer, not the server.
    createReadStream(null, { fd: file.fd })
      .on("error", () => response.destroy())
      .pipe(response);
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
  if (!existsSync(folder) || !statSync(folder).isDirectory()) {
    console.error(`serve-web: no folder ${folder}`);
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
