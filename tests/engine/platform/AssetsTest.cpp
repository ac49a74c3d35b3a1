/*
 * Checks that Assets finds the source tree's assets folder by itself, and that TIRVANDEL_ASSETS
 * overrides it while set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Assets.h"

namespace engine {
namespace {

TEST(PlatformAssets, FindsTheFoldersFontsWithoutBeingTold) {
    ::unsetenv("TIRVANDEL_ASSETS");
    EXPECT_TRUE(std::filesystem::is_regular_file(Assets::Path("fonts/Vazirmatn-Regular.ttf")))
        << Assets::Directory();
    // Compares the folders themselves, so a different spelling of the same path still passes.
    EXPECT_TRUE(std::filesystem::equivalent(Assets::Directory(),
                                            std::string(TIRVANDEL_SOURCE_DIR) + "/assets"));
}

TEST(PlatformAssets, TheEnvironmentNamesAnotherFolder) {
    ::setenv("TIRVANDEL_ASSETS", "/somewhere/else/", 1);
    // The trailing slash is dropped, so Path() joins with exactly one.
    EXPECT_EQ(Assets::Directory(), "/somewhere/else");
    EXPECT_EQ(Assets::Path("sounds/a.wav"), "/somewhere/else/sounds/a.wav");
    ::unsetenv("TIRVANDEL_ASSETS");
    // The override must not outlive the variable.
    EXPECT_NE(Assets::Directory(), "/somewhere/else");
}

}  // namespace
}  // namespace engine
