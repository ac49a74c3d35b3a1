// Window benchmark: what the game's window costs next to the least a window can cost. It starts
// the game (scene 1, the menu) and bare_window (the floor: a window that draws one line of text)
// as child processes and reads their frame reports (TIRVANDEL_FRAME_REPORT). After a warm-up
// launch of each (which also fills the game's picture cache, as any earlier start would) and an
// uncounted returning start of the game (which keeps the GL shaders a returning start builds),
// the two are launched in turn, A B A B, so that a change in the machine's load falls on both:
//  - start-up: from just before fork to the first presented frame (every launch waits a moment
//    after the one before, so the display is idle); the work of that frame
//    (tick, draw and present); the process's CPU time (user + system, every thread) until then;
//  - idle: CPU of the untouched window from /proc/PID/task/*/schedstat, of the whole process
//    and of the main thread alone, and the main thread's wake-ups a second;
//  - memory: the highest PSS (smaps_rollup, sampled from the start through the idle period)
//    and VmHWM;
//  - motion, for the game only, after a warm-up run: the work of each presented frame while the
//    menu gives way to the level select, four page swipes, a level opening, a tile reveal and a
//    win (reveal, panel and coins), played through the window's real input path by an input script
//    (TIRVANDEL_INPUT_SCRIPT).
// Each figure is printed as min / median / max over the launches, with the ratio of the
// medians. Both programs run with SDL's dummy sound driver, which opens a device, so the game's
// sound (its music included) is part of what is measured.
// Needs a display: run it as `xvfb-run -a bench/window_bench`. Bounded in time; the children
// are stopped on every way out.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kStartRounds = 11;  // launches of each program for the start-up figures
constexpr int kIdleRounds = 3;    // launches of each for the idle and memory figures
constexpr int kMotionRuns = 3;    // launches of the game for the motion figures
constexpr double kSettleSeconds = 1.5;
// Between launches: the display server is still taking the last window down for a while after
// its program exits, and a launch at once measured that as well (7 ms more for the game).
constexpr double kBetweenLaunchesSeconds = 0.3;
constexpr double kIdleSeconds = 5.0;
constexpr double kFirstFrameLimitSeconds = 10.0;
constexpr double kMotionLimitSeconds = 30.0;
constexpr double kStopLimitSeconds = 3.0;
constexpr unsigned kDeadlineSeconds = 280;
constexpr int kGameMenuScene = 1;

// Through the real window: the level select by its button, two pages forward and two back,
// level 1 opening over the level select, a wrong guess (its tiles reveal), then the level's word
// (the win: reveal, panel, coins). Keys are physical keys by their place on a Latin keyboard: f d v
// , k types "بیرون", g f o k n types "لبخند". Positions are the centres of the named objects, so
// the layout may change freely.
constexpr const char* kMotionScript = R"(await GoToLevels
wait 0.5
mark scene-begin
tap GoToLevels
await levelPages
mark scene-end
wait 0.5
mark swipe-begin
drag levelPages -500 0 0.25
wait 0.6
drag levelPages -500 0 0.25
wait 0.6
drag levelPages 500 0 0.25
wait 0.6
drag levelPages 500 0 0.25
wait 0.6
mark swipe-end
await levelButtons[0]
wait 0.3
mark open-begin
tap levelButtons[0]
await tryButton
wait 1
mark open-end
key f
key d
key v
key ,
key k
wait 0.3
mark reveal-begin
key Return
wait 3
mark reveal-end
key g
key f
key o
key k
key n
wait 0.3
mark win-begin
key Return
wait 4
mark win-end
quit
)";

struct Window {
    const char* name;
    const char* begin;
    const char* end;
    std::size_t fewestFrames;  // fewer means the script missed it
};
// The tiles take their colours at once, so a reveal is a frame or two; the others move.
constexpr Window kWindows[] = {
    {"scene change (menu to levels)", "scene-begin", "scene-end", 10},
    {"page swipe (4 swipes)", "swipe-begin", "swipe-end", 40},
    {"level opening (the game screen over the level select)", "open-begin", "open-end", 10},
    {"tile reveal (a wrong guess)", "reveal-begin", "reveal-end", 1},
    {"win (reveal, panel, coins)", "win-begin", "win-end", 10},
};

// Live children, readable from a signal handler.
constexpr int kMaxChildren = 8;
volatile pid_t liveChildren[kMaxChildren] = {};

