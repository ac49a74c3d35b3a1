/*
 * Checks a cache that keeps rasterised SVGs on disk between starts, found by the SVG's text, the
 * size asked for and the rasteriser's name. Store hands pixels over to be written, and Flush or
 * the cache's destruction sees them written; Find reads an entry back and treats whatever does not
 * check out as a miss. Most tests store with one cache, alter the files behind its back and look
 * again with another, as a later start of the game would. Warnings are counted throughout, because
 * a plain miss must stay silent while damage is reported once.
 */
#include "engine/platform/PictureCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/ExpectLog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRasteriser = "rasteriser 1";
const std::string kSvg = "<svg width='3' height='2'><rect width='1' height='1'/></svg>";

PictureCache::Pixels Pattern(int width, int height, std::uint8_t seed) {
    PictureCache::Pixels pixels{width, height, {}};
    for (int i = 0; i < width * height * 4; ++i) {
        // The cast wraps at 256, so any size works. The seed is the first byte: patterns of one
        // size with seeds 1 and 9 differ from the start, which shows whose pixels came back.
        pixels.rgba.push_back(static_cast<std::uint8_t>(seed + i * 7));
    }
    return pixels;
}

bool Same(const PictureCache::Pixels& a, const PictureCache::Pixels& b) {
    // The sides are compared as well as the bytes, since 3 x 2 and 2 x 3 pixels fill buffers of
    // equal length.
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which is why callers check for content
    // before altering it.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<char>& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before a cache looks at it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Throws away what earlier tests logged, which would otherwise be counted by Warnings.
        Log::TakeCaptured();
        // The process id and the test's name keep tests running side by side out of each other's
        // folders. The folder is cleared but not created: making it is left to the cache.
        dir_ = fs::temp_directory_path() /
               ("tirvandel-pictures-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed cleanup cannot fail the
        // test.
        fs::remove_all(dir_, ignored);
    }

    // One start of the game: a cache that has written what it was given before it goes.
    void Stored(const std::string& source, const PictureCache::Pixels& pixels) {
        PictureCache cache(dir_, kRasteriser);
        cache.Store(source, pixels.width, pixels.height, pixels);
    }
    static int Warnings(const std::string& about) {
        int count = 0;
        // Taking the log empties it: each call counts the lines since the last one, and lines
        // about something else are used up too. Ask once for each stretch of a test.
        for (const LogEntry& entry : Log::TakeCaptured()) {
            count +=
                entry.level == LogLevel::Warning && entry.text.find(about) != std::string::npos;
        }
        return count;
    }

    fs::path dir_;
};

TEST_F(PictureCacheTest, ALaterStartFindsThePictureByItsBytesSizeAndRasteriser) {
    const PictureCache::Pixels pixels = Pattern(3, 2, 1);
    {
        PictureCache cache(dir_, kRasteriser);
        EXPECT_FALSE(cache.Find(kSvg, 3, 2)) << "nothing stored yet";
        cache.Store(kSvg, 3, 2, pixels);
        // The write may still be under way when Store returns, so a Find meant to read the file
        // needs this first.
        cache.Flush();
        const auto found = cache.Find(kSvg, 3, 2);
        ASSERT_TRUE(found) << "written by now";
        EXPECT_TRUE(Same(*found, pixels));
    }
    // A new cache on the same folder has nothing in memory, so what it finds must come from disk.
    PictureCache next(dir_, kRasteriser);
    const auto found = next.Find(kSvg, 3, 2);
    ASSERT_TRUE(found);
    EXPECT_TRUE(Same(*found, pixels));
    EXPECT_FALSE(next.Find(kSvg, 6, 4)) << "another size";
    EXPECT_FALSE(next.Find(kSvg + " ", 3, 2)) << "the SVG changed since";
    EXPECT_FALSE(PictureCache(dir_, "rasteriser 2").Find(kSvg, 3, 2)) << "another rasteriser";
    EXPECT_FALSE(next.SetRasteriser(kRasteriser)) << "the same";
    // The result tells whether the name changed. Entries of the former rasteriser stay on disk, so
    // going back to it below finds the picture again without another Store.
    EXPECT_TRUE(next.SetRasteriser("rasteriser 2"));
    EXPECT_FALSE(next.Find(kSvg, 3, 2)) << "found by the rasteriser set since";
    EXPECT_TRUE(next.SetRasteriser(kRasteriser));
    EXPECT_TRUE(next.Find(kSvg, 3, 2));
    EXPECT_EQ(Warnings("PictureCache"), 0) << "a miss is no fault";

    // A changed SVG gets its own entry; the old picture is not drawn for it.
    const PictureCache::Pixels changed = Pattern(3, 2, 9);
    Stored(kSvg + " ", changed);
    EXPECT_TRUE(Same(*PictureCache(dir_, kRasteriser).Find(kSvg + " ", 3, 2), changed));
    EXPECT_TRUE(Same(*PictureCache(dir_, kRasteriser).Find(kSvg, 3, 2), pixels));
}

