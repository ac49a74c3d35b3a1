#pragma once

#include <string>

#include "engine/core/Log.h"

namespace engine {

// A shared library opened at run time by its soname, and never closed (what it brought along may
// be in use by others in the process). Its functions are looked up by name. Each failure is one
// log line at `level`, naming `user`, the part of the game that goes without it.
class SharedLibrary {
public:
    SharedLibrary(const char* soname, std::string user, LogLevel level);

    bool IsOpen() const { return handle_ != nullptr; }
    // Sets `function` to the library's function `name`; false when it has none, with a log line
    // when it is open.
    template <class Function>
    bool Resolve(Function& function, const char* name) const {
        function = reinterpret_cast<Function>(Find(name));
        if (!function) {
            Missing(name);
        }
        return function != nullptr;
    }
    // The address of `name`, or null; no log line (for what the library may lack).
    void* Find(const char* name) const;

    // One table of a library's functions for the whole process, filled by its private `Load`
    // on the first call, from whichever thread makes it (later ones wait for it); null when
    // that failed. `Functions` makes SharedLibrary its friend.
    template <class Functions>
    static const Functions* LoadOnce() {
        static const Functions* const functions = [] {
            static Functions loaded;
            return loaded.Load() ? &loaded : nullptr;
        }();
        return functions;
    }

private:
    void Missing(const char* name) const;

    std::string soname_;
    std::string user_;
    LogLevel level_;
    void* handle_ = nullptr;
};

}  // namespace engine
