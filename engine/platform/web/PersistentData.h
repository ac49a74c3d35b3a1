#pragma once

namespace engine {

// The page's saved data: a folder of the in-memory file system kept in the browser's IndexedDB.
// PersistentData.js (linked in as a pre-js) mounts it at kFolder, points XDG_DATA_HOME there and
// loads it before main runs, so the first read already sees what the last visit saved. Flush
// copies the folder back out; browsers write it in the background, and a flush asked for while
// one is under way runs again when it ends, so the last change always gets out.
class PersistentData {
public:
    static constexpr const char* kFolder = "/data";

    static void Flush();
};

}  // namespace engine