TEST_F(PictureCacheTest, ADamagedEntryIsAMissWithALogLineAndIsReplacedByTheNextStore) {
    struct Case {
        const char* name;
        std::function<void(std::vector<char>&)> damage;
    };
    // The first four change the file's length and the other four keep it, so a check of the length
    // alone would let half of them through.
    const std::vector<Case> cases = {
        {"empty", [](std::vector<char>& bytes) { bytes.clear(); }},
        {"cut in the header", [](std::vector<char>& bytes) { bytes.resize(10); }},
        {"cut in the pixels", [](std::vector<char>& bytes) { bytes.pop_back(); }},
        {"a byte too many", [](std::vector<char>& bytes) { bytes.push_back(0); }},
        {"a pixel changed", [](std::vector<char>& bytes) { bytes[bytes.size() - 5] ^= 0x10; }},
        {"another file's magic", [](std::vector<char>& bytes) { bytes[0] = 'X'; }},
        {"a header field changed", [](std::vector<char>& bytes) { bytes[8] ^= 1; }},
        {"garbage", [](std::vector<char>& bytes) { std::fill(bytes.begin(), bytes.end(), 'g'); }},
    };
    const testing_support::ExpectLog damaged(engine::LogLevel::Warning, "is damaged");
    const PictureCache::Pixels pixels = Pattern(3, 2, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        Stored(kSvg, pixels);
        // The path follows from the folder, the SVG, the size and the rasteriser, so a passing
        // cache names the same file as the one that stored it.
        const fs::path entry = PictureCache(dir_, kRasteriser).EntryPath(kSvg, 3, 2);
        std::vector<char> bytes = ReadBytes(entry);
        ASSERT_FALSE(bytes.empty());
        c.damage(bytes);
        WriteBytes(entry, bytes);

        PictureCache cache(dir_, kRasteriser);
        EXPECT_FALSE(cache.Find(kSvg, 3, 2));
        // Counted before the new Store, and exactly one: the line names the entry's file, so the
        // damaged one can be told from the log.
        EXPECT_EQ(Warnings(entry.filename().string()), 1);
        EXPECT_FALSE(fs::exists(entry)) << "removed";
        cache.Store(kSvg, 3, 2, pixels);
        cache.Flush();
        const auto found = cache.Find(kSvg, 3, 2);
        ASSERT_TRUE(found) << "stored again";
        EXPECT_TRUE(Same(*found, pixels));
    }
}

TEST_F(PictureCacheTest, PreloadedEntriesAreFoundInMemoryAndDamagedOnesStillOnDisk) {
    const testing_support::ExpectLog damaged(engine::LogLevel::Warning, "is damaged");
    const std::string other = kSvg + "<!-- another -->";
    const PictureCache::Pixels pixels = Pattern(3, 2, 5);
    Stored(kSvg, pixels);
    Stored(other, Pattern(3, 2, 6));
    PictureCache cache(dir_, kRasteriser);
    const fs::path entry = cache.EntryPath(kSvg, 3, 2);
    const fs::path bad = cache.EntryPath(other, 3, 2);
    std::vector<char> bytes = ReadBytes(bad);
    bytes.back() ^= 1;
    WriteBytes(bad, bytes);
    // A sound entry, a damaged one, a name leading out of the folder and one that is no entry: the
    // unusable names must not keep the sound one from being read.
    cache.Preload({entry.filename().string(), bad.filename().string(), "../elsewhere-1x1.px",
                   "not an entry"});
    cache.Preload({});                    // once per cache: ignored
    ASSERT_TRUE(cache.Find(kSvg, 3, 2));  // waits for its reading if need be
    fs::remove(entry);
    // What was read ahead is handed out once; the next Find goes to the disk, where it is gone.
    EXPECT_FALSE(cache.Find(kSvg, 3, 2));
    EXPECT_FALSE(cache.Find(other, 3, 2)) << "read ahead, refused, then found damaged on disk";
    // The damaged file was read twice, ahead and then by Find, yet is reported once: reading ahead
    // refuses it without a line.
    EXPECT_EQ(Warnings(bad.filename().string()), 1);

    Stored(kSvg, pixels);
    PictureCache fresh(dir_, kRasteriser);
    fresh.Preload({entry.filename().string()});
    // Waits until the reading ahead is over. Without it the file could be removed before it was
    // read, and the Find below would miss.
    fresh.FinishPreload();
    fs::remove(entry);
    const auto found = fresh.Find(kSvg, 3, 2);
    ASSERT_TRUE(found) << "read before the file went";
    EXPECT_TRUE(Same(*found, pixels));
}

