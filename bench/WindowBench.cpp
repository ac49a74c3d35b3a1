// Window benchmark: what the game's window costs next to the least a window can cost. It starts
// the game (and then bare_window, the floor) as child processes, each in a fresh temporary
// folder, and reads their frame reports (TIRVANDEL_FRAME_REPORT, CLOCK_MONOTONIC):
//  - start-up: from just before fork to the first presented frame of scene 1 (median of a few
//    launches);
//  - idle CPU of the menu over 10 s, from utime + stime in /proc/PID/stat;
//  - peak resident memory, VmHWM in /proc/PID/status;
//  - for the game, frame times during page swipes in the level select, played through the
//    window's real input path by an input script (TIRVANDEL_INPUT_SCRIPT).
// Needs a display: run it as `xvfb-run -a bench/window_bench`. Bounded to under a minute; the
// children are stopped on every way out.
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
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kStartLaunches = 5;  // per program, for the start-up median
constexpr double kSettleSeconds = 1.0;
constexpr double kIdleSeconds = 10.0;
constexpr double kFirstFrameLimitSeconds = 10.0;
constexpr double kSwipeLimitSeconds = 20.0;
constexpr double kStopLimitSeconds = 3.0;
constexpr unsigned kDeadlineSeconds = 55;
constexpr int kGameMenuScene = 1;
constexpr int kGameLevelsScene = 2;

// Swipes through the real window: to the level select by its button, then two pages forward and
// two back. Positions are the centres of the named objects, so the layout may change freely.
constexpr const char* kSwipeScript = R"(await GoToLevels
tap GoToLevels
await levelPages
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
quit
)";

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
};

