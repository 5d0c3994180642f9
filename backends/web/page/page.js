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
    // preferences) is copied to IndexedDB. A save that comes while a copy is under way gets one
    // more copy after it, so the last save is always written.
    var saves = page.saves;
    var savesFolder = "/saves";
    var syncing = false, again = false, queued = false;
    function syncSaves() {
        syncing = true;
        again = false;
        FS.syncfs(false, function (err) {
            syncing = false;
            if (err) {
                saves.problem = "the saves cannot be kept in this browser's storage (" + err + ")";
                console.error("vimble: " + saves.problem);
            } else {
                ++saves.synced;
            }
            if (again) syncSaves();
        });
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