void KillChildren() {
    for (int i = 0; i < kMaxChildren; ++i) {
        const pid_t pid = liveChildren[i];
        if (pid > 0) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
        }
    }
}

void OnFatalSignal(int signal) {
    KillChildren();
    const char message[] = "window_bench: stopped; children killed\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(128 + signal);
}

std::int64_t NowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void Sleep(double seconds) {
    timespec span{static_cast<time_t>(seconds),
                  static_cast<long>((seconds - std::floor(seconds)) * 1e9)};
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Frame {
    std::int64_t endUs = 0;
    std::int64_t workUs = 0;
    std::uint64_t tick = 0;
    int scene = 0;
    std::int64_t cpuUs = -1;  // the process's CPU time at the end of the frame
};

struct Report {
    std::vector<Frame> frames;
    std::vector<Frame> loads;  // ticks that loaded a scene and drew nothing
    std::map<std::string, std::int64_t> marks;
};

Report ParseReport(const std::string& text) {
    Report report;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "frame" || kind == "load") {
            Frame frame;
            if (words >> frame.endUs >> frame.workUs >> frame.tick >> frame.scene) {
                if (!(words >> frame.cpuUs)) {
                    frame.cpuUs = -1;
                }
                (kind == "frame" ? report.frames : report.loads).push_back(frame);
            }
        } else if (kind == "mark") {
            std::string label;
            std::int64_t at = 0;
            if (words >> label >> at) {
                report.marks[label] = at;
            }
        }
    }
    return report;
}

// One program started as a child in its own folder, stopped when this goes.
class Child {
public:
    Child(const std::string& program, std::vector<std::string> args,
          const std::vector<std::pair<std::string, std::string>>& env, const fs::path& dir)
        : dir_(dir), reportPath_(dir / "frames.txt") {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const std::string logPath = (dir / "output.txt").string();
        startUs_ = NowMicroseconds();
        pid_ = fork();
        if (pid_ == 0) {
            // Its own process group, and gone with us whatever happens to us.
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() == 1) {
                _exit(127);
            }
            setenv("TIRVANDEL_FRAME_REPORT", reportPath_.c_str(), 1);
            for (const auto& [name, value] : env) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            if (std::FILE* log = std::fopen(logPath.c_str(), "w")) {
                dup2(fileno(log), STDOUT_FILENO);
                dup2(fileno(log), STDERR_FILENO);
            }
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        if (pid_ < 0) {
            std::fprintf(stderr, "window_bench: fork: %s\n", std::strerror(errno));
            return;
        }
        for (int i = 0; i < kMaxChildren; ++i) {
            if (liveChildren[i] == 0) {
                liveChildren[i] = pid_;
                slot_ = i;
                break;
            }
        }
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    std::int64_t startUs() const { return startUs_; }
    const fs::path& dir() const { return dir_; }
    Report ReadReport() const { return ParseReport(ReadFile(reportPath_)); }
    std::string Output() const { return ReadFile(dir_ / "output.txt"); }

    bool Exited() {
        if (pid_ <= 0 || reaped_) {
            return true;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            Reaped();
        }
        return reaped_;
    }

    // The first presented frame (of `scene`, when not negative), waiting for it; `sample`, when
    // set, is called on every look.
    std::optional<Frame> WaitFirstFrame(int scene, const std::function<void()>& sample = {}) {
        const std::int64_t limit = NowMicroseconds() + std::int64_t(kFirstFrameLimitSeconds * 1e6);
        while (NowMicroseconds() < limit) {
            if (sample) {
                sample();
            }
            for (const Frame& frame : ReadReport().frames) {
                if (scene < 0 || frame.scene == scene) {
                    return frame;
                }
            }
            if (Exited()) {
                return std::nullopt;
            }
            Sleep(0.001);
        }
        return std::nullopt;
    }

    // Nanoseconds on the CPU of the threads alive now, from /proc/PID/task/*/schedstat: finer
    // than clock ticks, for an idle program that uses less than one tick. Negative when
    // unreadable.
    long long CpuNanoseconds() const {
        std::error_code error;
        long long total = 0;
        bool any = false;
        for (const auto& task :
             fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
            std::istringstream fields(ReadFile(task.path() / "schedstat"));
            long long onCpu = 0;
            if (fields >> onCpu) {
                total += onCpu;
                any = true;
            }
        }
        return any && !error ? total : -1;
    }

    // The main thread's (the frame loop's) schedstat: nanoseconds on a CPU and the times it was
    // put on one, its wake-ups when idle. Negative when unreadable.
    struct Sched {
        long long onCpuNs = -1;
        long long slices = -1;
    };
    Sched MainThread() const {
        const std::string id = std::to_string(pid_);
        std::istringstream fields(ReadFile("/proc/" + id + "/task/" + id + "/schedstat"));
        long long onCpu = 0, waiting = 0, slices = 0;
        if (!(fields >> onCpu >> waiting >> slices)) {
            return {};
        }
        return {onCpu, slices};
    }

    // Proportional set size in kB now (shared pages divided among their users); negative when
    // unreadable.
    long PssKb() const {
        std::istringstream rollup(ReadFile("/proc/" + std::to_string(pid_) + "/smaps_rollup"));
        std::string line;
        while (std::getline(rollup, line)) {
            if (line.rfind("Pss:", 0) == 0) {
                return std::atol(line.c_str() + 4);
            }
        }
        return -1;
    }

    // VmHWM in kB; negative when unreadable.
    long PeakResidentKb() const {
        std::istringstream status(ReadFile("/proc/" + std::to_string(pid_) + "/status"));
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmHWM:", 0) == 0) {
                return std::atol(line.c_str() + 6);
            }
        }
        return -1;
    }

    // Asks the program to close (SDL turns SIGTERM into a quit), then kills it if it lingers.
    void Stop() {
        if (Exited()) {
            return;
        }
        kill(pid_, SIGTERM);
        const std::int64_t limit = NowMicroseconds() + std::int64_t(kStopLimitSeconds * 1e6);
        while (NowMicroseconds() < limit) {
            if (Exited()) {
                return;
            }
            Sleep(0.005);
        }
        std::fprintf(stderr, "window_bench: pid %d did not close; killed\n", int(pid_));
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        Reaped();
    }

