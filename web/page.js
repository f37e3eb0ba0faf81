// The page around the game: the loading bar, the player's files in IndexedDB (/save), replay
// download and load, full screen. The game itself is orbweave.js.
"use strict";

const canvas = document.getElementById("canvas");
const statusLine = document.getElementById("status");
const fill = document.getElementById("fill");
const replayList = document.getElementById("replays");

function megabytes(bytes) {
  return (bytes / 1048576).toFixed(1) + " MB";
}

var Module = {
  canvas: canvas,
  // The data package reports "Downloading data... (done/total)".
  setStatus(text) {
    const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
    if (m) {
      const done = Number(m[1]), total = Number(m[2]);
      fill.style.width = (100 * done / total).toFixed(1) + "%";
      statusLine.textContent = "Loading " + megabytes(done) + " of " + megabytes(total);
    } else if (text) {
      statusLine.textContent = text;
    }
  },
  preRun: [() => {
    // The player's files: filled from IndexedDB before the game starts.
    FS.mkdir("/save");
    FS.mount(IDBFS, {}, "/save");
    Module.addRunDependency("saves");
    FS.syncfs(true, (err) => {
      if (err) console.error("orbweave: reading IndexedDB failed: " + err);
      Module.removeRunDependency("saves");
    });
  }],
  onGameLoaded() {
    document.getElementById("loading").remove();
    Module.titleShownAt = performance.now();
    canvas.focus();
    listReplays();
  },
  onGameFailed(text) {
    statusLine.textContent = text;
  },
  onGameClosed() {
    statusLine.textContent = "The game has ended. Reload the page to play again.";
  },
  print(text) { console.log(text); },
  printErr(text) { console.warn(text); },
};

const replayFolder = "/save/replays";

function listReplays() {
  let names = [];
  try {
    names = FS.readdir(replayFolder).filter((n) => n !== "." && n !== "..");
  } catch (e) {
    // no replay saved yet
  }
  names.sort();
  const chosen = replayList.value;
  replayList.replaceChildren(...names.map((n) => new Option(n, n)));
  if (names.length === 0) replayList.append(new Option("no replays yet", ""));
  if (names.includes(chosen)) replayList.value = chosen;
}

replayList.addEventListener("focus", listReplays);
replayList.addEventListener("mousedown", listReplays);

document.getElementById("download").addEventListener("click", () => {
  const name = replayList.value;
  if (!name) return;
  const bytes = FS.readFile(replayFolder + "/" + name);
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = name;
  link.click();
  URL.revokeObjectURL(link.href);
  canvas.focus();
});

document.getElementById("load").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file) return;
  // Only the file's last path part, and only the characters a replay name has.
  const name = file.name.replace(/^.*[\\/]/, "").replace(/[^A-Za-z0-9_.-]/g, "_");
  const bytes = new Uint8Array(await file.arrayBuffer());
  try {
    FS.mkdir(replayFolder);
  } catch (e) {
    // already there
  }
  FS.writeFile(replayFolder + "/" + name, bytes);
  listReplays();
  replayList.value = name;
  canvas.focus();
});

document.getElementById("fullscreen").addEventListener("click", () => {
  canvas.requestFullscreen();
  canvas.focus();
});

// Keys the game uses must not scroll the page or go to the browser (F5 would reload it, F1 open
// help, Tab move the focus away).
const gameKeys = ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", " ", "Tab", "F1", "F3", "F4", "F5", "F11"];
window.addEventListener("keydown", (e) => {
  if (gameKeys.includes(e.key)) e.preventDefault();
});
