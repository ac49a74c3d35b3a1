/*
 * Tests server::StaticFiles against real files in a temporary folder. The first test checks which
 * request paths are served, with what body and content type, and which are refused. The second
 * follows the version tag of one file through rewrites, then checks how a header listing tags is
 * matched against a tag. Both keep the served root in a `web` subfolder, so that the first can
 * place a file beside it that must stay out of reach.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "TempFolder.h"
#include "server/StaticFiles.h"

namespace {

TEST(StaticFiles, ServesFilesUnderTheRootAndNothingElse) {
    servertest::TempFolder folder;
    folder.Write("web/index.html", "<p>home</p>");
    folder.Write("web/game.wasm", "wasm");
    folder.Write("web/data/words.txt", "words");
    folder.Write("web/.secret", "hidden");
    folder.Write("outside.txt", "outside");
    // The link's own path lies under the root but its target does not, so a check on the request
    // text alone would let it through.
    std::filesystem::create_symlink(folder.path() / "outside.txt", folder.path() / "web/link.txt");
    const server::StaticFiles files(folder.path() / "web");

    const auto index = files.Serve("/");
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->body, "<p>home</p>");
    EXPECT_EQ(index->contentType, "text/html; charset=utf-8");
    EXPECT_EQ(files.Serve("/game.wasm")->contentType, "application/wasm");
    EXPECT_EQ(files.Serve("/data/words.txt")->body, "words");

    // Covers parent and dot segments, a hidden file, the symlink, empty segments, a directory, a
    // missing file, a path without its leading slash, a backslash, a space and the empty path.
    for (const char* refused :
         {"/../outside.txt", "/data/../../outside.txt", "/./index.html", "/.secret", "/link.txt",
          "//etc/passwd", "/data//words.txt", "/data", "/missing.html", "index.html",
          "/data/words.txt\\..", "/a b.txt", ""}) {
        EXPECT_FALSE(files.Resolve(refused).has_value()) << refused;
    }
    // A root that does not exist gives no file, even for "/".
    EXPECT_FALSE(server::StaticFiles(folder.path() / "missing").Resolve("/").has_value());
}

TEST(StaticFiles, TagsEachVersionOfAFile) {
    servertest::TempFolder folder;
    const auto path = folder.Write("web/game.js", "one");
    folder.Write("web/index.html", "<p>home</p>");
    const server::StaticFiles files(folder.path() / "web");
    const std::string first = files.Version("/game.js");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), '"');
    EXPECT_EQ(files.Version("/game.js"), first) << "the same file, the same tag";
    EXPECT_EQ(files.Version("/"), files.Version("/index.html"));
    EXPECT_EQ(files.Version("/../outside.txt"), "");
    EXPECT_EQ(files.Version("/missing.js"), "");
    folder.Write("web/game.js", "two");  // same size: the time tells them apart
    // Two writes in quick succession can get the same timestamp, so the time is moved on by a
    // second explicitly.
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(1));
    const std::string second = files.Version("/game.js");
    EXPECT_NE(second, first);
    // The size goes from three bytes to five here, so the time needs no shift.
    folder.Write("web/game.js", "three");
    EXPECT_NE(files.Version("/game.js"), second);

    struct Case {
        const char* header;
        bool matches;
    };
    const std::string tag = "\"12-34\"";
    // Weak tags, lists with blanks and "*" match; a tag cut short, one without quotes and an empty
    // list do not.
    for (const Case c :
         {Case{"\"12-34\"", true}, Case{"W/\"12-34\"", true}, Case{"\"1-2\", \"12-34\"", true},
          Case{" \"12-34\" ,\"9\"", true}, Case{"*", true}, Case{"\"12-3\"", false},
          Case{"12-34", false}, Case{"", false}, Case{",", false}}) {
        EXPECT_EQ(server::StaticFiles::Matches(c.header, tag), c.matches) << c.header;
    }
    // Version returns "" for a file it cannot serve, so an empty tag must not match even an empty
    // quoted one.
    EXPECT_FALSE(server::StaticFiles::Matches("\"\"", "")) << "no tag matches nothing";
}

}  // namespace
