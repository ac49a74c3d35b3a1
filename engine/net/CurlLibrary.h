#pragma once

#include <curl/curl.h>

namespace engine {

// libcurl, loaded by the HTTP worker when it starts rather than with the program: libcurl and
// the libraries it needs (TLS, compression, name lookups) took about 6 ms of every start before
// the first frame, and the first request can wait for them on its own thread. Loaded once, from
// any thread; never unloaded.
class CurlLibrary {
public:
    // The library's functions, or null (with one log line) when it cannot be loaded.
    static const CurlLibrary* Get();

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    // OpenSSL's OPENSSL_thread_stop when libcurl uses OpenSSL, else null: frees what it keeps
    // for a thread, which a thread that is not the main one must do before it ends.
    void (*tls_thread_stop)() = nullptr;

private:
    friend class SharedLibrary;
    CurlLibrary() = default;
    bool Load();
};

}  // namespace engine
