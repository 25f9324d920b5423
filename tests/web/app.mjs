// The browser build as a phone's app, in headless Chromium: the page is installable (its manifest and
// service worker found, the browser's own check passed, the icons at their sizes) and offers its own
// Install button; the screen stays awake through a match and may sleep once it is paused or the page is
// hidden; the phone's safe area reaches the game. Then with the network gone and the server stopped, a
// reload reaches the menu, bot duels play to their results, a hit buzzes the phone, and every button of the
// result panel does what it says: Watch again plays the match back and returns to its result, Retry plays
// it again, Play and Menu lead to the menu. Last, a new build served is taken at the menu.
//
//   node tests/web/app.mjs SITE_FOLDER
//
// Prints one line per check, then "app: N passed, N failed"; the exit status is non-zero when one failed.
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { serve } from "../../scripts/serve-web.mjs";
import { check, launchPhone, menuOf, pageState, pointOf, state, tally, until } from "./page-driver.mjs";

const site = process.argv[2];
if (!site) {
  console.error("usage: node tests/web/app.mjs SITE_FOLDER");
  process.exit(2);
}
// A copy, so the test can serve a new build of it.
const served = mkdtempSync(join(tmpdir(), "longdraw-app-site-"));
cpSync(site, served, { recursive: true });
let server = await serve(served);
const port = server.address().port;
const address = `http://127.0.0.1:${port}/`;
const stopServing = () => new Promise((done) => {
  server.closeAllConnections();
  server.close(done);
});

// Small: SwiftShader draws a phone-sized canvas at a few frames a second on a busy machine.
const profile = mkdtempSync(join(tmpdir(), "longdraw-app-profile-"));
const browser = await launchPhone(profile, { width: 780, height: 360 });
// Headless Chromium has no motor and no screen to keep on: stand-ins that count what the page asks.
await browser.addInitScript(() => {
  const asked = { vibrations: [], locks: 0, released: 0, prompted: 0 };
  window.longdrawAsked = asked;
  Object.defineProperty(navigator, "vibrate", { configurable: true, value: (ms) => asked.vibrations.push(ms) > 0 });
  Object.defineProperty(navigator, "wakeLock", { configurable: true, value: {
    request: async () => {
      asked.locks += 1;
      const lock = new EventTarget();
      lock.release = async () => {
        if (lock.released) return;
        lock.released = true;
        asked.released += 1;
        lock.dispatchEvent(new Event("release"));
      };
      return lock;
    },
  } });
  // Whatever the offer, its question is counted, not shown.
  window.addEventListener("beforeinstallprompt", (offer) => {
    offer.prompt = async () => { asked.prompted += 1; };
  }, { capture: true });
});
// An offer to install as the browser makes it, for pages it has not made one to.
const offerToInstall = () => window.dispatchEvent(new Event("beforeinstallprompt", { cancelable: true }));
const asked = (page) => page.evaluate(() => window.longdrawAsked);
const problems = [];
const open = async (path) => {
  const page = await browser.newPage();
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(address + path);
  return page;
};
const tap = async (page, name, seconds = 10) => {
  const point = await until(`${name} on screen`, () => pointOf(page, name), seconds);
  await page.touchscreen.tap(point.x, point.y);
};
const coins = (s) => s.settings.PlayerCoins || 0;
const result = "Canvas/ResultPanel/Card/";

