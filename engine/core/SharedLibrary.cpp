/*
 * Opens a library with dlopen and finds its symbols with dlsym. After a failed open, lookups
 * return null without further log lines.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname, std::string user, LogLevel level)
    : soname_(soname), user_(std::move(user)), level_(level) {
    // RTLD_NOW makes unresolved functions fail here, not at a later call; RTLD_LOCAL keeps the
    // symbols from satisfying libraries loaded afterwards.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        Log::Write(level_,
                   user_ + ": cannot load " + soname_ + ": " + (why ? why : "unknown error"));
    }
}

void* SharedLibrary::Find(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

void SharedLibrary::Missing(const char* name) const {
    if (handle_) {  // else the load's own line said it all
        Log::Write(level_, user_ + ": " + soname_ + " has no " + name);
    }
}

}  // namespace engine
