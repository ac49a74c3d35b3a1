/*
 * Keeps rasterised pictures as checked files in one folder and hands their pixels back on request.
 * Find looks first among entries read ahead by the preloader thread, then on disk, and compares
 * the stored key and source length with the picture asked for. Store, notes, time stamps and
 * trimming become jobs that one worker thread runs in the order posted. The job queue and the
 * preloaded entries have a mutex each. An empty folder path turns the whole cache off: no worker
 * starts and lookups miss. Destruction skips the remaining preloads but finishes the queued jobs.
 */
#include "engine/platform/PictureCache.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Read compares the last character apart from the rest, so a file that differs there is replaced
// without a warning. A change to Header or Hash needs a new one, or older files are reported as
// damaged.
constexpr char kMagic[8] = {'T', 'V', 'P', 'I', 'X', 'E', 'L', '2'};
constexpr const char* kSuffix = ".px";
constexpr const char* kTemporary = ".tmp-";

// Written and read as raw memory, so the layout is the file format. The fields fill 56 bytes
// without gaps; a gap would put padding bytes into the file and into headerHash.
struct Header {
    char magic[8];
    std::uint32_t width;  // of the pixels, which keep the picture's shape
    std::uint32_t height;
    std::uint32_t askedWidth;  // the size asked for, as the file name says
    std::uint32_t askedHeight;
    std::uint64_t key;
    std::uint64_t sourceBytes;
    std::uint64_t pixelHash;
    std::uint64_t headerHash;  // of everything above
};

std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
}

// Bits must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t RotateLeft(std::uint64_t x, int bits) {
    return (x << bits) | (x >> (64 - bits));
}

// Not cryptographic: it tells a changed picture or a damaged file from a good one, quickly
// enough for a full screen of pixels at start-up (four independent lanes).
std::uint64_t Hash(const void* data, std::size_t size, std::uint64_t seed) {
    constexpr std::uint64_t kPrime = 0x9e3779b97f4a7c15ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t lanes[4] = {seed, seed ^ kPrime, RotateLeft(seed, 17) + 1,
                              RotateLeft(seed, 41) + 2};
    std::size_t at = 0;
    // Takes whole blocks of 32 bytes, 8 to a lane; the loop after the lanes are joined takes the
    // rest singly. Of 70 bytes, 64 go through the lanes and 6 through that loop.
    for (; at + 32 <= size; at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word;
            // Copied rather than read through a cast pointer, as the data need not be aligned for
            // 64-bit words.
            std::memcpy(&word, bytes + at + lane * 8, 8);
            lanes[lane] = RotateLeft((lanes[lane] ^ word) * kPrime, 29);
        }
    }
    std::uint64_t h = Mix(size ^ seed);
    for (std::uint64_t lane : lanes) {
        h = Mix(h ^ lane) * kPrime;
    }
    for (; at < size; ++at) {
        h = (h ^ bytes[at]) * 0x100000001b3ull;
    }
    return Mix(h);
}

std::uint64_t HeaderHash(const Header& header) {
    // Covers the 48 bytes before headerHash, so the other fields must be filled in first.
    return Hash(&header, offsetof(Header, headerHash), 0x5049435455524553ull);
}

