#include <gtest/gtest.h>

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
    std::filesystem::create_symlink(folder.path() / "outside.txt", folder.path() / "web/link.txt");
    const server::StaticFiles files(folder.path() / "web");

    const auto index = files.Serve("/");
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->body, "<p>home</p>");
    EXPECT_EQ(index->contentType, "text/html; charset=utf-8");
    EXPECT_EQ(files.Serve("/game.wasm")->contentType, "application/wasm");
    EXPECT_EQ(files.Serve("/data/words.txt")->body, "words");

    for (const char* refused :
         {"/../outside.txt", "/data/../../outside.txt", "/./index.html", "/.secret", "/link.txt",
          "//etc/passwd", "/data//words.txt", "/data", "/missing.html", "index.html",
          "/data/words.txt\\..", "/a b.txt", ""}) {
        EXPECT_FALSE(files.Resolve(refused).has_value()) << refused;
    }
    EXPECT_FALSE(server::StaticFiles(folder.path() / "missing").Resolve("/").has_value());
}

}  // namespace