private:
    void Reaped() {
        reaped_ = true;
        if (slot_ >= 0) {
            liveChildren[slot_] = 0;
        }
    }

    fs::path dir_;
    fs::path reportPath_;
    pid_t pid_ = -1;
    int slot_ = -1;
    bool reaped_ = false;
    std::int64_t startUs_ = 0;
};

struct Program {
    std::string label;
    std::string path;
    std::vector<std::string> args;
    int firstScene;  // the scene whose first frame counts; negative: any
    bool game;
};

// One figure of every launch of one program.
using Samples = std::vector<double>;

struct Figures {
    Samples startMs;
    Samples firstWorkMs;
    Samples startCpuMs;
    Samples idleCpuPercent;  // the whole process
    Samples idleMainCpuPercent;
    Samples idleWakesPerSecond;
    Samples peakPssMb;
    Samples peakResidentMb;
};

double Median(Samples values) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Nearest rank.
double Percentile(Samples values, double p) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    const std::size_t rank = static_cast<std::size_t>(std::ceil(p / 100 * values.size()));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double Min(const Samples& values) {
    return values.empty() ? NAN : *std::min_element(values.begin(), values.end());
}

double Max(const Samples& values) {
    return values.empty() ? NAN : *std::max_element(values.begin(), values.end());
}

class Bench {
public:
    explicit Bench(fs::path root) : root_(std::move(root)) {}

    // What a launch of the game finds in its preferences.
    enum class Prefs {
        fresh,      // none: a first start (and a scripted run from a known state)
        returning,  // a copy of those the warm-up launch left, as a player's later starts find
    };

    // Every launch gets a new folder; the game's picture cache is one for the whole run, as on a
    // player's machine.
    std::unique_ptr<Child> Launch(const Program& program,
                                  std::vector<std::pair<std::string, std::string>> env = {},
                                  Prefs prefs = Prefs::fresh) {
        Sleep(kBetweenLaunchesSeconds);
        const fs::path dir = root_ / (program.label + "-" + std::to_string(++launches_));
        fs::create_directories(dir);
        std::vector<std::string> args = program.args;
        env.emplace_back("SDL_AUDIODRIVER", "dummy");
        if (program.game) {
            if (prefs == Prefs::returning && !CopyPrefs(keptPrefs_, dir)) {
                std::fprintf(stderr,
                             "window_bench: no preferences of the warm-up launch to start from, "
                             "this launch starts without\n");
            }
            args.push_back("--prefs");
            args.push_back((dir / kPrefsFile).string());
            env.emplace_back("XDG_DATA_HOME", dir.string());
            env.emplace_back("XDG_CACHE_HOME", (root_ / "cache").string());
            env.emplace_back("TIRVANDEL_ATTRIBUTION_LOG", (dir / "attribution.jsonl").string());
        }
        return std::make_unique<Child>(program.path, args, env, dir);
    }

