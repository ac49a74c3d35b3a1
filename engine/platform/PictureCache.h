#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// Pictures rasterised from SVG, kept on disk so that a later start draws them without
// rasterising again. An entry is found by the picture's bytes, the size it is drawn at and the
// rasteriser that made it, so a changed SVG (or a new SDL_image) simply misses. Each file holds
// a check of its pixels: a damaged, cut short or foreign file is a miss with a log line, and is
// removed, never drawn. Files are written off the main thread, to a temporary name and then
// renamed, so a crash or a second game running leaves no half-written entry. When a cache opens on
// a folder holding more than its limit, the least recently used files go.
class PictureCache {
public:
    static constexpr std::uintmax_t kMaxBytes = 64u << 20;
    static constexpr int kMaxSide = 8192;
    static constexpr std::size_t kMaxNoteBytes = 1u << 20;

    // Four bytes a pixel (R, G, B, A in memory order), rows without padding.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    // `folder` is made when first written to. `rasteriser` names what makes the pixels; entries
    // of another rasteriser are not used.
    PictureCache(std::filesystem::path folder, std::string rasteriser,
                 std::uintmax_t maxBytes = kMaxBytes);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // $XDG_CACHE_HOME/tirvandel/pictures, else ~/.cache/tirvandel/pictures; empty when neither
    // is known.
    static std::filesystem::path DefaultFolder();

    const std::filesystem::path& folder() const { return folder_; }
    const std::string& rasteriser() const { return rasteriser_; }
    // Entries are found (and stored) by this rasteriser from now on; true when it is another
    // than before. Like Find and Store, from the thread that uses the cache.
    bool SetRasteriser(std::string rasteriser);
    std::optional<Pixels> Find(std::string_view source, int width, int height);
    // Starts reading these entries (file names, as EntryPath gives them) into memory on a
    // thread of its own, so that a Find soon after (the first frame's, while the window is
    // still being made) does not read the disk. A Find of one still being read waits for it.
    // Once per cache.
    void Preload(std::vector<std::string> entryNames);
    // Waits until every entry asked for has been read.
    void FinishPreload();
    // Queues the write; a later Find in this run may still miss until it is done. The pixels may
    // be of another size than asked (a rasteriser that keeps the picture's shape); a Find of the
    // size asked gives them back as they are.
    void Store(std::string_view source, int width, int height, Pixels pixels);
    // Waits until every queued write and removal is done.
    void Flush();
    // A small text kept beside the pictures (what a screen drew, say), by a plain file name:
    // written off the main thread like the pictures, read at once. Empty when absent.
    void WriteNote(const std::string& name, std::string text);
    std::string ReadNote(const std::string& name) const;
    // The file an entry of `source` at this size lives in.
    std::filesystem::path EntryPath(std::string_view source, int width, int height) const;

private:
    struct Loaded {
        std::optional<Pixels> pixels;
        std::uint64_t key = 0;
        std::uint64_t sourceBytes = 0;
        const char* damage = nullptr;
        bool otherFormat = false;  // written by another version of the game: replaced quietly
    };
    // An entry's file, checked against its own header and pixel check (not against a source).
    static Loaded Read(const std::filesystem::path& path, int width, int height);
    Loaded TakePreloaded(const std::string& name);
    std::uint64_t Key(std::string_view source) const;
    void Post(std::function<void()> job);
    void Work();
    // Writes a file whole or not at all (a temporary file renamed into place).
    bool WriteWhole(const std::filesystem::path& path, std::error_code& error,
                    const std::function<bool(std::FILE*)>& write);
    void Write(const std::filesystem::path& path, std::uint64_t key, std::uint64_t sourceBytes,
               int askedWidth, int askedHeight, const Pixels& pixels);
    void Trim();

    std::filesystem::path folder_;
    std::string rasteriser_;
    std::uintmax_t maxBytes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    bool writeFailed_ = false;  // logged once
    std::uint64_t written_ = 0;
    std::thread worker_;
    std::mutex preloadMutex_;
    std::condition_variable preloadDone_;
    std::set<std::string> preloading_;         // guarded by preloadMutex_
    std::map<std::string, Loaded> preloaded_;  // guarded by preloadMutex_
    std::atomic<bool> closing_ = false;        // the preloader gives up
    std::thread preloader_;
};

}  // namespace engine