// An update of the game may change the entries' format: the old ones are not damage.
TEST_F(PictureCacheTest, AnEntryOfAnotherFormatIsAQuietMissAndIsReplaced) {
    Stored(kSvg, Pattern(3, 2, 1));
    PictureCache cache(dir_, kRasteriser);
    const fs::path path = cache.EntryPath(kSvg, 3, 2);
    std::vector<char> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 8u);
    // Byte 7 tells the format, and lowering it by one makes the file an older one. The rest stays
    // as it was, so a cache that checked the content first would call it damage.
    bytes[7] = static_cast<char>(bytes[7] - 1);  // the format before this one
    WriteBytes(path, bytes);
    EXPECT_FALSE(cache.Find(kSvg, 3, 2));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Warnings("PictureCache"), 0);

    // Short as an entry of that format may be, it is still only another format.
    WriteBytes(path, {bytes.begin(), bytes.begin() + 20});
    // The 20 bytes still include the lowered byte 7. The format therefore has to be judged before
    // the length, or this entry would be logged as cut short.
    EXPECT_FALSE(cache.Find(kSvg, 3, 2));
    EXPECT_EQ(Warnings("PictureCache"), 0);
    cache.Store(kSvg, 3, 2, Pattern(3, 2, 1));
    cache.Flush();
    EXPECT_TRUE(cache.Find(kSvg, 3, 2));
}

TEST_F(PictureCacheTest, AnEntryRenamedToAnotherPictureIsNotDrawnForIt) {
    const testing_support::ExpectLog damaged(engine::LogLevel::Warning, "made for another picture");
    Stored(kSvg, Pattern(3, 2, 1));
    PictureCache cache(dir_, kRasteriser);
    const std::string other = "<svg width='3' height='2'/>";
    // The file is whole and its name is right for the other SVG; what gives it away is what the
    // entry itself records about the picture it was made for.
    fs::rename(cache.EntryPath(kSvg, 3, 2), cache.EntryPath(other, 3, 2));
    EXPECT_FALSE(cache.Find(other, 3, 2));
    EXPECT_EQ(Warnings("made for another picture"), 1);
}

TEST_F(PictureCacheTest, AFolderThatCannotBeWrittenLeavesPicturesUncachedWithOneLogLine) {
    const testing_support::ExpectLog unwritable(engine::LogLevel::Warning, "cannot write");
    fs::create_directories(dir_.parent_path());
    std::ofstream(dir_) << "a file where the folder should be";
    {
        // The parent of this folder is a plain file, so creating it fails for any user, which
        // permissions alone would not ensure.
        PictureCache cache(dir_ / "pictures", kRasteriser);
        cache.Store(kSvg, 3, 2, Pattern(3, 2, 1));
        // A second failing Store, to show that the warning comes once for the cache and not once
        // for each picture.
        cache.Store(kSvg + " ", 3, 2, Pattern(3, 2, 2));
        cache.Flush();
        EXPECT_FALSE(cache.Find(kSvg, 3, 2));
    }
    EXPECT_EQ(Warnings("cannot write"), 1);
    // The file has to go first, so that the later check that dir_ does not exist proves the cache
    // without a folder created nothing.
    fs::remove(dir_);

    PictureCache none({}, kRasteriser);  // no folder known: nothing kept, nothing said
    none.Store(kSvg, 3, 2, Pattern(3, 2, 1));
    none.Flush();
    EXPECT_FALSE(none.Find(kSvg, 3, 2));
    EXPECT_FALSE(fs::exists(dir_));
    EXPECT_EQ(Warnings("PictureCache"), 0);
}

