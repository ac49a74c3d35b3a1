/*
 * Writes text lines about frames, scene loads and marks to a file, each stamped with a monotonic
 * time. The file handle is the only state and also the switch: while it is null, Line and Mark
 * return before reading a clock. Frame and Load differ only in the word they pass to Line.
 */
#include "engine/platform/FrameReport.h"

#include <sys/resource.h>
#include <time.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

FrameReport::~FrameReport() {
    if (file_) {
        std::fclose(file_);
    }
}

void FrameReport::OpenFromEnvironment() {
    const char* path = std::getenv(kVariable);
    // A variable that is set but empty counts as unset.
    if (path && *path) {
        Open(path);
    }
}

bool FrameReport::Open(const std::string& path) {
    // The earlier file is closed first, so a failed open leaves the report closed rather than
    // still writing to the old file.
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        Log::Warning("FrameReport: cannot write " + path + ": " + std::strerror(errno) +
                     "; no frames are reported");
        return false;
    }
    return true;
}

std::int64_t FrameReport::CpuMicroseconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return -1;
    }
    auto micros = [](const timeval& t) {
        // 1 s and 250000 us give 1250000. The cast comes first so that the product is computed in
        // 64 bits.
        return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_usec;
    };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

std::int64_t FrameReport::NowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void FrameReport::Frame(std::int64_t tickStartMicroseconds, std::uint64_t tick, int scene) {
    Line("frame", tickStartMicroseconds, tick, scene);
}

void FrameReport::Load(std::int64_t tickStartMicroseconds, std::uint64_t tick, int scene) {
    Line("load", tickStartMicroseconds, tick, scene);
}

void FrameReport::Line(const char* kind, std::int64_t tickStartMicroseconds, std::uint64_t tick,
                       int scene) {
    if (!file_) {
        return;
    }
    // Read once, so that the end time and the work time describe the same moment. The tick's start
    // must come from this same clock, or the difference means nothing.
    const std::int64_t end = NowMicroseconds();
    std::fprintf(file_, "%s %" PRId64 " %" PRId64 " %" PRIu64 " %d %" PRId64 "\n", kind, end,
                 end - tickStartMicroseconds, tick, scene, CpuMicroseconds());
    std::fflush(file_);
}

void FrameReport::Mark(std::string_view label) {
    if (!file_) {
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed along with the text.
    std::fprintf(file_, "mark %.*s %" PRId64 "\n", static_cast<int>(label.size()), label.data(),
                 NowMicroseconds());
    std::fflush(file_);
}

}  // namespace engine
