/*
 * Fills a table of libcurl function pointers by looking up each name in a shared library opened at
 * run time. Get hands out the one table that SharedLibrary sets up through the private Load, which
 * reports success only when the library opened and the required functions were found.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

const CurlLibrary* CurlLibrary::Get() {
    return SharedLibrary::LoadOnce<CurlLibrary>();
}

bool CurlLibrary::Load() {
    const SharedLibrary library(TIRVANDEL_CURL_SONAME, "HTTP", LogLevel::Error);
    if (!library.IsOpen()) {
        return false;
    }
    // &= does not short-circuit, so the remaining names are still looked up after one is missing.
    bool complete = true;
    complete &= library.Resolve(global_init, "curl_global_init");
    complete &= library.Resolve(easy_init, "curl_easy_init");
    complete &= library.Resolve(easy_cleanup, "curl_easy_cleanup");
    complete &= library.Resolve(easy_setopt, "curl_easy_setopt");
    complete &= library.Resolve(easy_getinfo, "curl_easy_getinfo");
    complete &= library.Resolve(easy_strerror, "curl_easy_strerror");
    complete &= library.Resolve(multi_init, "curl_multi_init");
    complete &= library.Resolve(multi_cleanup, "curl_multi_cleanup");
    complete &= library.Resolve(multi_add_handle, "curl_multi_add_handle");
    complete &= library.Resolve(multi_remove_handle, "curl_multi_remove_handle");
    complete &= library.Resolve(multi_perform, "curl_multi_perform");
    complete &= library.Resolve(multi_poll, "curl_multi_poll");
    complete &= library.Resolve(multi_wakeup, "curl_multi_wakeup");
    complete &= library.Resolve(multi_info_read, "curl_multi_info_read");
    complete &= library.Resolve(multi_strerror, "curl_multi_strerror");
    // Found among the libraries libcurl brought, if it uses that one.
    tls_thread_stop = reinterpret_cast<void (*)()>(library.Find("OPENSSL_thread_stop"));
    // tls_thread_stop is not counted: it may be null after a successful load, so test it before
    // calling.
    return complete;
}

}  // namespace engine