    std::optional<Frame> FirstFrame(Child& child, const Program& program,
                                    const std::function<void()>& sample = {}) {
        const std::optional<Frame> frame = child.WaitFirstFrame(program.firstScene, sample);
        if (!frame) {
            std::fprintf(stderr,
                         "window_bench: %s showed no frame within %.0f s. Its output:\n%s\n",
                         program.label.c_str(), kFirstFrameLimitSeconds, child.Output().c_str());
        }
        return frame;
    }

    // A launch to its first frame, then closed. Returns the time it took, or negative.
    // The game's warm-up leaves the preferences that later starts copy.
    double WarmUp(const Program& program) {
        auto child = Launch(program);
        const std::optional<Frame> frame = FirstFrame(*child, program);
        if (program.game) {
            keptPrefs_ = child->dir();
        }
        return frame ? (frame->endUs - child->startUs()) / 1000.0 : -1;
    }

    // A returning start, not counted: the first one after a first start still builds shaders
    // of the software GL that the first start did not keep (80 ms or more, once per machine).
    bool WarmUpReturning(const Program& program) {
        auto child = Launch(program, {}, Prefs::returning);
        return FirstFrame(*child, program).has_value();
    }

    bool Start(const Program& program, Figures& figures) {
        auto child = Launch(program, {}, Prefs::returning);
        const std::optional<Frame> frame = FirstFrame(*child, program);
        if (!frame) {
            return false;
        }
        figures.startMs.push_back((frame->endUs - child->startUs()) / 1000.0);
        figures.firstWorkMs.push_back(frame->workUs / 1000.0);
        if (frame->cpuUs >= 0) {
            figures.startCpuMs.push_back(frame->cpuUs / 1000.0);
        }
        return true;
    }

    bool Idle(const Program& program, Figures& figures) {
        auto child = Launch(program, {}, Prefs::returning);
        long peakPss = -1;
        auto sample = [&] { peakPss = std::max(peakPss, child->PssKb()); };
        if (!FirstFrame(*child, program, sample)) {
            return false;
        }
        const std::int64_t settled = NowMicroseconds() + std::int64_t(kSettleSeconds * 1e6);
        while (NowMicroseconds() < settled) {
            sample();
            Sleep(0.02);
        }
        const long long nanosBefore = child->CpuNanoseconds();
        const Child::Sched mainBefore = child->MainThread();
        const std::int64_t before = NowMicroseconds();
        // Reading another process's memory map does not wake it.
        const std::int64_t until = before + std::int64_t(kIdleSeconds * 1e6);
        while (NowMicroseconds() < until) {
            sample();
            Sleep(0.1);
        }
        const long long nanosAfter = child->CpuNanoseconds();
        const Child::Sched mainAfter = child->MainThread();
        const double seconds = (NowMicroseconds() - before) / 1e6;
        const long peakResident = child->PeakResidentKb();
        if (child->Exited() || nanosBefore < 0 || nanosAfter < nanosBefore ||
            mainBefore.onCpuNs < 0 || mainAfter.onCpuNs < 0) {
            std::fprintf(stderr, "window_bench: %s went away while idle. Its output:\n%s\n",
                         program.label.c_str(), child->Output().c_str());
            return false;
        }
        figures.idleCpuPercent.push_back(100.0 * (nanosAfter - nanosBefore) / 1e9 / seconds);
        figures.idleMainCpuPercent.push_back(100.0 * (mainAfter.onCpuNs - mainBefore.onCpuNs) /
                                             1e9 / seconds);
        figures.idleWakesPerSecond.push_back((mainAfter.slices - mainBefore.slices) / seconds);
        if (peakPss >= 0) {
            figures.peakPssMb.push_back(peakPss / 1024.0);
        }
        if (peakResident >= 0) {
            figures.peakResidentMb.push_back(peakResident / 1024.0);
        }
        return true;
    }

    // One scripted run of the game: the work of the frames presented within each window.
    struct Motion {
        std::map<std::string, Samples> workMs;  // by window name
        double peakPssMb = -1;
    };

