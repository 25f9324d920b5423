// The page around the game: the boot bar while the asset pack loads, the settings folder kept in the
// browser's IndexedDB, sound woken by the first touch and paused while the page is hidden, full screen on a
// phone's first touch, the notices the game shows over the canvas, and what makes it a phone's app: the
// offline copy and its updates, the screen kept awake through a match, the phone's safe area handed to the
// game, and the browser's offer to install the page.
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

  // The offline copy: a service worker keeps the game's files (service-worker.js). A new build is fetched
  // beside the running one and waits until the game is at rest (out of a match, nothing left to save),
  // then takes over and the page reloads into it. Service workers need a secure page (https or this
  // machine); elsewhere the game plays online only.
  let updateWaiting = null;
  let takingOver = false;
  let reloadAtRest = false;
  let offline = "none";
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("service-worker.js").then(function (registration) {
      offline = "registered";
      const watch = function (worker) {
        if (!worker) return;
        const installed = function () {
          if (worker.state === "installed" && navigator.serviceWorker.controller) updateWaiting = worker;
        };
        installed();
        worker.addEventListener("statechange", installed);
      };
      watch(registration.waiting);
      registration.addEventListener("updatefound", function () { watch(registration.installing); });
      // A page left open for days still hears of new builds when it comes back.
      document.addEventListener("visibilitychange", function () {
        if (!document.hidden) registration.update().catch(function () {});
      });
    }, function (error) {
      offline = "refused";
      console.warn("Long Draw: the game cannot be kept for playing offline here: " + error);
    });
    // The first worker taking the page holds the build the page runs already.
    let controlled = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener("controllerchange", function () {
      // Another page of the game let a new build in: this one goes on with what it has loaded until it is
      // at rest too.
      if (takingOver) location.reload();
      else if (controlled) reloadAtRest = true;
      controlled = true;
    });
  }

  // The screen stays on while a match runs, and may sleep when it is paused or the page is hidden (the
  // browser lets the lock go then by itself).
  let wakeLock = null;
  let wakeWanted = false;
  function keepAwake(wanted) {
    if (wanted === wakeWanted || !navigator.wakeLock) return;
    wakeWanted = wanted;
    if (!wanted) {
      if (wakeLock) wakeLock.release().catch(function () {});
      wakeLock = null;
      return;
    }
    navigator.wakeLock.request("screen").then(function (lock) {
      if (!wakeWanted) return lock.release();
      wakeLock = lock;
      lock.addEventListener("release", function () {
        if (wakeLock !== lock) return;
        // Let go by the browser (the page hidden): asked again once the match runs in sight.
        wakeLock = null;
        wakeWanted = false;
      });
    }, function (error) {
      console.warn("Long Draw: the screen may sleep during this match: " + error);
    });
  }

  // The browser's offer to install the page, as a button of the page's own, shown out of a match only.
  const install = document.getElementById("install");
  let installOffer = null;
  window.addEventListener("beforeinstallprompt", function (event) {
    event.preventDefault();
    installOffer = event;
  });
  install.addEventListener("click", function () {
    if (!installOffer) return;
    const offer = installOffer;
    installOffer = null;
    install.hidden = true;
    offer.prompt().catch(function () {});
  });
  window.addEventListener("appinstalled", function () {
    installOffer = null;
    install.hidden = true;
  });

  // The notch and rounded corners as the page's CSS sees them, measured by an element padded with them.
  const safeArea = document.getElementById("safe-area");
  function tellSafeArea() {
    const style = getComputedStyle(safeArea);
    const side = function (name) { return parseFloat(style[name]) || 0; };
    Module._longdraw_set_safe_area(side("paddingLeft"), side("paddingTop"), side("paddingRight"), side("paddingBottom"));
  }

  // Twice a second, what the game is doing decides the lock, the install button and a waiting update:
  // 3 a match runs, 2 a match stands still, 1 out of a match with settings to save, 0 nothing to lose.
  let activity = -1;
  setInterval(function () {
    if (!window.Module || !Module.calledRun || !Module._longdraw_activity) return;
    activity = Module._longdraw_activity();
    tellSafeArea();
    keepAwake(activity === 3 && !document.hidden);
    install.hidden = !installOffer || activity > 1;
    if (activity === 0 && !copying && !copyAgain && !takingOver && (updateWaiting || reloadAtRest)) {
      showNotice("A new version of Long Draw is ready: starting it", false);
      if (updateWaiting && updateWaiting.state === "installed") {
        takingOver = true;
        updateWaiting.postMessage("take-over");
      } else {
        location.reload();
      }
    }
  }, 500);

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
               booting: !boot.classList.contains("gone"), audio: audioContext() ? audioContext().state : "none",
               offline: offline, updateWaiting: updateWaiting !== null, activity: activity,
               awake: wakeLock !== null, installShown: !install.hidden };
    },
  };
})();