std::string Hex(std::uint64_t value) {
    // Sixteen digits and the terminator. The zero padding matters: Preload expects the dash of an
    // entry name at index 16.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

PictureCache::PictureCache(fs::path folder, std::string rasteriser, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), rasteriser_(std::move(rasteriser)), maxBytes_(maxBytes) {
    if (folder_.empty()) {
        return;
    }
    // Started before the first Post, which drops jobs while there is no worker. Trim is thus the
    // first job, done before this cache writes anything.
    worker_ = std::thread([this] { Work(); });
    Post([this] { Trim(); });
}

PictureCache::~PictureCache() {
    // The preloader still goes through its remaining names but no longer reads their files, so the
    // join waits for one read at most.
    closing_ = true;
    if (preloader_.joinable()) {
        preloader_.join();
    }
    if (!worker_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so that the worker cannot test its condition, miss the change and
        // then sleep through the notification.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

fs::path PictureCache::DefaultFolder() {
    // A relative path is passed over like an unset variable, and HOME is tried next.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') {
        return fs::path(cache) / "tirvandel" / "pictures";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return fs::path(home) / ".cache" / "tirvandel" / "pictures";
    }
    return {};
}

bool PictureCache::SetRasteriser(std::string rasteriser) {
    if (rasteriser == rasteriser_) {
        return false;
    }
    rasteriser_ = std::move(rasteriser);
    return true;
}

std::uint64_t PictureCache::Key(std::string_view source) const {
    // The rasteriser's hash seeds the picture's, so the same source under another rasteriser gets
    // another key and another file name.
    const std::uint64_t seed = Hash(rasteriser_.data(), rasteriser_.size(), 0x7469727661ull);
    return Hash(source.data(), source.size(), seed);
}

fs::path PictureCache::EntryPath(std::string_view source, int width, int height) const {
    return folder_ / (Hex(Key(source)) + "-" + std::to_string(width) + "x" +
                      std::to_string(height) + kSuffix);
}

// Tells three failures apart: a file that cannot be opened leaves the result empty, another format
// sets otherFormat, and anything else sets damage. Pixels are set only when every check has
// passed.
PictureCache::Loaded PictureCache::Read(const fs::path& path, int width, int height) {
    Loaded loaded;
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return loaded;  // not made yet
    }
    Header header{};
    const std::size_t read = std::fread(&header, 1, sizeof header, file.get());
    // The same magic but for its last character, the format's version.
    if (read >= sizeof kMagic && std::memcmp(header.magic, kMagic, sizeof kMagic - 1) == 0 &&
        header.magic[sizeof kMagic - 1] != kMagic[sizeof kMagic - 1]) {
        // Tested before the length, so a file of another format counts as such even when it is
        // shorter than this Header.
        loaded.otherFormat = true;
    } else if (read != sizeof header) {
        loaded.damage = "cut short";
    } else if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
               header.headerHash != HeaderHash(header) || header.width == 0 || header.height == 0 ||
               header.width > static_cast<std::uint32_t>(kMaxSide) ||
               header.height > static_cast<std::uint32_t>(kMaxSide)) {
        loaded.damage = "not a picture entry";
    } else if (header.askedWidth != static_cast<std::uint32_t>(width) ||
               header.askedHeight != static_cast<std::uint32_t>(height)) {
        loaded.damage = "made for another picture";
    } else {
        // The sides were checked against kMaxSide above, before they decide an allocation: at most
        // 8192 x 8192 x 4 bytes, or 256 MiB.
        Pixels pixels{static_cast<int>(header.width), static_cast<int>(header.height), {}};
        const std::size_t pixelBytes = static_cast<std::size_t>(pixels.width) * pixels.height * 4;
        pixels.rgba.resize(pixelBytes);
        if (std::fread(pixels.rgba.data(), 1, pixelBytes, file.get()) != pixelBytes) {
            loaded.damage = "cut short";
        } else if (std::fgetc(file.get()) != EOF) {
            loaded.damage = "longer than its picture";
        } else if (Hash(pixels.rgba.data(), pixelBytes, header.key) != header.pixelHash) {
            loaded.damage = "its pixels do not match their check";
        } else {
            loaded.key = header.key;
            loaded.sourceBytes = header.sourceBytes;
            loaded.pixels = std::move(pixels);
        }
    }
    return loaded;
}

std::optional<PictureCache::Pixels> PictureCache::Find(std::string_view source, int width,
                                                       int height) {
    if (folder_.empty() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }
    const fs::path path = EntryPath(source, width, height);
    // Waits if the preloader has yet to finish this entry. A preload that failed leaves nothing
    // here, so the file is read again below and its damage is logged and removed on this path.
    Loaded loaded = TakePreloaded(path.filename().string());
    if (!loaded.pixels || loaded.key != Key(source) || loaded.sourceBytes != source.size()) {
        loaded = Read(path, width, height);
    }
    // The name already holds the key, but a file may have been renamed, and two sources of
    // different lengths may share a hash.
    if (!loaded.damage && loaded.pixels &&
        (loaded.key != Key(source) || loaded.sourceBytes != source.size())) {
        loaded.damage = "made for another picture";
    }
    if (loaded.damage || loaded.otherFormat) {
        if (loaded.damage) {
            Log::Warning("PictureCache: " + path.string() + " is damaged (" + loaded.damage +
                         "); the picture is rasterised again");
        }
        std::error_code ignored;
        fs::remove(path, ignored);
        return std::nullopt;
    }
    if (!loaded.pixels) {
        return std::nullopt;
    }
    // Recently used entries are the last to be trimmed.
    Post([path] {
        std::error_code ignored;
        fs::last_write_time(path, fs::file_time_type::clock::now(), ignored);
    });
    return std::move(loaded.pixels);
}

