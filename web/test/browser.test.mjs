// The browser game in headless Chromium (SwiftShader's WebGL2), in real time: the title as the
// native game draws it, a game started with key presses, a setting kept across a reload, a
// replay of the native game verified in the browser, and one recorded in the browser verified
// by the native game.
//   node --test web/test/     (after scripts/web; ORBWEAVE_WEB_SITE and ORBWEAVE_GAME_DIR
//                              default to build-web/site and build/game)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./server.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.ORBWEAVE_WEB_SITE || path.join(root, "build-web/site");
const gameDir = process.env.ORBWEAVE_GAME_DIR || path.join(root, "build/game");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "orbweave-web-"));
const AppMode = { Playing: 0, Loading: 1, Opening: 2, Title: 3 };
// The canvas at exactly 640 × 480 CSS pixels: the page keeps 2.2em (13px × 2.2, rounded up) below.
const viewport = { width: 640, height: 511 };

let server, browser, url;

before(async () => {
  server = await serve(site);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// The native game headless, in the game folder.
function sim(args, drawing = false) {
  const env = { ...process.env, SDL_AUDIODRIVER: "dummy", SDL_VIDEODRIVER: "offscreen", LIBGL_ALWAYS_SOFTWARE: "1" };
  if (!drawing) env.GALLIUM_NOOP = "1";
  return execFileSync(path.join(gameDir, "orbweave_sim"), args, { cwd: gameDir, env, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
}

// A page of its own (a fresh IndexedDB unless `context` is shared), loaded up to the title.
async function openGame(context) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.appMode === 3, null, { timeout: 120000 });
  page.secondsToTitle = (Date.now() - started) / 1000;
  return page;
}

const frames = (page) => page.evaluate(() => Module.gameFrames);
const mode = (page) => page.evaluate(() => Module.appMode);

async function waitFrames(page, count) {
  const start = await frames(page);
  await page.waitForFunction((n) => Module.gameFrames >= n, start + count, { timeout: 120000, polling: 50 });
}

// A key pressed as a player does, then some frames for the game to take it.
async function press(page, key) {
  await page.keyboard.down(key);
  await waitFrames(page, 3);
  await page.keyboard.up(key);
  await waitFrames(page, 12);
}

test("the title looks as the native game draws it", async () => {
  const context = await browser.newContext({ viewport });
  const page = await openGame(context);
  // The title 300 frames in, in both.
  await waitFrames(page, 300);
  const shot = await page.locator("#canvas").screenshot();
  const nativePng = path.join(work, "title.png");
  sim(["--start", "title", "--frames", "300", "--screenshot", `300:${nativePng}`], true);
  const native = fs.readFileSync(nativePng);
  const diff = await page.evaluate(async ([a, b]) => {
    const pixels = async (base64) => {
      const blob = await (await fetch("data:image/png;base64," + base64)).blob();
      const bitmap = await createImageBitmap(blob);
      const c = new OffscreenCanvas(640, 480);
      const g = c.getContext("2d");
      g.drawImage(bitmap, 0, 0, 640, 480);
      return g.getImageData(0, 0, 640, 480).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    let sum = 0, far = 0;
    for (let i = 0; i < p.length; i += 4) {
      let d = 0;
      for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(p[i + k] - q[i + k]));
      sum += d;
      if (d > 64) far += 1;
    }
    return { mean: sum / (p.length / 4), far: far / (p.length / 4) };
  }, [shot.toString("base64"), native.toString("base64")]);
  console.log(`title: mean difference ${diff.mean.toFixed(2)}/255, ${(100 * diff.far).toFixed(2)}% of pixels off by more than 64; title after ${page.secondsToTitle.toFixed(1)} s`);
  // The stars twinkle and the lights drift with the clock; the picture itself is the same.
  assert.ok(diff.mean < 6, `mean difference ${diff.mean}`);
  assert.ok(diff.far < 0.03, `pixels far off: ${diff.far}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a game started with key presses plays 600 frames, and its replay verifies natively", async () => {
  const context = await browser.newContext({ viewport });
  const page = await openGame(context);
  // The shot key held: the main menu's first item, the difficulty, the story scene, the stage.
  await page.keyboard.down("z");
  await page.waitForFunction(() => Module.appMode === 0, null, { timeout: 60000, polling: 50 });
  const t0 = Date.now();
  const f0 = await frames(page);
  await waitFrames(page, 600);
  const seconds = (Date.now() - t0) / 1000;
  await page.keyboard.up("z");
  assert.equal(await mode(page), AppMode.Playing);
  console.log(`play: 600 frames in ${seconds.toFixed(1)} s (${((await frames(page)) - f0) / seconds} fps)`);

  assert.equal(await page.evaluate(() => Module.ccall("orbweave_keep_recording", "number", ["string"], ["browser"])), 0);
  // The page's own controls: the list of the browser's replays, then Download.
  await page.locator("#replays").focus();
  const names = await page.locator("#replays option").allTextContents();
  const saved = names.filter((n) => n.endsWith(".owr"));
  assert.equal(saved.length, 1, `replays listed: ${names}`);
  await page.locator("#replays").selectOption(saved[0]);
  const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#download").click()]);
  const file = path.join(work, "browser.owr");
  await download.saveAs(file);
  assert.equal(download.suggestedFilename(), saved[0]);
  // Exit status 0: every state hash the browser recorded, the native game reaches too.
  const out = sim(["--replay", file, "--verify"]);
  console.log(`native verify of the browser's replay: ${out.trim().split("\n").pop()}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a replay recorded by the native game verifies in the browser, hash for hash", async () => {
  const file = path.join(work, "native.owr");
  sim(["--seed", "61", "--start", "stage:2", "--bot", "--frames", "1200", "--record", file]);
  const context = await browser.newContext({ viewport });
  const page = await openGame(context);
  // Loaded through the page's Load control into the game's replay folder.
  await page.locator("#load").setInputFiles(file);
  await page.waitForFunction(() => { try { return FS.stat("/save/replays/native.owr").size > 0; } catch (e) { return false; } });
  const started = await page.evaluate(() => {
    Module.fastForward = true;
    return Module.ccall("orbweave_verify_replay", "number", ["string"], ["/save/replays/native.owr"]);
  });
  assert.equal(started, 0);
  await page.waitForFunction(() => Module.replayResult, null, { timeout: 120000, polling: 100 });
  const result = await page.evaluate(() => Module.replayResult);
  console.log(`browser verify of the native replay: ${JSON.stringify(result)}`);
  assert.equal(result.agreed, true, `differs at frame ${result.frame}: ${result.parts}`);
  assert.ok(result.framesPlayed >= 1199, `played ${result.framesPlayed} frames`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a volume changed in the options is still set after a reload", async () => {
  const context = await browser.newContext({ viewport });
  const page = await openGame(context);
  const volumes = () => page.evaluate(() => {
    const text = new TextDecoder().decode(FS.readFile("/save/information.ini"));
    return text.split(/\r?\n/).filter((l) => /^(BgmVolume|SeVolume)=/.test(l)).join(" ");
  });
  const before = await volumes();
  const writesBefore = await page.evaluate(() => Module.savesWritten || 0);
  // Main menu: "other" (its third row) → options (the submenu's position 2) → the volume rows:
  // two steps right on one, one left on the next. The page shows the title's screen and cursor.
  const title = () => page.evaluate(() => ({ screen: Module.titleScreen, cursor: Module.titleCursor }));
  const choose = async (cursor) => {
    const screen = (await title()).screen;
    for (let i = 0; i < 8 && (await title()).cursor !== cursor; ++i) await press(page, "ArrowDown");
    assert.equal((await title()).cursor, cursor);
    await press(page, "z");
    await page.waitForFunction((s) => Module.titleScreen !== s, screen, { timeout: 10000 });
    await waitFrames(page, 30);
  };
  await waitFrames(page, 40);
  await choose(2);
  await choose(2);
  for (const key of ["ArrowRight", "ArrowRight", "ArrowDown", "ArrowLeft", "Escape", "Escape"]) await press(page, key);
  const changed = await volumes();
  assert.notEqual(changed, before, "the volumes changed");
  // Written to IndexedDB since the keys were pressed: then the page is loaded anew.
  await page.waitForFunction((n) => (Module.savesWritten || 0) > n, writesBefore, { timeout: 10000 });
  await waitFrames(page, 30);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.appMode === 3, null, { timeout: 120000 });
  assert.equal(await volumes(), changed);
  console.log(`settings: ${before} → ${changed}, kept across the reload`);
  assert.deepEqual(page.errors, []);
  await context.close();
});