struct Report {
    std::vector<Frame> frames;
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
        if (kind == "frame") {
            Frame frame;
            if (words >> frame.endUs >> frame.workUs >> frame.tick >> frame.scene) {
                report.frames.push_back(frame);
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

    // The first presented frame (of `scene`, when not negative), waiting for it.
    std::optional<Frame> WaitFirstFrame(int scene) {
        const std::int64_t limit = NowMicroseconds() + std::int64_t(kFirstFrameLimitSeconds * 1e6);
        while (NowMicroseconds() < limit) {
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

    // Clock ticks of CPU (user + system, all threads) so far; negative when unreadable.
    long CpuTicks() const {
        const std::string stat = ReadFile("/proc/" + std::to_string(pid_) + "/stat");
        const std::size_t paren = stat.rfind(')');
        if (paren == std::string::npos) {
            return -1;
        }
        // After the command name: state is field 3; utime and stime are fields 14 and 15.
        std::istringstream fields(stat.substr(paren + 2));
        std::string field;
        long utime = -1, stime = -1;
        for (int index = 3; index <= 15 && fields >> field; ++index) {
            if (index == 14) {
                utime = std::atol(field.c_str());
            } else if (index == 15) {
                stime = std::atol(field.c_str());
            }
        }
        return utime < 0 || stime < 0 ? -1 : utime + stime;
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

    // Times the main thread (the frame loop) was put on a CPU, the third field of its
    // schedstat: an idle loop's wake-ups. Sound and other threads are left out. Negative when
    // unreadable.
    long long Wakes() const {
        const std::string id = std::to_string(pid_);
        std::istringstream fields(ReadFile("/proc/" + id + "/task/" + id + "/schedstat"));
        long long onCpu = 0, waiting = 0, slices = 0;
        return fields >> onCpu >> waiting >> slices ? slices : -1;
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

struct Figures {
    std::vector<double> startMs;
    double idleCpuPercent = -1;
    long idleCpuTicks = -1;
    double idleSchedPercent = -1;  // from schedstat
    double idleWakesPerSecond = -1;
    std::vector<double> firstWorkMs;  // the work of the first presented frame
    long peakKb = -1;
};

double Median(std::vector<double> values) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Nearest rank.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    const std::size_t rank = static_cast<std::size_t>(std::ceil(p / 100 * values.size()));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

class Bench {
public:
    explicit Bench(fs::path root) : root_(std::move(root)) {}

    // Every launch gets a new folder, and with it fresh preferences.
    std::unique_ptr<Child> Launch(const Program& program,
                                  std::vector<std::pair<std::string, std::string>> env = {}) {
        const fs::path dir = root_ / (program.label + "-" + std::to_string(++launches_));
        fs::create_directories(dir);
        std::vector<std::string> args = program.args;
        if (program.game) {
            args.push_back("--prefs");
            args.push_back((dir / "prefs.sqlite3").string());
            env.emplace_back("XDG_DATA_HOME", dir.string());
            env.emplace_back("TIRVANDEL_ATTRIBUTION_LOG", (dir / "attribution.jsonl").string());
        }
        return std::make_unique<Child>(program.path, args, env, dir);
    }

    bool FirstFrame(Child& child, const Program& program, std::vector<double>& startMs) {
        const std::optional<Frame> frame = child.WaitFirstFrame(program.firstScene);
        if (!frame) {
            std::fprintf(stderr,
                         "window_bench: %s showed no frame within %.0f s. Its output:\n%s\n",
                         program.label.c_str(), kFirstFrameLimitSeconds, child.Output().c_str());
            return false;
        }
        startMs.push_back((frame->endUs - child.startUs()) / 1000.0);
        lastFirstWorkMs_ = frame->workUs / 1000.0;
        return true;
    }

    std::optional<Figures> Measure(const Program& program) {
        Figures figures;
        for (int i = 1; i < kStartLaunches; ++i) {
            auto child = Launch(program);
            if (!FirstFrame(*child, program, figures.startMs)) {
                return std::nullopt;
            }
            figures.firstWorkMs.push_back(lastFirstWorkMs_);
        }
        // The last launch stays for the idle figures.
        auto child = Launch(program);
        if (!FirstFrame(*child, program, figures.startMs)) {
            return std::nullopt;
        }
        figures.firstWorkMs.push_back(lastFirstWorkMs_);
        Sleep(kSettleSeconds);
        const long ticksBefore = child->CpuTicks();
        const long long nanosBefore = child->CpuNanoseconds();
        const long long wakesBefore = child->Wakes();
        const std::int64_t before = NowMicroseconds();
        Sleep(kIdleSeconds);
        const long ticksAfter = child->CpuTicks();
        const long long nanosAfter = child->CpuNanoseconds();
        const long long wakesAfter = child->Wakes();
        const double seconds = (NowMicroseconds() - before) / 1e6;
        figures.peakKb = child->PeakResidentKb();
        if (ticksBefore < 0 || ticksAfter < 0 || child->Exited()) {
            std::fprintf(stderr, "window_bench: %s went away while idle. Its output:\n%s\n",
                         program.label.c_str(), child->Output().c_str());
            return std::nullopt;
        }
        figures.idleCpuTicks = ticksAfter - ticksBefore;
        figures.idleCpuPercent =
            100.0 * figures.idleCpuTicks / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
        if (nanosBefore >= 0 && nanosAfter >= nanosBefore) {
            figures.idleSchedPercent = 100.0 * (nanosAfter - nanosBefore) / 1e9 / seconds;
        }
        if (wakesBefore >= 0 && wakesAfter >= wakesBefore) {
            figures.idleWakesPerSecond = (wakesAfter - wakesBefore) / seconds;
        }
        return figures;
    }

    // Frame times of the scripted swipes; prints them. False when the swipe did not happen.
    bool Swipe(const Program& game, std::vector<double>& startMs) {
        const fs::path script = root_ / "swipe.txt";
        std::ofstream(script) << kSwipeScript;
        auto child = Launch(game, {{"TIRVANDEL_INPUT_SCRIPT", script.string()}});
        if (!FirstFrame(*child, game, startMs)) {
            return false;
        }
        const std::int64_t limit = NowMicroseconds() + std::int64_t(kSwipeLimitSeconds * 1e6);
        Report report;
        while (NowMicroseconds() < limit) {
            report = child->ReadReport();
            if (report.marks.count("swipe-end") || child->Exited()) {
                break;
            }
            Sleep(0.05);
        }
        child->Stop();
        report = child->ReadReport();
        const std::string output = child->Output();
        if (!report.marks.count("swipe-begin") || !report.marks.count("swipe-end")) {
            std::fprintf(stderr,
                         "window_bench: the swipe script did not finish. Game output:\n%s\n",
                         output.c_str());
            return false;
        }
        const std::int64_t begin = report.marks["swipe-begin"];
        const std::int64_t end = report.marks["swipe-end"];
        std::vector<double> workMs, intervalMs;
        const Frame* previous = nullptr;
        for (const Frame& frame : report.frames) {
            if (frame.endUs < begin || frame.endUs > end || frame.scene != kGameLevelsScene) {
                continue;
            }
            workMs.push_back(frame.workUs / 1000.0);
            if (previous && frame.tick == previous->tick + 1) {
                intervalMs.push_back((frame.endUs - previous->endUs) / 1000.0);
            }
            previous = &frame;
        }
        std::printf(
            "\npage swipe in the level select (scene %d): 4 swipes, %zu frames presented "
            "in %.2f s\n",
            kGameLevelsScene, workMs.size(), (end - begin) / 1e6);
        std::printf("  frame work (tick + draw + present)   median %6.2f ms   p99 %6.2f ms\n",
                    Median(workMs), Percentile(workMs, 99));
        std::printf(
            "  present to present (back-to-back)    median %6.2f ms   p99 %6.2f ms   "
            "(%zu pairs)\n",
            Median(intervalMs), Percentile(intervalMs, 99), intervalMs.size());
        // Each page move redraws for its whole glide; far fewer frames means the swipes missed.
        if (workMs.size() < 40) {
            std::printf("  warning: few frames; did the swipes reach the pages? Game output:\n%s\n",
                        output.c_str());
        }
        if (output.find("InputScript") != std::string::npos) {
            std::printf("  the game reported on the script:\n%s\n", output.c_str());
        }
        return true;
    }

private:
    fs::path root_;
    int launches_ = 0;
    double lastFirstWorkMs_ = 0;
};

void PrintRatio(const char* name, double game, double floor, const char* unit, int decimals) {
    std::printf("%-26s %9.*f %-3s %9.*f %-3s", name, decimals, game, unit, decimals, floor, unit);
    if (floor > 0) {
        std::printf(" %9.2f\n", game / floor);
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

        std::printf(
            "window benchmark (%s build): %d launches each, idle over %.0f s after %.0f s\n",
            BENCH_BUILD_TYPE, kStartLaunches, kIdleSeconds, kSettleSeconds);
        std::fflush(stdout);
        std::optional<Figures> gameFigures = bench.Measure(game);
        std::optional<Figures> floorFigures = gameFigures ? bench.Measure(bare) : std::nullopt;
        if (!gameFigures || !floorFigures) {
            status = 1;
        } else {
            auto range = [](const std::vector<double>& v) {
                const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
                char text[64];
                std::snprintf(text, sizeof text, "%.0f-%.0f", *lo, *hi);
                return std::string(text);
            };
            std::printf("\n%-26s %13s %13s %9s\n", "", "game", "floor", "game/floor");
            PrintRatio("start to first frame", Median(gameFigures->startMs),
                       Median(floorFigures->startMs), "ms", 0);
            std::printf("%-26s %13s %13s\n", "  range of launches",
                        (range(gameFigures->startMs) + " ms").c_str(),
                        (range(floorFigures->startMs) + " ms").c_str());
            PrintRatio("work of the first frame", Median(gameFigures->firstWorkMs),
                       Median(floorFigures->firstWorkMs), "ms", 1);
            PrintRatio("idle CPU (one core)", gameFigures->idleCpuPercent,
                       floorFigures->idleCpuPercent, "%", 2);
            std::printf("%-26s %9ld %-3s %9ld %-3s\n", "  clock ticks while idle",
                        gameFigures->idleCpuTicks, "", floorFigures->idleCpuTicks, "");
            // The floor often uses less than one tick; the scheduler's nanoseconds still count.
            PrintRatio("  CPU time (schedstat)", gameFigures->idleSchedPercent * kIdleSeconds * 10,
                       floorFigures->idleSchedPercent * kIdleSeconds * 10, "ms", 3);
            PrintRatio("  main thread wakes / s", gameFigures->idleWakesPerSecond,
                       floorFigures->idleWakesPerSecond, "", 1);
            PrintRatio("peak resident (VmHWM)", gameFigures->peakKb / 1024.0,
                       floorFigures->peakKb / 1024.0, "MB", 1);
            std::fflush(stdout);
            std::vector<double> swipeStart;
            if (!bench.Swipe(game, swipeStart)) {
                status = 1;
            }
        }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
