// The site server as a player's browser meets it: files of the site are served, even through a link that
// stays inside; a path that leaves the site (through "..", or a link to a file or a folder outside) and
// anything that is not a file is not found; a file it cannot read is a server error; and the server
// answers the next request after each of them. Run as root, the server runs as nobody, so that a file
// without read permission is one it cannot read.
//
//   node tests/web/serve-test.mjs
import { execFileSync, spawn } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const script = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "scripts", "serve-web.mjs");
const base = mkdtempSync(join(tmpdir(), "longdraw-serve-"));
chmodSync(base, 0o755);
const site = join(base, "site");
mkdirSync(site);
writeFileSync(join(site, "index.html"), "<p>the game</p>");
writeFileSync(join(base, "secret.txt"), "outside the site");
mkdirSync(join(base, "outside"));
writeFileSync(join(base, "outside", "inner.txt"), "outside the site too");
symlinkSync(join(base, "secret.txt"), join(site, "secret.txt"));
symlinkSync(join(base, "outside"), join(site, "linked"));
symlinkSync(join(site, "index.html"), join(site, "alias.html"));
writeFileSync(join(site, "locked.html"), "unreadable");
chmodSync(join(site, "locked.html"), 0);
execFileSync("mkfifo", [join(site, "pipe.html")]);

const asNobody = process.getuid() === 0 ? { uid: 65534, gid: 65534 } : {};
const server = spawn(process.execPath, [script, site, "--port", "0"], {
  ...asNobody,
  stdio: ["ignore", "pipe", "inherit"],
});
const port = await new Promise((found, failed) => {
  let said = "";
  server.stdout.on("data", (chunk) => {
    said += chunk;
    const match = said.match(/:(\d+)\//);
    if (match) found(Number(match[1]));
  });
  server.once("exit", (code) => failed(new Error(`the server exited (${code}) before serving`)));
});

function get(path) {
  return new Promise((answered, failed) => {
    const asked = request({ host: "127.0.0.1", port, path, timeout: 10000 }, (response) => {
      let body = "";
      response.on("data", (chunk) => (body += chunk));
      response.on("end", () => answered({ status: response.statusCode, body }));
    });
    asked.on("timeout", () => asked.destroy(new Error("no answer in 10 s")));
    asked.on("error", failed);
    asked.end();
  });
}

const cases = [
  ["/", 200, "<p>the game</p>"],
  ["/alias.html", 200, "<p>the game</p>"],
  ["/secret.txt", 404],
  ["/linked/inner.txt", 404],
  ["/%2e%2e/secret.txt", 404],
  ["/..%2fsecret.txt", 404],
  ["/pipe.html", 404],
  ["/missing.html", 404],
  ["/locked.html", 500],
  ["/index.html", 200, "<p>the game</p>"],
];
let failures = 0;
for (const [path, status, body] of cases) {
  let answer;
  try {
    answer = await get(path);
  } catch (error) {
    answer = { status: `no answer (${error.message})`, body: "" };
  }
  const right = answer.status === status && (body === undefined || answer.body === body);
  if (!right) failures++;
  console.log(`${right ? "ok  " : "FAIL"} ${path}: ${answer.status}${right ? "" : `, expected ${status}`}`);
}
server.kill();
rmSync(base, { recursive: true, force: true });
console.log(`serve-web: ${cases.length - failures} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