    std::optional<Motion> Move(const Program& game) {
        const fs::path script = root_ / "motion.txt";
        std::ofstream(script) << kMotionScript;
        auto child = Launch(game, {{"TIRVANDEL_INPUT_SCRIPT", script.string()}});
        long peakPss = -1;
        auto sample = [&] { peakPss = std::max(peakPss, child->PssKb()); };
        if (!FirstFrame(*child, game, sample)) {
            return std::nullopt;
        }
        // Reading the memory map holds the process's memory lock for a millisecond or more and
        // stalls a frame that maps memory meanwhile (sampled every 50 ms, it put 1.5 to 2.5 ms
        // on the p99 of the windows): it is read once as each window ends, in the pause the
        // script leaves before the next one.
        const std::int64_t limit = NowMicroseconds() + std::int64_t(kMotionLimitSeconds * 1e6);
        Report report;
        std::size_t endsSampled = 0;
        while (NowMicroseconds() < limit) {
            report = child->ReadReport();
            std::size_t ends = 0;
            for (const Window& window : kWindows) {
                ends += report.marks.count(window.end);
            }
            if (ends > endsSampled && !child->Exited()) {
                sample();
                endsSampled = ends;
            }
            if (report.marks.count("win-end") || child->Exited()) {
                break;
            }
            Sleep(0.05);
        }
        child->Stop();
        report = child->ReadReport();
        const std::string output = child->Output();
        Motion motion;
        motion.peakPssMb = peakPss / 1024.0;
        for (const Window& window : kWindows) {
            if (!report.marks.count(window.begin) || !report.marks.count(window.end)) {
                std::fprintf(stderr,
                             "window_bench: the motion script did not reach %s. Game output:\n%s\n",
                             window.end, output.c_str());
                return std::nullopt;
            }
            const std::int64_t begin = report.marks[window.begin];
            const std::int64_t end = report.marks[window.end];
            Samples& work = motion.workMs[window.name];
            // A tick that loads a scene draws nothing, but its work holds the screen all the same.
            for (const auto* ticks : {&report.frames, &report.loads}) {
                for (const Frame& frame : *ticks) {
                    if (frame.endUs >= begin && frame.endUs <= end) {
                        work.push_back(frame.workUs / 1000.0);
                    }
                }
            }
            if (work.size() < window.fewestFrames) {
                std::fprintf(stderr, "window_bench: only %zu frames in %s. Game output:\n%s\n",
                             work.size(), window.name, output.c_str());
                return std::nullopt;
            }
        }
        if (output.find("InputScript") != std::string::npos ||
            output.find("script names no key") != std::string::npos) {
            std::printf("  the game reported on the script:\n%s\n", output.c_str());
        }
        return motion;
    }

private:
    static constexpr const char* kPrefsFile = "prefs.sqlite3";

    // Copies the store and its write-ahead log and index from one launch's folder to another's.
    static bool CopyPrefs(const fs::path& from, const fs::path& to) {
        if (from.empty()) {
            return false;
        }
        std::error_code error;
        bool copied = false;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path file = from / (std::string(kPrefsFile) + suffix);
            if (fs::exists(file, error)) {
                copied |= fs::copy_file(file, to / file.filename(), error) && !*suffix;
            }
        }
        return copied;
    }

    fs::path root_;
    fs::path keptPrefs_;  // the folder of the game's warm-up launch
    int launches_ = 0;
};

void PrintRow(const char* name, const Samples& game, const Samples& floor, int decimals) {
    auto cell = [&](const Samples& s) {
        char text[64];
        if (s.empty()) {
            std::snprintf(text, sizeof text, "%26s", "n/a");
        } else {
            std::snprintf(text, sizeof text, "%8.*f %8.*f %8.*f", decimals, Min(s), decimals,
                          Median(s), decimals, Max(s));
        }
        return std::string(text);
    };
    std::printf("%-32s %s   %s", name, cell(game).c_str(), cell(floor).c_str());
    const double g = Median(game), f = Median(floor);
    if (!game.empty() && !floor.empty() && f > 0) {
        std::printf(" %9.2f\n", g / f);
    } else {
        std::printf(" %9s\n", "n/a");
    }
}

}  // namespace

