// The browser version speaks the page's language: headless Chromium with navigator.languages set to
// Russian first reaches a menu in Russian, Cyrillic drawn. Usage: node tests/web/languages.mjs SITE_FOLDER
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { serve } from "../../scripts/serve-web.mjs";

const site = process.argv[2];
if (!site) {
  console.error("usage: node tests/web/languages.mjs SITE_FOLDER [SCREENSHOT.png]");
  process.exit(2);
}
const chromiumPath = process.env.LONGDRAW_CHROMIUM ||
  execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser || command -v google-chrome"],
    { encoding: "utf8" }).trim();

const server = await serve(site);
const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking"],
});
let failed = false;
try {
  const context = await browser.newContext({ locale: "ru-RU", viewport: { width: 2340, height: 1080 } });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  const end = Date.now() + 90 * 1000;
  let menu = null;
  while (!menu && Date.now() < end) {
    menu = await page.evaluate(() => {
      try {
        const s = JSON.parse(Module.UTF8ToString(Module._longdraw_state()));
        return s && s.scene === "Menu" && s.texts.length ? s : null;
      } catch {
        return null;
      }
    });
    if (!menu) await page.waitForTimeout(200);
  }
  const textOf = (object) => ((menu && menu.texts.find((t) => t.object === object)) || {}).text;
  const checks = [
    ["the page asks for Russian", JSON.stringify(await page.evaluate(() => navigator.languages)), (v) => v.startsWith('["ru')],
    ["the duel card reads Дуэль", textOf("ComputerBTNLabel"), (v) => v === "Дуэль"],
    ["the coin total reads Монеты", textOf("CoinLabel"), (v) => /^Монеты: /.test(v || "")],
  ];
  for (const [name, value, ok] of checks) {
    const good = ok(value || "");
    failed ||= !good;
    console.log(`${good ? "ok" : "FAILED"}: ${name} (${value})`);
  }
  if (process.argv[3]) await page.screenshot({ path: process.argv[3] });
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
