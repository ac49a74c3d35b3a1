// The headless driver's cost per typed word and per tap, on the real level scene: the game is
// run twice through `tirvandel --headless`, with a few and with many repetitions of
// "type a word, tap backspace five times", and the difference is divided by the extra
// repetitions, so start-up and scene loading fall out. Each pair of runs is repeated and the
// median taken. `driver_bench [BINARY]` measures another build of the game.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFew = 20;
constexpr int kMany = 320;
constexpr int kRounds = 5;

std::int64_t NowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Level 1 of a fresh store, then `repeats` times a word typed and erased again.
void WriteScript(const fs::path& path, int repeats) {
    std::ofstream script(path);
    script << "tap GoToLevels\nwait 2.1\ntap levelButtons[0]\n";
    for (int i = 0; i < repeats; ++i) {
        script << "type \xD9\x84\xD8\xA8\xD8\xAE\xD9\x86\xD8\xAF\n";  // a five-letter word
        for (int k = 0; k < 5; ++k) {
            script << "tap BackspacePressedCallback\n";
        }
    }
}

// Wall time of one run in microseconds; negative when it failed.
std::int64_t Run(const char* binary, const fs::path& dir, const fs::path& script) {
    const fs::path prefs = dir / "prefs.sqlite3";
    fs::remove(prefs);
    fs::remove(dir / "prefs.sqlite3-wal");
    fs::remove(dir / "prefs.sqlite3-shm");
    const std::int64_t start = NowMicroseconds();
    const pid_t pid = fork();
    if (pid == 0) {
        if (std::FILE* sink = std::freopen("/dev/null", "w", stdout)) {
            (void)sink;
        }
        execl(binary, binary, "--headless", "--scene", "1", "--seed", "7", "--prefs", prefs.c_str(),
              "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return NowMicroseconds() - start;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* binary = argc > 1 ? argv[1] : TIRVANDEL_BINARY;
    std::string folder = (fs::temp_directory_path() / "driver_bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("driver_bench: mkdtemp");
        return 1;
    }
    const fs::path dir = folder;
    WriteScript(dir / "few.txt", kFew);
    WriteScript(dir / "many.txt", kMany);
    std::vector<double> perRepeat;
    int status = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::int64_t few = Run(binary, dir, dir / "few.txt");
        const std::int64_t many = Run(binary, dir, dir / "many.txt");
        if (few < 0 || many < 0) {
            std::fprintf(stderr, "driver_bench: a run of %s failed\n", binary);
            status = 1;
            break;
        }
        perRepeat.push_back(static_cast<double>(many - few) / (kMany - kFew));
    }
    if (status == 0) {
        const auto [lo, hi] = std::minmax_element(perRepeat.begin(), perRepeat.end());
        std::printf("headless driver, level 1: `type` of a five-letter word plus five `tap`s\n");
        std::printf("  per repetition   median %7.1f us   (min %.1f, max %.1f; %d rounds)\n",
                    Median(perRepeat), *lo, *hi, kRounds);
        std::printf("  per command      median %7.1f us   (6 commands, 11 frames)\n",
                    Median(perRepeat) / 6);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return status;
}