int main() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGALRM}) {
        std::signal(signal, OnFatalSignal);
    }
    std::atexit(KillChildren);
    alarm(kDeadlineSeconds);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "window_bench: no display; run it as `xvfb-run -a window_bench`\n");
        return 2;
    }

    std::string rootTemplate = (fs::temp_directory_path() / "window_bench-XXXXXX").string();
    if (!mkdtemp(rootTemplate.data())) {
        std::fprintf(stderr, "window_bench: no temporary folder: %s\n", std::strerror(errno));
        return 1;
    }
    const fs::path root = rootTemplate;
    int status = 0;
    {
        Bench bench(root);
        const Program game{"game", TIRVANDEL_BINARY, {"--scene", "1"}, kGameMenuScene, true};
        const Program bare{"floor", BARE_WINDOW_BINARY, {TIRVANDEL_FONT}, -1, false};
        const Program* programs[] = {&game, &bare};

        std::printf(
            "window benchmark (%s build): a warm-up launch each, then game and floor launched in "
            "turn\n(%d rounds for start-up, %d for idle over %.0f s after %.1f s and memory; "
            "%d scripted runs of the game)\n",
            BENCH_BUILD_TYPE, kStartRounds, kIdleRounds, kIdleSeconds, kSettleSeconds, kMotionRuns);
        std::fflush(stdout);
        const double coldMs = bench.WarmUp(game);
        const bool warm = coldMs >= 0 && bench.WarmUpReturning(game) && bench.WarmUp(bare) >= 0;
        Figures figures[2];
        bool ok = warm;
        for (int round = 0; ok && round < kStartRounds; ++round) {
            for (int p = 0; ok && p < 2; ++p) {
                ok = bench.Start(*programs[p], figures[p]);
            }
        }
        for (int round = 0; ok && round < kIdleRounds; ++round) {
            for (int p = 0; ok && p < 2; ++p) {
                ok = bench.Idle(*programs[p], figures[p]);
            }
        }
        if (!ok) {
            status = 1;
        } else {
            const Figures& g = figures[0];
            const Figures& f = figures[1];
            std::printf("\n%-32s %26s   %26s %9s\n", "", "game", "floor", "game/floor");
            std::printf("%-32s %8s %8s %8s   %8s %8s %8s %9s\n", "", "min", "median", "max", "min",
                        "median", "max", "(medians)");
            PrintRow("start to first frame (ms)", g.startMs, f.startMs, 0);
            PrintRow("work of the first frame (ms)", g.firstWorkMs, f.firstWorkMs, 1);
            PrintRow("start-up CPU, user+sys (ms)", g.startCpuMs, f.startCpuMs, 0);
            PrintRow("idle CPU, process (% core)", g.idleCpuPercent, f.idleCpuPercent, 3);
            PrintRow("idle CPU, main thread (%)", g.idleMainCpuPercent, f.idleMainCpuPercent, 3);
            PrintRow("main thread wakes a second", g.idleWakesPerSecond, f.idleWakesPerSecond, 1);
            PrintRow("peak PSS (MiB)", g.peakPssMb, f.peakPssMb, 1);
            PrintRow("peak resident, VmHWM (MiB)", g.peakResidentMb, f.peakResidentMb, 1);
            std::printf(
                "first start, no preferences and an empty picture cache: %.0f ms to the first "
                "frame\n",
                coldMs);
            std::fflush(stdout);

            std::map<std::string, Samples> p50, p99, slowest;
            Samples motionPss;
            // A scripted run of its own first, as a player's earlier visit would: the level
            // select's pictures and its note of them are then in the picture cache.
            if (!bench.Move(game)) {
                status = 1;
            }
            for (int run = 0; status == 0 && run < kMotionRuns; ++run) {
                const std::optional<Bench::Motion> motion = bench.Move(game);
                if (!motion) {
                    status = 1;
                    break;
                }
                for (const auto& [name, work] : motion->workMs) {
                    p50[name].push_back(Percentile(work, 50));
                    p99[name].push_back(Percentile(work, 99));
                    slowest[name].push_back(Max(work));
                }
                motionPss.push_back(motion->peakPssMb);
            }
            if (status == 0) {
                std::printf(
                    "\nwork of each presented frame of the game (tick + draw + present), "
                    "ms, over %d runs\n",
                    kMotionRuns);
                std::printf("%-32s %26s   %26s %9s\n", "", "p50: min median max",
                            "p99: min median max", "slowest");
                for (const Window& window : kWindows) {
                    const std::string name = window.name;
                    std::printf("%-32s %8.2f %8.2f %8.2f   %8.2f %8.2f %8.2f %9.2f\n", window.name,
                                Min(p50[name]), Median(p50[name]), Max(p50[name]), Min(p99[name]),
                                Median(p99[name]), Max(p99[name]), Max(slowest[name]));
                }
                std::printf("peak PSS through the scripted runs: %.1f MiB (median)\n",
                            Median(motionPss));
            }
        }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