try {
  // Installable: the manifest, its icons and a service worker that holds the page.
  const page = await open("");
  await menuOf(page);
  const controller = await until("the service worker to hold the page", () => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller && navigator.serviceWorker.controller.scriptURL;
  }), 60).catch((error) => error.message);
  check("a service worker holds the page", controller.endsWith("/service-worker.js"), controller);
  const session = await browser.newCDPSession(page);
  const manifest = await session.send("Page.getAppManifest");
  const fields = JSON.parse(manifest.data || "{}");
  check("the page's manifest is found and read without errors",
    manifest.url.endsWith("/manifest.webmanifest") && manifest.errors.length === 0 && fields.display === "fullscreen" &&
      fields.orientation === "landscape" && Boolean(fields.theme_color && fields.background_color && fields.short_name),
    manifest.errors.map((e) => e.message).join(" | ") || `${fields.name}, ${fields.display}, ${fields.orientation}`);
  const installability = await session.send("Page.getInstallabilityErrors");
  check("Chromium finds the page installable", installability.installabilityErrors.length === 0,
    installability.installabilityErrors.map((e) => e.errorId).join(", ") || "no installability errors");
  const icons = await page.evaluate(() => Promise.all(["icon-192.png", "icon-512.png"].map((src) => new Promise((done) => {
    const image = new Image();
    image.onload = () => done(`${image.naturalWidth}x${image.naturalHeight}`);
    image.onerror = () => done("missing");
    image.src = src;
  }))));
  check("the home screen's icons are drawn at 192 and 512 pixels", icons.join() === "192x192,512x512", icons.join(", "));

  // The browser's offer to install (Chromium makes it to an installable page) becomes the page's button,
  // which asks once and goes.
  const offered = await until("the install button", async () => (await pageState(page)).installShown, 10)
    .then(() => "the browser's", async () => {
      await page.evaluate(offerToInstall);
      return until("the install button", async () => (await pageState(page)).installShown, 5).then(() => "a made-up", () => null);
    });
  if (offered) {
    const box = await page.locator("#install").boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  }
  await page.waitForTimeout(300);
  check("the browser's install offer is an Install button on the menu that asks once and goes",
    offered && (await asked(page)).prompted === 1 && !(await pageState(page)).installShown,
    `${offered || "no"} offer, asked ${(await asked(page)).prompted} time(s)`);

  // A player's duel keeps the screen on; the pause panel and a hidden page let it sleep.
  {
    const duel = await open("?scene=Game");
    const awake = () => until("the screen lock", async () => (await pageState(duel)).awake, 20).catch(() => false);
    const asleep = () => until("the lock to go", async () => !(await pageState(duel)).awake, 5).catch(() => false);
    const running = await awake();
    await duel.evaluate(offerToInstall);
    await duel.waitForTimeout(1200);
    const noButtonInMatch = !(await pageState(duel)).installShown;
    await tap(duel, "PauseButton");
    const pausedSleeps = await asleep();
    await tap(duel, "ResumeButton");
    const resumed = await awake();
    await duel.evaluate(() => {
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    const hiddenSleeps = await asleep();
    const lock = await asked(duel);
    check("the screen stays awake through a match and may sleep when it is paused or hidden",
      running && pausedSleeps && resumed && hiddenSleeps && lock.locks === 2 && lock.released === 2,
      `held ${lock.locks} time(s), let go ${lock.released} time(s)`);
    check("the Install button stays off the screen during a match", noButtonInMatch);

    // A notch on each side and a bar at the bottom: the game keeps clear of them.
    const phone = await browser.newCDPSession(duel);
    const notch = await phone.send("Emulation.setSafeAreaInsetsOverride",
      { insets: { left: 40, right: 40, top: 0, bottom: 20 } }).then(() => null, (error) => error.message);
    const insets = notch ? null : await until("the safe area in the game", async () => {
      const s = await state(duel);
      return s && s.insets.left > 0 && s.insets.right > 0 && s.insets.bottom > 0 && s.insets;
    }, 5).catch(() => null);
    check("the phone's safe area reaches the game", insets !== null,
      notch || (insets ? `left ${insets.left}, right ${insets.right}, bottom ${insets.bottom} of the view's pixels` : "not seen"));
    await duel.close();
  }

  // Offline: every file kept, the network gone and the server stopped.
  const kept = await until("the offline copy", () => page.evaluate(async () => {
    const names = await caches.keys();
    if (names.length !== 1) return null;
    const files = await (await caches.open(names[0])).keys();
    return files.length >= 10 && { name: names[0], files: files.length };
  }), 60).catch(() => null);
  check("the game's files are kept in one cache named by the build", kept !== null && /^longdraw-[0-9a-f]{16}$/.test(kept.name),
    kept ? `${kept.name}, ${kept.files} files` : "no cache");
  await browser.setOffline(true);
  await stopServing();
  await page.reload();
  check("offline, a reload reaches the menu", await menuOf(page).then(() => true, () => false));

  // Two bot duels offline, to their results.
  const first = await open("?bot&seed=3&scene=Game");
  const second = await open("?bot&seed=5&scene=Game");
  const resultOf = (duel) => until("the duel's result", async () => {
    const s = await state(duel);
    return s && coins(s) > 0 && !s.replay.playing && (await pointOf(duel, result + "WatchAgainButton")) && s;
  }, 300);
  const [ended, secondEnded] = await Promise.all([resultOf(first), resultOf(second)]);
  check("offline, bot duels play to their results and pay", coins(ended) > 0 && coins(secondEnded) > 0,
    `${coins(ended)} and ${coins(secondEnded)} coins`);
  const buzzes = (await asked(first)).vibrations;
  check("a hit buzzes the phone briefly", buzzes.length > 0 && buzzes.every((ms) => ms === 40),
    `${buzzes.length} buzz(es) of ${[...new Set(buzzes)].join(", ")} ms`);

  // Watch again plays the match back, pays nothing, and the result comes back with its buttons.
  await tap(first, result + "WatchAgainButton");
  const playing = await until("the playback", async () => {
    const s = await state(first);
    return s && s.replay.playing && s.replay.framesLeft > 0 && s;
  }, 10).catch(() => null);
  const panelGone = playing && (await pointOf(first, result + "WatchAgainButton")) === null;
  if (playing) await tap(first, "ReplayBar/Panel/Skip");
  const back = await until("the result again", async () => {
    const s = await state(first);
    return s && !s.replay.playing && (await pointOf(first, result + "RetryButton")) && s;
  }, 60).catch(() => null);
  check("Watch again plays the match back and returns to its result, paying nothing",
    playing !== null && panelGone && back !== null && coins(back) === coins(ended),
    playing ? `${playing.replay.framesLeft} frames to play, then ${back ? coins(back) : "?"} coins (were ${coins(ended)})`
      : "no playback");

  // Retry plays the duel once more; at its end Play leads to the menu.
  const before = await state(first);
  await tap(first, result + "RetryButton");
  const retried = await until("the duel again", async () => {
    const s = await state(first);
    return s && s.scene === "Game" && s.sceneSeconds < before.sceneSeconds && !s.replay.playing &&
      (await pointOf(first, result + "RetryButton")) === null && s;
  }, 20).catch(() => null);
  check("Retry starts the duel again", retried !== null);
  const [againEnded] = await Promise.all([resultOf(first), tap(second, result + "MenuButton")]);
  const secondMenu = await until("the menu", async () => (await state(second)).scene === "Menu", 20).catch(() => false);
  check("Menu leads to the menu", secondMenu);
  await tap(first, result + "PlayButton");
  const firstMenu = await until("the menu", async () => (await state(first)).scene === "Menu", 20).catch(() => false);
  check("Play leads to the menu", againEnded && firstMenu);
  await first.close();
  await second.close();

  // A new build: another hash in its worker and a mark on its page. Taken at the menu, with a reload.
  const newBuild = "00000000c0ffee00";
  const workerFile = join(served, "service-worker.js");
  writeFileSync(workerFile, readFileSync(workerFile, "utf8").replace(/const build = "[0-9a-f]+"/, `const build = "${newBuild}"`));
  const pageFile = join(served, "index.html");
  writeFileSync(pageFile, readFileSync(pageFile, "utf8").replace("</head>", '<meta name="longdraw-build" content="new">\n</head>'));
  await browser.setOffline(false);
  server = await serve(served, { port });
  await page.reload();
  const taken = await until("the new build", () => page.evaluate(async () => {
    const mark = document.querySelector('meta[name="longdraw-build"]');
    return mark && JSON.stringify(await caches.keys());
  }).catch(() => null), 120).catch(() => null);
  const menuAgain = taken && (await menuOf(page).then(() => true, () => false));
  check("a new build served is taken at the menu, the page reloaded into it and the old cache gone",
    taken === JSON.stringify([`longdraw-${newBuild}`]) && menuAgain, taken || "the page kept the old build");

  check("no script errors on the pages", problems.length === 0, problems.join(" | "));
} catch (error) {
  check("the app test ran to its end", false, error.stack || String(error));
} finally {
  await browser.close();
  if (server.listening) server.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(served, { recursive: true, force: true });
}
console.log(`app: ${tally.passed} passed, ${tally.failed} failed`);
process.exit(tally.failed ? 1 : 0);
