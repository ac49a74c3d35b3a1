// Saved data in IndexedDB, under /data (see PersistentData.h). Loaded before main runs; flushed
// on request, one copy at a time.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  var folder = "/data";
  var busy = false;
  var again = false;
  var waiting = [];
  function done() {
    var callbacks = waiting;
    waiting = [];
    callbacks.forEach(function (callback) { callback(); });
  }
  function flush() {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) {
        err("saved data: cannot write to IndexedDB: " + error);
      }
      if (again) {
        again = false;
        flush();
      } else {
        done();
      }
    });
  }
  Module["persistentData"] = {
    flush: flush,
    // Resolves once every flush asked for so far has been written.
    flushed: function () {
      return new Promise(function (resolve) {
        if (busy) {
          waiting.push(resolve);
        } else {
          resolve();
        }
      });
    },
  };
  FS.mkdir(folder);
  ENV["XDG_DATA_HOME"] = folder;
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (error) {
    err("saved data: no IndexedDB, progress lasts until the page closes: " + error);
    return;
  }
  addRunDependency("persistentData");
  FS.syncfs(true, function (error) {
    if (error) {
      err("saved data: cannot read IndexedDB, starting afresh: " + error);
    }
    removeRunDependency("persistentData");
  });
});
