// The page's side of the game, run before the game's own code: the canvas, the save folder on the
// browser's storage, the page's events forwarded to the game, and the one line said when it cannot
// start. The game's threads load this file too; they have no page and skip it.
if (typeof document == "object") (function () {
    "use strict";
    var page = (Module.vimblePage = {saves: {synced: 0, problem: ""}});
    var status = document.getElementById("status");
    Module.canvas = document.getElementById("canvas");

    // The page's address gives the game's options: index.html?platform=AND&log-input.
    Module.arguments = [];
    new URLSearchParams(location.search).forEach(function (value, key) {
        Module.arguments.push("--" + key);
        if (value) Module.arguments.push(value);
    });

    page.failed = function (why) {
        console.error("vimble: " + why);
        status.textContent = "Vimble cannot start: " + why;
        status.hidden = false;
    };
    Module.onAbort = function (what) {
        page.failed(String(what));
    };

    // The game's threads share its memory, which a browser allows only to a page isolated from
    // other sites' (the server's two headers).
    if (!self.crossOriginIsolated) {
        page.failed("the server must send Cross-Origin-Opener-Policy: same-origin and " +
                    "Cross-Origin-Embedder-Policy: require-corp with the page (scripts/web-serve does)");
        throw new Error("the page is not cross-origin isolated");
    }

    // Every synced write in the save folder (a store's transaction, the version file, the desktop
    // preferences) is copied to IndexedDB. The copy's writes start at once, in the same task, from
    // what the last copy left there: a page being closed runs no later task, and a copy that had
    // first to ask IndexedDB what it holds would never write. A save that comes while a copy is
    // under way gets one more copy after it, so the last save is always written.
    var saves = page.saves;
    var savesFolder = "/saves";
    var syncing = false, again = false, queued = false;
    var stored = null;  // what IndexedDB holds, as the last load or copy left it; null when unsure
    function syncSaves() {
        syncing = true;
        again = false;
        var mount = FS.lookupPath(savesFolder).node.mount;
        var done = function (err, copied) {
            syncing = false;
            stored = err ? null : copied;
            if (err) {
                saves.problem = "the saves cannot be kept in this browser's storage (" + err + ")";
                console.error("vimble: " + saves.problem);
            } else {
                ++saves.synced;
            }
            if (again) syncSaves();
        };
        IDBFS.getLocalSet(mount, function (err, local) {
            if (err) return done(err);
            if (!stored) {
                // Unsure what IndexedDB holds: the file system's own copy asks it first.
                return FS.syncfs(false, function (e) { done(e, local); });
            }
            copyOut(local, function (e) { done(e, local); });
        });
    }
    // Writes what changed since IndexedDB last took a copy, in one transaction: all of it or none.
    function copyOut(local, done) {
        var transaction = IDBFS.dbs[savesFolder].transaction([IDBFS.DB_STORE_NAME], "readwrite");
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        var failed = null;
        Object.keys(local.entries).sort().forEach(function (path) {
            var known = stored.entries[path];
            if (known && known.timestamp.getTime() == local.entries[path].timestamp.getTime()) return;
            IDBFS.loadLocalEntry(path, function (err, entry) {
                if (err) failed = failed || err;
                else store.put(entry, path);
            });
        });
        Object.keys(stored.entries).forEach(function (path) {
            if (!local.entries[path]) store.delete(path);
        });
        if (failed) {
            transaction.abort();
            return done(failed);
        }
        transaction.oncomplete = function () { done(null); };
        transaction.onabort = function () { done(transaction.error || "the copy was cut off"); };
        // Sent now: a closing page's unfinished transactions are dropped.
        if (transaction.commit) transaction.commit();
    }
    function saved() {
        if (syncing) {
            again = true;
        } else if (!queued) {
            // After the game's handler has finished: its rename or deletion comes after the sync.
            queued = true;
            queueMicrotask(function () {
                queued = false;
                syncSaves();
            });
        }
    }
    page.syncing = function () {
        return syncing || queued;
    };

    function loadSaves() {
        // The page's file system is laid out as an installed game's (bin/, share/vimble/), and
        // the game's data home is the folder kept on IndexedDB.
        FS.mkdir("/bin");
        FS.symlink("/bin/vimble", "/proc/self/exe");
        ENV.XDG_DATA_HOME = savesFolder;
        ENV.SDL_VIDEODRIVER = "emscripten";  // the canvas is the page's display
        FS.mkdir(savesFolder);
        FS.mount(IDBFS, {}, savesFolder);
        addRunDependency("vimble-saves");
        FS.syncfs(true, function (err) {
            if (err) {
                page.failed("the saves in this browser's storage cannot be read (" + err + ")");
                return;
            }
            IDBFS.getLocalSet(FS.lookupPath(savesFolder).node.mount, function (e, local) {
                stored = e ? null : local;
            });
            // Files in memory have no sync of their own; the save folder's files are copied out.
            MEMFS.ops_table.file.stream.fsync = function (stream) {
                if (stream.node.mount.mountpoint == savesFolder) saved();
                return 0;
            };
            removeRunDependency("vimble-saves");
        });
        // Else the browser may clear the saves when it runs short of room.
        if (navigator.storage && navigator.storage.persist)
            navigator.storage.persist().then(function (granted) {
                saves.persistent = granted;
            });
    }

    // One game per browser: a second tab would overwrite the first one's saves with its own.
    (Module.preRun = Module.preRun || []).push(function () {
        if (!navigator.locks) return loadSaves();
        addRunDependency("vimble-tab");
        navigator.locks.request("vimble-saves", {ifAvailable: true}, function (lock) {
            if (!lock) {
                page.failed("the game is already open in another tab of this browser");
                return;
            }
            loadSaves();
            removeRunDependency("vimble-tab");
            return new Promise(function () {});  // held as long as the page lives
        });
    });

    // Browsers let sound start only in answer to the player's gesture; a touch's start is not one.
    function resumeSound() {
        var sdl = Module.SDL2;
        if (sdl && sdl.audioContext && sdl.audioContext.state == "suspended") sdl.audioContext.resume();
    }
    ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"].forEach(function (type) {
        document.addEventListener(type, resumeSound, true);
    });
    // A long press opens no menu on the game.
    Module.canvas.addEventListener("contextmenu", function (e) {
        e.preventDefault();
    });

    page.started = function (game) {
        status.hidden = true;
        // The game's state, or the element at a path such as "BLOCK_HC_SC/BTN_iap".
        page.state = function (path) {
            var text = allocateUTF8(path || "");
            var state = JSON.parse(UTF8ToString(Module._vimblePageState(game, text)));
            _free(text);
            return state;
        };
        // After the window's own listeners, so the game hears the change now: a hidden tab gets
        // no animation frames, and a closing one none at all.
        document.addEventListener("visibilitychange", function () {
            Module._vimblePageEvent(game);
        });
        window.addEventListener("pagehide", function () {
            Module._vimblePageLeft(game);
        });
    };
    page.shown = function () {
        page.firstFrameMs = performance.now();
    };
})();
