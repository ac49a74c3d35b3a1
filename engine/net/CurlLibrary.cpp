#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {

const CurlLibrary* CurlLibrary::Get() {
    static const CurlLibrary* const library = [] {
        static CurlLibrary loaded;
        return loaded.Load() ? &loaded : nullptr;
    }();
    return library;
}

bool CurlLibrary::Load() {
    void* handle = dlopen(TIRVANDEL_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        Log::Error(std::string("HTTP: cannot load " TIRVANDEL_CURL_SONAME ": ") +
                   (why ? why : "unknown error"));
        return false;
    }
    bool complete = true;
    auto resolve = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        if (!function) {
            Log::Error(std::string("HTTP: " TIRVANDEL_CURL_SONAME " has no ") + name);
            complete = false;
        }
    };
    resolve(global_init, "curl_global_init");
    resolve(easy_init, "curl_easy_init");
    resolve(easy_cleanup, "curl_easy_cleanup");
    resolve(easy_setopt, "curl_easy_setopt");
    resolve(easy_getinfo, "curl_easy_getinfo");
    resolve(easy_strerror, "curl_easy_strerror");
    resolve(multi_init, "curl_multi_init");
    resolve(multi_cleanup, "curl_multi_cleanup");
    resolve(multi_add_handle, "curl_multi_add_handle");
    resolve(multi_remove_handle, "curl_multi_remove_handle");
    resolve(multi_perform, "curl_multi_perform");
    resolve(multi_poll, "curl_multi_poll");
    resolve(multi_wakeup, "curl_multi_wakeup");
    resolve(multi_info_read, "curl_multi_info_read");
    resolve(multi_strerror, "curl_multi_strerror");
    // Found among the libraries libcurl brought, if it uses that one.
    tls_thread_stop = reinterpret_cast<void (*)()>(dlsym(handle, "OPENSSL_thread_stop"));
    return complete;
}

}  // namespace engine
