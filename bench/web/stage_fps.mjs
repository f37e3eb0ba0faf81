// Frame rate of the browser game over a whole stage in headless Chromium (SwiftShader's WebGL2):
// a native bot's run of stage 1 is recorded and played back in the page in real time, and the
// game frames per second and the longest gap between two animation frames are printed, with
// the time to the title and the data package's size. After scripts/web:
//   node bench/web/stage_fps.mjs [STAGE]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "../../web/node_modules/playwright-core/index.mjs";
import { serve } from "../../web/test/server.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = path.join(root, "build-web/site");
const gameDir = path.join(root, "build/game");
const stage = process.argv[2] || "1";
const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "orbweave-fps-")), "stage.owr");
execFileSync(path.join(gameDir, "orbweave_sim"), ["--seed", "5", "--start", `stage:${stage}`, "--bot", "--frames", "40000",
  "--stop-at-end", "--record", file], { cwd: gameDir, env: { ...process.env, GALLIUM_NOOP: "1", SDL_AUDIODRIVER: "dummy",
  SDL_VIDEODRIVER: "offscreen" }, stdio: "ignore" });

const server = await serve(site);
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"] });
const page = await browser.newPage({ viewport: { width: 640, height: 511 } });
const t0 = Date.now();
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForFunction(() => window.Module && Module.appMode === 3, null, { timeout: 120000 });
const toTitle = (Date.now() - t0) / 1000;
await page.evaluate((b) => {
  try { FS.mkdir("/save/replays"); } catch (e) { /* there */ }
  FS.writeFile("/save/replays/stage.owr", new Uint8Array(b));
  // The gaps between animation frames, watched from the page itself.
  window.gaps = [];
  let last = performance.now();
  const watch = (now) => { window.gaps.push(now - last); last = now; if (!Module.replayResult) requestAnimationFrame(watch); };
  requestAnimationFrame(watch);
  window.startFrames = Module.gameFrames;
  window.startTime = performance.now();
  Module.ccall("orbweave_verify_replay", "number", ["string"], ["/save/replays/stage.owr"]);
}, Array.from(fs.readFileSync(file)));
await page.waitForFunction(() => Module.replayResult, null, { timeout: 1800000, polling: 500 });
const r = await page.evaluate(() => {
  const seconds = (performance.now() - window.startTime) / 1000;
  const gaps = window.gaps.slice(1).sort((a, b) => a - b);
  return { frames: Module.gameFrames - window.startFrames, seconds, worst: gaps[gaps.length - 1],
    p99: gaps[Math.floor(gaps.length * 0.99)], result: Module.replayResult };
});
const dataBytes = fs.statSync(path.join(site, "orbweave.data")).size;
console.log(`stage ${stage}: ${r.frames} frames in ${r.seconds.toFixed(1)} s = ${(r.frames / r.seconds).toFixed(2)} game frames/s;` +
  ` animation frame gaps: worst ${r.worst.toFixed(1)} ms, 99th percentile ${r.p99.toFixed(1)} ms;` +
  ` replay ${r.result.agreed ? "agreed" : "differed at " + r.result.frame}`);
console.log(`time to the title ${toTitle.toFixed(1)} s; data package ${(dataBytes / 1048576).toFixed(1)} MiB` +
  ` (orbweave.wasm ${(fs.statSync(path.join(site, "orbweave.wasm")).size / 1048576).toFixed(1)} MiB)`);
await browser.close();
server.close();
