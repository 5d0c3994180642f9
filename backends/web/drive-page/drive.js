// The driver page's side of vimble-web-drive: it starts the game, hands it one protocol line at a
// time, keeps the data folder on IndexedDB (synced before a line that saved is answered, so what
// was answered survives a killed browser) and hands back the files the harness mirrors on disk.
if (ENVIRONMENT_IS_PTHREAD && typeof XMLHttpRequest != "undefined") {
  // The network thread's requests go through vimble-web-drive, which makes them as vimble-drive
  // would: a page may read only the sites that consent, and the test servers do not.
  var vimbleOpen = XMLHttpRequest.prototype.open;
  XMLHttpRequest.prototype.open = function (method, url, async) {
    if (/^https?:/.test(url)) url = "/vimble-network?" + encodeURIComponent(url);
    return vimbleOpen.call(this, method, url, async);
  };
  // A request the harness could not make fails here too, as it failed there.
  var vimbleSend = XMLHttpRequest.prototype.send;
  XMLHttpRequest.prototype.send = function (body) {
    vimbleSend.call(this, body);
    if (this.getResponseHeader("X-Vimble-Network-Failure")) throw new Error("the request failed");
  };
}

if (!ENVIRONMENT_IS_PTHREAD) {
  var vimbleDrive = (function () {
    var ready = new Promise(function (resolve) { Module.onRuntimeInitialized = resolve; });
    var dataDir = null;
    var synced = {};     // the data folder as last synced: relative path -> "mtime size"
    var outputs = {};    // files the harness copies out: path -> "mtime size" when last handed over
    var shotTaken = false;

    // Every file under the data folder, by relative path, with what tells a change.
    function listing() {
      var out = {};
      (function walk(dir, rel) {
        FS.readdir(dir).forEach(function (name) {
          if (name == "." || name == "..") return;
          var path = dir + "/" + name, st = FS.stat(path);
          if (FS.isDir(st.mode)) walk(path, rel + name + "/");
          else out[rel + name] = st.mtime.getTime() + " " + st.size;
        });
      })(dataDir, "");
      return out;
    }

    function base64(bytes) {
      var text = "";
      for (var i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }

    function unbase64(text) {
      var binary = atob(text), bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      return bytes;
    }

    // IndexedDB keeps each file under its path: they are kept under one root, in a database of one
    // name, so a save folder copied or moved elsewhere (with its browser profile) finds its files.
    function storedUnderOneName(IDBFS, folder) {
      var root = "/vimble-data";
      var stored = function (path) { return root + path.substring(folder.length); };
      var getDB = IDBFS.getDB, getRemoteSet = IDBFS.getRemoteSet;
      IDBFS.getDB = function (name, callback) { getDB(root, callback); };
      IDBFS.getRemoteSet = function (mount, callback) {
        getRemoteSet(mount, function (err, set) {
          if (err) return callback(err);
          var entries = {};
          Object.keys(set.entries).forEach(function (key) {
            if (key.startsWith(root)) entries[folder + key.substring(root.length)] = set.entries[key];
          });
          set.entries = entries;
          callback(null, set);
        });
      };
      ["loadRemoteEntry", "removeRemoteEntry"].forEach(function (name) {
        var original = IDBFS[name];
        IDBFS[name] = function (store, path, callback) { original(store, stored(path), callback); };
      });
      var storeRemoteEntry = IDBFS.storeRemoteEntry;
      IDBFS.storeRemoteEntry = function (store, path, entry, callback) {
        storeRemoteEntry(store, stored(path), entry, callback);
      };
    }

    function syncfs(populate) {
      return new Promise(function (resolve, reject) {
        FS.syncfs(populate, function (err) { err ? reject(new Error("IndexedDB: " + err)) : resolve(); });
      });
    }

    function fileState(path) {
      try {
        var st = FS.stat(path);
        return st.mtime.getTime() + " " + st.size;
      } catch (e) {
        return null;
      }
    }

    // Syncs the data folder when it changed and answers its changed files (null: removed).
    async function saved(all) {
      var now = listing(), changed = {}, any = false;
      Object.keys(now).forEach(function (rel) {
        if (all || synced[rel] !== now[rel]) { changed[rel] = base64(FS.readFile(dataDir + "/" + rel)); any = true; }
      });
      Object.keys(synced).forEach(function (rel) {
        if (!(rel in now)) { changed[rel] = null; any = true; }
      });
      if (any) await syncfs(false);
      synced = now;
      return changed;
    }

    // The output files written since they were last handed over.
    function written(paths) {
      var out = {};
      paths.forEach(function (path) {
        var state = fileState(path);
        if (state !== null && state !== outputs[path]) {
          outputs[path] = state;
          out[path] = base64(FS.readFile(path));
        }
      });
      return out;
    }

    var session = 0;     // the game's handle, from its start

    // A call taking a text and answering one, after the game's handle when it has one.
    function call(name, text) {
      var arg = stringToNewUTF8(text);
      var result = session ? Module["_" + name](session, arg) : Module["_" + name](arg);
      _free(arg);
      var answer = UTF8ToString(result);
      _free(result);
      return answer;
    }

    return {
      // args: vimble-drive's command line, holding --data-dir `folder`, read in the folder cwd;
      // inputs: host files to place first (path -> base64); outputs: files the game may write,
      // copied out by the harness.
      start: async function (args, cwd, folder, inputs, outputPaths) {
        await ready;
        FS.mkdirTree(cwd);
        FS.chdir(cwd);
        dataDir = folder;
        FS.mkdirTree(dataDir);
        storedUnderOneName(FS.filesystems.IDBFS, dataDir);
        FS.mount(FS.filesystems.IDBFS, {}, dataDir);
        await syncfs(true);
        Object.keys(inputs).forEach(function (path) {
          FS.mkdirTree(path.substring(0, path.lastIndexOf("/")) || "/");
          FS.writeFile(path, unbase64(inputs[path]));
        });
        outputPaths.forEach(function (path) { FS.mkdirTree(path.substring(0, path.lastIndexOf("/")) || "/"); });
        var started = JSON.parse(call("vimble_drive_start", JSON.stringify(args)));
        session = started.session;
        delete started.session;
        started.files = await saved(true);
        started.outputs = written(outputPaths);
        return started;
      },

      // One protocol line: its answer, the data files it changed (synced first), a screenshot
      // read back from the canvas, and whether the game asked to quit.
      line: async function (text, outputPaths) {
        shotTaken = false;
        var out = {answer: call("vimble_drive_line", text)};
        if (shotTaken) out.png = document.getElementById("frame").toDataURL("image/png").split(",")[1];
        out.files = await saved(false);
        if (_vimble_drive_quit_requested(session)) {
          _vimble_drive_end(session);
          out.quit = true;
        }
        out.outputs = written(outputPaths);
        return out;
      },

      // The end of input: the frame trace written whole, the last files handed over.
      end: async function (outputPaths) {
        _vimble_drive_end(session);
        return {files: await saved(false), outputs: written(outputPaths)};
      },

      frameShown: function () { shotTaken = true; },
    };
  })();
}
