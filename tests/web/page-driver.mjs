// What the browser tests share: Debian's chromium started headless as a phone held sideways, the checks
// they print, and the game's own view of itself through the page.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";

export function findChromium() {
  if (process.env.LONGDRAW_CHROMIUM) return process.env.LONGDRAW_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set LONGDRAW_CHROMIUM)");
}

// A browser with its own profile folder, touch and a phone's viewport.
export function launchPhone(profile, { width, height }) {
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    // WebGL through SwiftShader: headless Chromium has no GPU here.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run",
           "--autoplay-policy=document-user-activation-required"],
    // Playwright lets pages play sound unasked; a phone's browser waits for a touch.
    ignoreDefaultArgs: ["--autoplay-policy=no-user-gesture-required"],
    viewport: { width, height },
    // The checks read the English texts; tests/web/languages.mjs plays another language.
    locale: "en-US",
    deviceScaleFactor: 1,
    hasTouch: true,
    isMobile: true,
  });
}

// One line per check; the tally decides the exit status.
export const tally = { passed: 0, failed: 0 };
export function check(name, ok, detail = "") {
  if (ok) tally.passed += 1;
  else tally.failed += 1;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
  return ok;
}

export async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

// The game's state as JSON (WebGame::state); null until the game runs.
export const state = (page) =>
  page.evaluate(() => {
    try {
      return JSON.parse(Module.UTF8ToString(Module._longdraw_state()));
    } catch {
      return null;
    }
  }).catch(() => null);
// The page's own (page.js): its boot bar, saves, sound, offline copy, screen lock and install button.
export const pageState = (page) =>
  page.evaluate(() => (window.Module && Module.longdrawPage ? Module.longdrawPage() : null)).catch(() => null);
export const textOf = (s, object) => (s && s.texts.find((t) => t.object === object) || {}).text;

// Where a UI object's centre is on the page, in CSS pixels; null while it is off screen.
export async function pointOf(page, name) {
  return page.evaluate((object) => {
    if (!window.Module || !Module.calledRun) return null;
    const share = JSON.parse(Module.ccall("longdraw_ui_point", "string", ["string"], [object]));
    if (!share) return null;
    const box = Module.canvas.getBoundingClientRect();
    return { x: box.left + share.x * box.width, y: box.top + share.y * box.height };
  }, name).catch(() => null);
}

// The menu of a page just opened at `address`, with its coin total drawn.
export function menuOf(page, seconds = 60) {
  return until("the menu", async () => {
    const s = await state(page);
    return s && s.scene === "Menu" && textOf(s, "CoinLabel") && s;
  }, seconds);
}
