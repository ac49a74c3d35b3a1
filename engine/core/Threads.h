#pragma once

namespace engine {

// Whether this build can start threads. A browser build without thread support cannot: there,
// work that would run on a thread of its own (a word list's index, opening the sound) runs in
// place instead.
struct Threads {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kAvailable = false;
#else
    static constexpr bool kAvailable = true;
#endif
};

}  // namespace engine
