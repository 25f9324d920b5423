// The browser build played in a real headless Chromium at a phone's size, held sideways: the page loads and
// its boot bar fills, the menu appears, a tap on the duel card starts the duel, a drag throws, two pages
// adding coins at once lose none, a served remote configuration is used and an unreachable one is said and
// survived, a duel played to its end pays coins that a reload still shows, and the menu and the duel are
// not blank.
//
//   node tests/web/smoke.mjs SITE_FOLDER [--shots FOLDER] [--figures FILE]
//
// Chromium is the one on PATH, or LONGDRAW_CHROMIUM. Prints one line per check, then "web: N passed, N failed";
// the exit status is non-zero when a check failed. --figures writes the page's load and frame figures as JSON.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { serve } from "../../scripts/serve-web.mjs";
import { check, launchPhone, menuOf, pageState, pointOf, state, tally, textOf, until } from "./page-driver.mjs";

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : undefined;
};
const site = args[0];
if (!site) {
  console.error("usage: node tests/web/smoke.mjs SITE_FOLDER [--shots FOLDER] [--figures FILE]");
  process.exit(2);
}
const shots = option("--shots") ? resolve(option("--shots")) : mkdtempSync(join(tmpdir(), "longdraw-web-shots-"));
mkdirSync(shots, { recursive: true });
const width = 2340;
const height = 1080;