void PictureCache::Preload(std::vector<std::string> entryNames) {
    if (folder_.empty() || preloader_.joinable()) {
        return;
    }
    std::vector<std::pair<std::string, std::pair<int, int>>> entries;
    for (std::string& name : entryNames) {
        int width = 0, height = 0;
        char suffix[8] = {};
        // KEY-WxH.px, the key in sixteen hexadecimal digits: no other name is read.
        if (name.size() < 23 || name.find('/') != std::string::npos || name[16] != '-' ||
            std::sscanf(name.c_str() + 17, "%dx%d%7s", &width, &height, suffix) != 3 ||
            std::string(suffix) != kSuffix || width <= 0 || height <= 0 || width > kMaxSide ||
            height > kMaxSide) {
            continue;
        }
        entries.push_back({std::move(name), {width, height}});
    }
    {
        // Names are marked before the thread starts, so a Find that follows at once waits for its
        // entry instead of missing it.
        std::lock_guard lock(preloadMutex_);
        for (const auto& entry : entries) {
            preloading_.insert(entry.first);
        }
    }
    preloader_ = std::thread([this, entries = std::move(entries)] {
        for (const auto& [name, size] : entries) {
            Loaded loaded;
            if (!closing_.load()) {
                // Read without the lock, so that a Find of another entry is not held up by this
                // file.
                loaded = Read(folder_ / name, size.first, size.second);
            }
            {
                std::lock_guard lock(preloadMutex_);
                // Erased even when the read failed or was skipped; otherwise a Find or
                // FinishPreload waiting for the name would never wake.
                preloading_.erase(name);
                if (loaded.pixels) {
                    preloaded_[name] = std::move(loaded);
                }
            }
            preloadDone_.notify_all();
        }
    });
}

void PictureCache::FinishPreload() {
    std::unique_lock lock(preloadMutex_);
    preloadDone_.wait(lock, [&] { return preloading_.empty(); });
}

PictureCache::Loaded PictureCache::TakePreloaded(const std::string& name) {
    std::unique_lock lock(preloadMutex_);
    // Waits for this name alone; one that was never asked for passes at once.
    preloadDone_.wait(lock, [&] { return !preloading_.count(name); });
    Loaded loaded;
    if (auto found = preloaded_.find(name); found != preloaded_.end()) {
        loaded = std::move(found->second);
        // A preloaded entry is handed out once, which frees its memory; a second Find of it reads
        // the disk.
        preloaded_.erase(found);
    }
    return loaded;
}

void PictureCache::Store(std::string_view source, int width, int height, Pixels pixels) {
    if (folder_.empty()) {
        return;
    }
    const auto inRange = [](int side) { return side > 0 && side <= kMaxSide; };
    // Read would refuse such sizes later, and a buffer of another length would not match the
    // header written from them.
    if (!inRange(width) || !inRange(height) || !inRange(pixels.width) || !inRange(pixels.height) ||
        pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
        Log::Warning("PictureCache: not stored, the pixels are not " +
                     std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                     " within " + std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide));
        return;
    }
    const fs::path path = EntryPath(source, width, height);
    // Path, key and length are worked out now: the job runs later, when the source view may no
    // longer be valid or the rasteriser may have changed.
    const std::uint64_t key = Key(source);
    const std::uint64_t sourceBytes = source.size();
    // Shared, so that copying the job does not copy the pixels.
    auto shared = std::make_shared<Pixels>(std::move(pixels));
    Post([this, path, key, sourceBytes, width, height, shared] {
        Write(path, key, sourceBytes, width, height, *shared);
    });
}

void PictureCache::WriteNote(const std::string& name, std::string text) {
    if (folder_.empty() || name.empty() || name.find('/') != std::string::npos) {
        return;
    }
    Post([this, name, text = std::move(text)] {
        std::error_code ignored;
        WriteWhole(folder_ / name, ignored, [&text](std::FILE* file) {
            return std::fwrite(text.data(), 1, text.size(), file) == text.size();
        });
    });
}

