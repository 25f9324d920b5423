// The page around the game: the boot bar while the asset pack loads, the settings folder kept in the
// browser's IndexedDB, sound woken by the first touch and paused while the page is hidden, full screen on a
// phone's first touch, and the notices the game shows over the canvas.
"use strict";
(function () {
  const boot = document.getElementById("boot");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const notice = document.getElementById("notice");

  // What the address may ask of the game: "?bot" lets the bot play the human's side, "?seed=N" fixes its
  // random draws, "?scene=NAME" starts at a scene of the build list, "?ads=simulated" shows the simulated test
  // ads. Nothing else from the address reaches it.
  const query = new URLSearchParams(location.search);
  const args = [];
  if (query.has("bot")) args.push("--bot");
  const seed = query.get("seed");
  if (seed && /^[0-9]{1,18}$/.test(seed)) args.push("--seed", seed);
  const scene = query.get("scene");
  if (scene && /^[A-Za-z]{1,40}$/.test(scene)) args.push("--scene", scene);
  if (query.get("ads") === "simulated") args.push("--ads", "simulated");

  // The boot bar: the pack's download is most of the wait; the last step is starting the game.
  const progress = [];
  function showProgress(fraction) {
    fraction = Math.max(progress.length ? progress[progress.length - 1] : 0, Math.min(1, fraction));
    progress.push(fraction);
    fill.style.width = (fraction * 100).toFixed(1) + "%";
  }

  // The game's settings are saved one save at a time, under a lock that every page of the game on this
  // address shares: IndexedDB's copy is read into /prefs, the game lays its own changes and adds over it,
  // and the result is copied back, so two pages never erase each other's coins. Each copy is one
  // transaction: a page closed in the middle keeps the previous copy whole. Web Locks need a secure page
  // (https or this machine); elsewhere the save runs unlocked, and two pages saving in the same moment may
  // still lose one of the two.
  let copying = false;
  let copyAgain = false;
  let copies = 0;
  let lockless = !(navigator.locks && navigator.locks.request);
  function saveOnce(done) {
    Module.FS.syncfs(true, function (readError) {
      if (readError) console.warn("Long Draw: the settings could not be read back from this browser: " + readError);
      const saved = Module._longdraw_save_settings() === 1;
      if (!saved) return done();
      Module.FS.syncfs(false, function (error) {
        if (error) console.warn("Long Draw: the settings could not be kept in this browser: " + error);
        else copies += 1;
        done();
      });
    });
  }
  function persist() {
    if (copying) {
      copyAgain = true;
      return;
    }
    copying = true;
    const finish = function () {
      copying = false;
      if (copyAgain) {
        copyAgain = false;
        persist();
      }
    };
    if (lockless) return saveOnce(finish);
    navigator.locks.request("longdraw-settings", function () {
      return new Promise(saveOnce);
    }).then(finish, function (error) {
      console.warn("Long Draw: the settings lock failed (" + error + "); saving without it");
      lockless = true;
      saveOnce(finish);
    });
  }

  let noticeTimer = 0;
  function showNotice(text, isLong) {
    notice.textContent = text;
    notice.classList.add("shown");
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.classList.remove("shown"); }, isLong ? 3500 : 2000);
  }

  // Browsers keep sound off until the player touches the page; a hidden page goes quiet.
  let touched = false;
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function wake(event) {
    touched = true;
    const context = audioContext();
    if (context && context.state === "suspended" && !document.hidden) context.resume();
    if (event.type === "pointerup" && event.pointerType === "touch" && !document.fullscreenElement && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: "hide" }).then(function () {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(function () {});
      }, function () {});
    }
  }
  // A touch lets sound start when the finger comes up; a mouse or a key at once.
  for (const kind of ["pointerdown", "pointerup", "touchend", "keydown"])
    window.addEventListener(kind, wake, { capture: true, passive: true });
  document.addEventListener("visibilitychange", function () {
    const context = audioContext();
    if (!context) return;
    if (document.hidden) context.suspend();
    else if (touched) context.resume();
  });

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    preRun: [function () {
      Module.FS.mkdir("/prefs");
      Module.FS.mount(Module.FS.filesystems.IDBFS, {}, "/prefs");
      Module.addRunDependency("prefs");
      Module.FS.syncfs(true, function (error) {
        if (error) console.warn("Long Draw: no settings could be read from this browser: " + error);
        Module.removeRunDependency("prefs");
      });
    }],
    postRun: [function () {
      showProgress(1);
      boot.classList.add("gone");
    }],
    setStatus: function (text) {
      const loaded = /\(([0-9.]+)\/([0-9.]+)\)/.exec(text);
      if (loaded && Number(loaded[2]) > 0) showProgress(0.95 * Number(loaded[1]) / Number(loaded[2]));
      status.textContent = loaded ? "Loading…" : text;
    },
    print: function (line) { console.log(line); },
    printErr: function (line) { console.warn(line); },
    longdrawPersist: persist,
    longdrawNotice: showNotice,
    longdrawFailed: function (why) {
      boot.classList.remove("gone");
      status.textContent = "The game could not start: " + why;
    },
    // For the page's tests: how the boot bar filled, how many copies reached IndexedDB and whether saves
    // are locked.
    longdrawPage: function () {
      return { progress: progress.slice(), copies: copies, copying: copying || copyAgain, locked: !lockless,
               booting: !boot.classList.contains("gone"), audio: audioContext() ? audioContext().state : "none" };
    },
  };
})();