// A screenshot is not blank when it has many colours and no single colour covers most of it.
async function blankness(page, file) {
  const png = await page.screenshot({ path: file });
  return page.evaluate(async (base64) => {
    const blob = await (await fetch("data:image/png;base64," + base64)).blob();
    const image = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4 * 7) {
      const key = (pixels[i] >> 4) * 256 + (pixels[i + 1] >> 4) * 16 + (pixels[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const total = pixels.length / (4 * 7);
    return { width: image.width, height: image.height, colours: counts.size,
             commonest: Math.max(...counts.values()) / total };
  }, png.toString("base64"));
}

function looksDrawn(name, measured) {
  return check(`${name} screenshot is ${width}x${height} and not blank`,
    measured.width === width && measured.height === height && measured.colours >= 40 && measured.commonest < 0.6,
    `${measured.width}x${measured.height}, ${measured.colours} colours, commonest ${(measured.commonest * 100).toFixed(0)} %`);
}

// One finger: down at `from`, moved to `to` over `ms`, held, lifted.
async function drag(session, from, to, ms) {
  const touch = (type, point) =>
    session.send("Input.dispatchTouchEvent", { type, touchPoints: point ? [{ x: point.x, y: point.y, id: 1 }] : [] });
  await touch("touchStart", from);
  const steps = 12;
  for (let i = 1; i <= steps; i++) {
    await new Promise((done) => setTimeout(done, ms / steps));
    await touch("touchMove", { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
  }
  await new Promise((done) => setTimeout(done, 400));
  await touch("touchEnd", null);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : NaN;
};

// How often the page drew over two seconds, and the game's own work per frame.
async function frameFigures(page) {
  const during = await state(page);
  await page.waitForTimeout(2000);
  const later = await state(page);
  const recent = later.frameMs.slice(-120);
  return { intervalMs: 2000 / Math.max(1, later.frames - during.frames), workMedianMs: median(recent),
           work95thMs: percentile(recent, 0.95), drawingScale: later.drawingScale };
}

// The page's frame clock may drop a frame or so in two seconds (16.7 -> 16.9 ms) on a busy machine.
const frameClockMs = 0.8;
// A speed goal, printed with its figure as the benchmarks print theirs: a machine busy with other work
// misses it without the game being at fault, so it never fails the run.
const bounds = [];
function framesInTime(name, intervalMs, boundMs) {
  bounds.push(`${name}: a frame every ${intervalMs.toFixed(1)} ms, bound ${boundMs} ms, ` +
    (intervalMs <= boundMs ? "ok" : "BROKEN"));
}

const server = await serve(site);
const address = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), "longdraw-web-profile-"));
const browser = await launchPhone(profile, { width, height });
const figures = {};
const problems = [];
try {
  const page = browser.pages()[0] || (await browser.newPage());
  page.on("pageerror", (error) => problems.push(error.message));
  const logged = [];
  page.on("console", (message) => logged.push(message.text()));

  // Boot: the page's bar fills while the pack loads, then the game's own boot scene, then the menu.
  await page.goto(address);
  const booted = await until("the boot bar to go", async () => {
    const p = await pageState(page);
    return p && !p.booting && p;
  }, 60);
  const progress = booted.progress;
  check("the boot bar fills while the pack loads",
    progress.some((f) => f > 0 && f < 1) && progress[progress.length - 1] === 1 &&
      progress.every((f, i) => i === 0 || f >= progress[i - 1]),
    progress.map((f) => f.toFixed(2)).join(" "));
  const menu = await menuOf(page);
  figures.firstFrameMs = menu.firstFrameAt;
  figures.firstMenuFrameMs = menu.sceneShownAt;
  check("the menu appears with the coin total", /^Coins: [\d,]+$/.test(textOf(menu, "CoinLabel")),
    `${textOf(menu, "CoinLabel")}, drawn by ${menu.renderer}, ${Math.round(menu.sceneShownAt)} ms after the page began`);
  await page.waitForTimeout(500);
  looksDrawn("menu", await blankness(page, join(shots, "menu.png")));

  // A tap on the duel card starts the duel; sound may start from that touch on.
  const card = await pointOf(page, "ComputerBTN");
  check("the duel card is on screen", card !== null, card ? `at ${Math.round(card.x)},${Math.round(card.y)}` : "");
  // A phone's browser holds sound back until a touch; headless Chromium does not, so it is held here.
  const audioBefore = await page.evaluate(async () => {
    await Module.SDL2.audioContext.suspend();
    return Module.SDL2.audioContext.state;
  });
  await page.touchscreen.tap(card.x, card.y);
  const duel = await until("the duel", async () => {
    const s = await state(page);
    return s && s.scene === "Game" && s;
  }, 20).catch((error) => ({ error }));
  check("a tap on the duel card starts the duel", !duel.error && duel.settings.GAMEMODE === 1,
    duel.error ? duel.error.message : "");
  const audioAfter = await until("the sound", async () => (await pageState(page)).audio === "running" && "running", 3)
    .catch(async () => (await pageState(page)).audio);
  check("sound starts at the first touch", audioBefore === "suspended" && audioAfter === "running",
    `before ${audioBefore}, after ${audioAfter}`);

  // The mode button asks for a full-screen ad; a player's page has no ad network, so none comes (checked
  // after the throw below, by when the request has failed).
  const adSeen = () => pointOf(page, "#ad-close");
  let playersAd = await adSeen();

  // A drag back and down from the middle of the screen throws, once the player's turn has come.
  const session = await browser.newCDPSession(page);
  const throwsBefore = () => logged.filter((line) => line.startsWith("shootPower:")).length;
  const before = throwsBefore();
  let thrown = false;
  const stopAt = Date.now() + 25000;
  while (!thrown && Date.now() < stopAt) {
    await drag(session, { x: width * 0.5, y: height * 0.45 }, { x: width * 0.32, y: height * 0.7 }, 360);
    thrown = await until("a throw", async () => throwsBefore() > before, 1.5).catch(() => false);
  }
  check("a drag throws", thrown, logged.filter((line) => line.startsWith("shootPower:")).slice(-1)[0] || "no throw logged");
  playersAd = playersAd || (await adSeen());
  const noFill = logged.filter((line) => line.startsWith("ADS "));
  check("a player's page shows no test ad and its ad requests fail in the log", playersAd === null && noFill.length > 0,
    noFill[0] || "no failed request logged");
  await page.waitForTimeout(300);
  looksDrawn("duel", await blankness(page, join(shots, "duel.png")));
  const phoneFrames = await frameFigures(page);
  figures.duelFrameIntervalMs = phoneFrames.intervalMs;
  figures.duelFrameMsMedian = phoneFrames.workMedianMs;
  figures.duelFrameMs95th = phoneFrames.work95thMs;
  figures.duelDrawingScale = phoneFrames.drawingScale;
  framesInTime(`the duel at ${width}x${height}`, figures.duelFrameIntervalMs, 20);

  // Hidden, the page goes quiet and the game hears it has lost focus.
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForTimeout(300);
  check("a hidden page pauses the sound", (await pageState(page)).audio === "suspended");

  // A whole duel played by the bot pays coins; a reload shows the same total.
  // Played small: SwiftShader draws a phone-sized canvas at a few frames a second on a busy machine.
  const startCoins = (await state(page)).settings.PlayerCoins || 0;
  await page.setViewportSize({ width: 780, height: 360 });
  await page.goto(address + "?bot&seed=3&scene=Game");
  await until("the small duel", async () => {
    const s = await state(page);
    return s && s.scene === "Game" && s.frames > 180;
  }, 60);
  figures.smallDuelFrameIntervalMs = (await frameFigures(page)).intervalMs;
  framesInTime("the duel at 780x360", figures.smallDuelFrameIntervalMs, +(1000 / 60 + frameClockMs).toFixed(1));
  // A bot duel in the browser runs on the page's own clock, so its length varies from run to run: a long one
  // (nine throws each and more) takes over two minutes.
  const paid = await until("the duel's prize", async () => {
    const s = await state(page);
    return s && (s.settings.PlayerCoins || 0) > startCoins && s;
  }, 300).catch((error) => ({ error }));
  check("a duel played to its end pays coins", !paid.error,
    paid.error ? paid.error.message : `${startCoins} -> ${paid.settings.PlayerCoins}`);
  if (!paid.error) {
    await until("the settings to reach IndexedDB", async () => {
      const p = await pageState(page);
      return p && !p.copying && p.copies > 0;
    }, 10);
    await page.setViewportSize({ width, height });
    await page.goto(address);
    const again = await menuOf(page);
    check("a reload keeps the coins", textOf(again, "CoinLabel") === `Coins: ${paid.settings.PlayerCoins.toLocaleString("en-US")}`,
      textOf(again, "CoinLabel"));
  }
  // Two pages of the game share this address's storage: coins added in both at once all stay.
  {
    const pages = [await browser.newPage(), await browser.newPage()];
    for (const other of pages) {
      other.on("pageerror", (error) => problems.push(error.message));
      await other.goto(address + "?scene=Menu");
      await until("the second pages' menus", async () => {
        const s = await state(other);
        return s && s.scene === "Menu" && s;
      }, 60);
    }
    const before = (await state(pages[0])).settings.PlayerCoins || 0;
    const rounds = 12;
    const add = (other, amount) =>
      other.evaluate((n) => Module.ccall("longdraw_add_int", "number", ["string", "number"], ["PlayerCoins", n]), amount);
    for (let round = 0; round < rounds; round++) {
      await Promise.all([add(pages[0], 1), add(pages[1], 10)]);
      await new Promise((done) => setTimeout(done, 20 + (round % 3) * 25));
    }
    const settled = await until("both pages to save", async () => {
      for (const other of pages) {
        const p = await pageState(other);
        const s = await state(other);
        if (!p || p.copying || !s || s.unsavedSettings) return false;
      }
      return true;
    }, 20).catch(() => false);
    const locked = (await pageState(pages[0])).locked;
    for (const other of pages) await other.close();
    const fresh = await browser.newPage();
    await fresh.goto(address + "?scene=Menu");
    const after = await until("a third page's menu", async () => {
      const s = await state(fresh);
      return s && s.scene === "Menu" && s;
    }, 60);
    await fresh.close();
    check("two pages adding coins at once lose none", settled && after.settings.PlayerCoins === before + rounds * 11,
      `${before} + ${rounds} x (1 + 10) -> ${after.settings.PlayerCoins}${locked ? ", saved under a Web Lock" : ", no Web Locks"}`);
  }

  // The remote configuration through the page's fetch: served, the ads it names come up; unreachable, the
  // game says why in one line and the duel starts all the same.
  {
    const configServer = createServer((request, response) => {
      configServer.requests += 1;
      response.writeHead(200, { "content-type": "application/json", "access-control-allow-origin": "*" });
      response.end(JSON.stringify({ gB: "ca-app-pub-3940256099942544/6300978111",
        gI: "ca-app-pub-3940256099942544/1033173712", gR: "ca-app-pub-3940256099942544/5224354917", sC: 1 }));
    });
    configServer.requests = 0;
    await new Promise((done) => configServer.listen(0, "127.0.0.1", done));
    const closed = createServer();
    await new Promise((done) => closed.listen(0, "127.0.0.1", done));
    const nowhere = `http://127.0.0.1:${closed.address().port}/config.json`;
    await new Promise((done) => closed.close(done));

    // A page whose settings asset fetches the configuration from `url`, on the simulated ad network, its mode
    // button tapped.
    const configured = async (url) => {
      const other = await browser.newPage();
      const lines = [];
      other.on("console", (message) => lines.push(message.text()));
      other.on("pageerror", (error) => problems.push(error.message));
      await other.addInitScript((asset) => {
        let module;
        Object.defineProperty(window, "Module", { configurable: true, get: () => module,
          set: (value) => { value.arguments.push("--settings-asset", asset); module = value; } });
      }, JSON.stringify({ type: "GameSetting", isTesting: false, isDebuging: true, DataURL: url }));
      await other.goto(address + "?ads=simulated&scene=Menu");
      await until("the configured page's menu", async () => {
        const s = await state(other);
        return s && s.scene === "Menu" && s;
      }, 60);
      const button = await until("the duel card", () => pointOf(other, "ComputerBTN"), 10);
      await other.touchscreen.tap(button.x, button.y);
      const started = await until("the duel", async () => {
        const s = await state(other);
        return s && s.scene === "Game";
      }, 20).catch(() => false);
      return { page: other, lines, started };
    };

    const served = await configured(`http://127.0.0.1:${configServer.address().port}/config.json`);
    const adShown = await until("the configured ad", () => pointOf(served.page, "#ad-close"), 15).catch(() => null);
    check("a served remote configuration is fetched and its ads come up",
      configServer.requests === 1 && adShown !== null && served.started,
      `${configServer.requests} request(s), ${adShown ? "its full-screen ad shown" : "no ad"}`);
    if (adShown) await served.page.touchscreen.tap(adShown.x, adShown.y);
    check("the test ad over the duel closes at a tap", adShown !== null &&
      (await until("the ad to close", async () => (await pointOf(served.page, "#ad-close")) === null, 5).catch(() => false)));
    await served.page.close();
    configServer.close();

    const unreachable = await configured(nowhere);
    // The game's own lines, not the browser's report of the refused connection.
    const reasons = () => unreachable.lines.filter((line) => line.includes(nowhere) && !line.includes("net::ERR"));
    const said = await until("the reason", async () => reasons()[0], 15).catch(() => null);
    await unreachable.page.waitForTimeout(1500);
    const stillRunning = await state(unreachable.page);
    check("an unreachable remote configuration is one clear line and the duel goes on",
      said !== null && unreachable.started && stillRunning.scene === "Game" &&
        reasons().length === 1 &&
        (await pointOf(unreachable.page, "#ad-close")) === null,
      said || "nothing said");
    await unreachable.page.close();
  }

  check("no script errors on the page", problems.length === 0, problems.join(" | "));
} catch (error) {
  check("the smoke test ran to its end", false, error.stack || String(error));
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
if (option("--figures")) writeFileSync(option("--figures"), JSON.stringify(figures, null, 2) + "\n");
console.log(`screenshots in ${shots}; figures ${JSON.stringify(figures)}`);
for (const line of bounds) console.log(`bound ${line}`);
console.log(`web: ${tally.passed} passed, ${tally.failed} failed`);
process.exit(tally.failed ? 1 : 0);
