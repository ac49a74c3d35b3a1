// Cost of the preference store on the file backend: one durable write per SetInt, reads from
// the in-memory copy.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"

namespace {

// Reads the clock on entry, so call it directly after the timed loop. The count must not be zero;
// 0.05 s over 2000 calls gives 25 us.
double MicrosecondsSince(std::chrono::steady_clock::time_point start, int count) {
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / count;
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "tirvandel-prefs-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, which is why the path is held in a
    // mutable string.
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path file = fs::path(folder) / "prefs.sqlite3";

    {
        auto backend = std::make_unique<engine::SqlitePrefsBackend>(file);
        // Tested before the move below, which leaves this pointer empty. Without a persistent
        // store the figures would not describe file writes.
        if (!backend->IsPersistent()) {
            std::fprintf(stderr, "cannot open %s\n", file.c_str());
            return 1;
        }
        engine::PlayerPrefs::SetBackend(std::move(backend));

        constexpr int kSets = 2000;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSets; ++i) {
            // The value changes on every call, so no set repeats the one before it.
            engine::PlayerPrefs::SetInt("coins", i);
        }
        const double setMicros = MicrosecondsSince(start, kSets);

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSets; ++i) {
            // The remainder runs from 0 to 27, so neighbouring values differ here too. Building
            // the string is part of the measured time.
            engine::PlayerPrefs::SetString("LastDateAttempted", "05/" + std::to_string(i % 28));
        }
        const double setStringMicros = MicrosecondsSince(start, kSets);

        constexpr int kGets = 1000000;
        long long sum = 0;
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kGets; ++i) {
            // The sum is printed at the end, so the reads have a visible result and the loop
            // cannot be dropped as unused. With 1999 stored last, it comes to 1999000000.
            sum += engine::PlayerPrefs::GetInt("coins");
        }
        const double getMicros = MicrosecondsSince(start, kGets);

        std::printf("SetInt    %8.2f us per call (%d sets, SQLite WAL, synchronous=NORMAL)\n",
                    setMicros, kSets);
        std::printf("SetString %8.2f us per call (%d sets)\n", setStringMicros, kSets);
        std::printf("GetInt    %8.4f us per call (%d reads; checksum %lld)\n", getMicros, kGets,
                    sum);
        engine::PlayerPrefs::SetBackend(nullptr);
    }

    std::error_code ec;
    // The error_code overload reports failure without throwing, so a failed clean-up does not
    // change the exit status.
    fs::remove_all(folder, ec);
    return 0;
}