TEST_F(PictureCacheTest, PixelsThatDoNotFillTheirSizeAreNotStored) {
    const testing_support::ExpectLog wrongSize(engine::LogLevel::Warning, "not stored");
    PictureCache cache(dir_, kRasteriser);
    PictureCache::Pixels shortRow = Pattern(3, 2, 1);
    // 3 x 2 pixels need 24 bytes and 23 are left.
    shortRow.rgba.pop_back();
    PictureCache::Pixels tooWide = Pattern(1, 1, 1);
    // One past the longest side allowed. Each of the two is refused with its own warning, so the
    // count at the end is 2.
    tooWide.width = PictureCache::kMaxSide + 1;
    cache.Store(kSvg, 3, 2, shortRow);
    cache.Store(kSvg, 4, 2, tooWide);
    cache.Flush();
    EXPECT_FALSE(cache.Find(kSvg, 3, 2));
    EXPECT_FALSE(cache.Find(kSvg, 4, 2));
    EXPECT_EQ(Warnings("not stored"), 2);
}

// A rasteriser that keeps an SVG's shape gives fewer pixels than asked on one side; the picture
// is found again by the size asked, not made anew on every start.
TEST_F(PictureCacheTest, APictureOfAnotherShapeThanAskedIsFoundBySizeAsked) {
    const testing_support::ExpectLog damaged(engine::LogLevel::Warning, "made for another picture");
    const PictureCache::Pixels kept = Pattern(3, 1, 4);
    {
        PictureCache cache(dir_, kRasteriser);
        // Asked for 4 x 1, given 3 x 1: the entry goes under the size asked, while the pixels keep
        // their own.
        cache.Store(kSvg, 4, 1, kept);
    }
    PictureCache next(dir_, kRasteriser);
    const auto found = next.Find(kSvg, 4, 1);
    ASSERT_TRUE(found);
    EXPECT_TRUE(Same(*found, kept));
    EXPECT_FALSE(next.Find(kSvg, 3, 1)) << "the size of its pixels was never asked for";
    EXPECT_EQ(Warnings("PictureCache"), 0);

    // Renamed to another size asked, it is not drawn for that size.
    fs::rename(next.EntryPath(kSvg, 4, 1), next.EntryPath(kSvg, 5, 1));
    // The entry records the size asked too, so 4 x 1 under the name of 5 x 1 is refused although
    // the SVG and the rasteriser are right.
    EXPECT_FALSE(next.Find(kSvg, 5, 1));
    EXPECT_EQ(Warnings("made for another picture"), 1);
}

TEST_F(PictureCacheTest, AFullFolderLosesItsOldestEntriesAndLeftoverTemporaryFiles) {
    fs::create_directories(dir_);
    // Entries of 16 KiB each, oldest first, well past the limit.
    constexpr std::uintmax_t kLimit = 1 << 20;
    const int side = 64;
    // 1048576 / (64 * 64 * 4) = 64 entries would fill the limit with their pixels alone, and eight
    // more make 72, so some have to go.
    const int count = static_cast<int>(kLimit / (side * side * 4)) + 8;
    const auto now = fs::file_time_type::clock::now();
    std::vector<fs::path> entries;
    {
        PictureCache cache(dir_, kRasteriser);
        for (int i = 0; i < count; ++i) {
            cache.Store("picture " + std::to_string(i), side, side, Pattern(side, side, i));
        }
        cache.Flush();
        for (int i = 0; i < count; ++i) {
            entries.push_back(cache.EntryPath("picture " + std::to_string(i), side, side));
            // Dated after the Flush, as a later write would reset the time. Entry 0 becomes 72
            // hours old and the last one an hour, which fixes the order in which they go.
            fs::last_write_time(entries.back(), now - std::chrono::hours(count - i));
        }
    }
    const fs::path leftover = dir_ / "0123-1x1.px.tmp-1-1";
    const fs::path writing = dir_ / "4567-1x1.px.tmp-2-1";  // perhaps another game, writing now
    std::ofstream(leftover) << "half";
    std::ofstream(writing) << "half";
    // Just one of the two temporary files is made old: age is what tells an abandoned write from
    // one still going on.
    fs::last_write_time(leftover, now - std::chrono::hours(1));

    PictureCache(dir_, kRasteriser, kLimit).Flush();
    std::uintmax_t total = 0;
    for (const auto& file : fs::directory_iterator(dir_)) {
        // Sums up whatever is in the folder, the surviving temporary file included.
        total += file.file_size();
    }
    EXPECT_LE(total, kLimit);
    EXPECT_FALSE(fs::exists(entries.front())) << "the oldest goes";
    EXPECT_TRUE(fs::exists(entries.back())) << "the newest stays";
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(writing));
}

}  // namespace
}  // namespace engine
