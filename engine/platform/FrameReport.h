#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// A measuring seam of the window: when the environment variable TIRVANDEL_FRAME_REPORT names a
// file, the platform writes one line per presented frame to it, flushed at once so that another
// process can follow it while the game runs:
//
//   frame END_US WORK_US TICK SCENE CPU_US
//                                     END_US: CLOCK_MONOTONIC microseconds just after the
//                                     present; WORK_US: from the start of the tick to then;
//                                     TICK: the frame-loop tick it belongs to (ticks that draw
//                                     nothing leave gaps); SCENE: the active build index;
//                                     CPU_US: user + system time of the whole process so far
//   load END_US WORK_US TICK SCENE CPU_US
//                                     a tick that loaded a scene and so drew nothing (the
//                                     scene draws on the next tick); fields as for a frame
//   mark LABEL US                     written by an input script's `mark` step
//
// The clock is the system-wide monotonic one, so a parent can compare it with a time it took
// just before starting the game. Unset, the report costs one test per frame.
class FrameReport {
public:
    static constexpr const char* kVariable = "TIRVANDEL_FRAME_REPORT";

    FrameReport() = default;
    ~FrameReport();
    FrameReport(const FrameReport&) = delete;
    FrameReport& operator=(const FrameReport&) = delete;

    // Opens the file the variable names (truncating it). Without the variable the report stays
    // closed; a file that cannot be written is logged and the report stays closed.
    void OpenFromEnvironment();
    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }

    // CLOCK_MONOTONIC in microseconds.
    static std::int64_t NowMicroseconds();
    // User + system time of the process (every thread) in microseconds; -1 when unknown.
    static std::int64_t CpuMicroseconds();

    void Frame(std::int64_t tickStartMicroseconds, std::uint64_t tick, int scene);
    void Load(std::int64_t tickStartMicroseconds, std::uint64_t tick, int scene);
    void Mark(std::string_view label);

private:
    void Line(const char* kind, std::int64_t tickStartMicroseconds, std::uint64_t tick, int scene);

    std::FILE* file_ = nullptr;
};

}  // namespace engine