// Runs only inside worker jobs, which is why written_ needs no lock. A failed write callback
// leaves error empty, so the result is what tells success.
bool PictureCache::WriteWhole(const fs::path& path, std::error_code& error,
                              const std::function<bool(std::FILE*)>& write) {
    fs::create_directories(folder_, error);
    // Another game running at the same time writes its own temporary file.
    const fs::path temporary =
        path.string() + kTemporary + std::to_string(::getpid()) + "-" + std::to_string(++written_);
    bool ok = !error;
    if (ok) {
        File file(std::fopen(temporary.c_str(), "wb"));
        if (!file) {
            error.assign(errno, std::generic_category());
        }
        ok = file && write(file.get());
        // Closed by hand because buffered bytes may fail to reach the disk only now. The earlier
        // result comes last in the condition, so the file is closed even after a failed write.
        ok = file && std::fclose(file.release()) == 0 && ok;
    }
    if (ok) {
        // The temporary file lies in the same folder, so the rename replaces the entry in one step
        // and a reader sees the old file or the new one.
        fs::rename(temporary, path, error);
        ok = !error;
    }
    if (!ok) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return ok;
}

std::string PictureCache::ReadNote(const std::string& name) const {
    if (folder_.empty() || name.empty() || name.find('/') != std::string::npos) {
        return {};
    }
    File file(std::fopen((folder_ / name).c_str(), "rb"));
    if (!file) {
        return {};
    }
    std::string text;
    char buffer[4096];
    std::size_t read = 0;
    // Stops at kMaxNoteBytes, that is after 256 full buffers of 4096 bytes; the rest of a longer
    // note is left out. A note still queued for writing is not seen.
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0 &&
           text.size() < kMaxNoteBytes) {
        text.append(buffer, read);
    }
    return text;
}

void PictureCache::Flush() {
    std::unique_lock lock(mutex_);
    // The queue is empty while its last job still runs, hence busy_. A job must not call this, as
    // it would wait for itself.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void PictureCache::Post(std::function<void()> job) {
    if (!worker_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PictureCache::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Tested instead of stopping_, so that jobs queued before the destructor ran are still
        // done.
        if (jobs_.empty()) {
            return;  // stopping, with every write done
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Released while the job runs, so that other threads can post without waiting for the
        // disk.
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) {
            idle_.notify_all();
        }
    }
}

void PictureCache::Write(const fs::path& path, std::uint64_t key, std::uint64_t sourceBytes,
                         int askedWidth, int askedHeight, const Pixels& pixels) {
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = static_cast<std::uint32_t>(pixels.width);
    header.height = static_cast<std::uint32_t>(pixels.height);
    header.askedWidth = static_cast<std::uint32_t>(askedWidth);
    header.askedHeight = static_cast<std::uint32_t>(askedHeight);
    header.key = key;
    header.sourceBytes = sourceBytes;
    header.pixelHash = Hash(pixels.rgba.data(), pixels.rgba.size(), key);
    // Comes last, as it covers every field set above.
    header.headerHash = HeaderHash(header);

    std::error_code error;
    const bool ok = WriteWhole(path, error, [&](std::FILE* file) {
        return std::fwrite(&header, sizeof header, 1, file) == 1 &&
               std::fwrite(pixels.rgba.data(), 1, pixels.rgba.size(), file) == pixels.rgba.size();
    });
    if (!ok && !writeFailed_) {
        writeFailed_ = true;
        Log::Warning("PictureCache: cannot write to " + folder_.string() +
                     (error ? ": " + error.message() : std::string()) +
                     "; pictures are rasterised again on the next start");
    }
}

// Runs once per cache. Above the limit it removes the oldest entries until three quarters of it
// are left: with 64 MiB, a folder of 70 MiB shrinks to 48 MiB or less.
void PictureCache::Trim() {
    struct Entry {
        fs::path path;
        fs::file_time_type time;
        std::uintmax_t bytes;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    // A folder that does not exist yet sets error, and the loop is not entered.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        const fs::path path = it->path();
        const std::string name = path.filename().string();
        const auto time = it->last_write_time(ignored);
        // Left by a game that stopped while writing.
        if (name.find(kTemporary) != std::string::npos) {
            // A younger one may belong to another game that is still writing it.
            if (now - time > std::chrono::minutes(10)) {
                fs::remove(path, ignored);
            }
            continue;
        }
        // Notes named with another extension are neither counted nor removed.
        if (!path.has_extension() || path.extension() != kSuffix) {
            continue;
        }
        const std::uintmax_t bytes = it->file_size(ignored);
        entries.push_back({path, time, bytes});
        total += bytes;
    }
    if (total <= maxBytes_) {
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& entry : entries) {
        if (total <= maxBytes_ / 4 * 3) {
            break;
        }
        std::error_code ignored;
        // A file that could not be removed, or was already gone, leaves the total as it is, and
        // the next oldest is tried.
        if (fs::remove(entry.path, ignored)) {
            total -= entry.bytes;
        }
    }
}

}  // namespace engine
