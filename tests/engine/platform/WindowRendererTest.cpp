#include "engine/platform/WindowRenderer.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clipboard.h"
#include "engine/core/ClipboardBackend.h"
#include "engine/core/Log.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/KeepLibrariesLoaded.h"

namespace engine {
namespace {

// A clipboard that keeps what reached it in a list the test holds.
class ListClipboard : public ClipboardBackend {
public:
    explicit ListClipboard(std::vector<std::string>* copied) : copied_(copied) {}
    bool SetText(const std::string& utf8) override {
        copied_->push_back(utf8);
        return true;
    }
    std::optional<std::string> Text() override {
        return copied_->empty() ? std::nullopt : std::optional<std::string>(copied_->back());
    }

private:
    std::vector<std::string>* copied_;
};

class WindowRendererTest : public ::testing::Test {
protected:
    // Whether a machine has an accelerated renderer is not this test's business.
    testing_support::ExpectLog software_{LogLevel::Warning, "test: no GL, drawing in software",
                                         testing_support::Times::AnyNumber};

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, 90, 160, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        Clipboard::Reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* window_ = nullptr;  // the WindowRenderer's once opened with it
};

TEST_F(WindowRendererTest, CloseUndoesWhatOpenMadeAndInstalled) {
    std::vector<std::string> copied;
    WindowRenderer screen("test");
    WindowRenderer::Parts parts;
    parts.clipboard = std::make_unique<ListClipboard>(&copied);
    ASSERT_TRUE(screen.Open(window_, "no GL", std::move(parts)));
    EXPECT_EQ(screen.window(), window_);
    EXPECT_NE(screen.renderer(), nullptr);
    ASSERT_NE(screen.ui(), nullptr);
    EXPECT_TRUE(Clipboard::SetText("copied while open"));
    EXPECT_EQ(copied, std::vector<std::string>{"copied while open"});

    screen.Close();
    EXPECT_EQ(screen.window(), nullptr);
    EXPECT_EQ(screen.renderer(), nullptr);
    EXPECT_EQ(screen.ui(), nullptr);
    Clipboard::SetText("copied after");
    EXPECT_EQ(copied.size(), 1u) << "the clipboard went with the screen";
    screen.Close();  // twice is harmless, and so is the destructor after it
}

TEST_F(WindowRendererTest, AScreenWithoutAClipboardLeavesTheOneInstalledAlone) {
    std::vector<std::string> copied;
    Clipboard::SetBackend(std::make_unique<ListClipboard>(&copied));
    {
        WindowRenderer screen("test");
        ASSERT_TRUE(screen.Open(window_, "no GL", {}));
    }
    EXPECT_TRUE(Clipboard::SetText("still there"));
    EXPECT_EQ(copied, std::vector<std::string>{"still there"});
}

TEST_F(WindowRendererTest, WithoutARendererOpenFailsWithALogLine) {
    SDL_DestroyWindow(window_);
    testing_support::ExpectLog none(LogLevel::Error, "test: no renderer");
    WindowRenderer screen("test");
    EXPECT_FALSE(screen.Open(nullptr, "no GL", {}));
    EXPECT_EQ(screen.ui(), nullptr);
}

TEST(WindowRendererGl, TheGlIsMadeWithoutADepthBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string oldDriver = driver ? driver : "";
    // A real GL without a display: SDL's offscreen driver over Mesa's EGL.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Made as the platforms make theirs: the renderer turns it into a GL window.
    SDL_Window* window = SDL_CreateWindow("gl", 0, 0, 90, 160, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        WindowRenderer screen("test");
        ASSERT_TRUE(screen.Open(window, "no GL", {}));
        SDL_RendererInfo info{};
        ASSERT_EQ(SDL_GetRendererInfo(screen.renderer(), &info), 0) << SDL_GetError();
        ASSERT_STREQ(info.name, "opengl");
        // Asked of the GL itself: SDL asks the framebuffer for its depth attachment, which is an
        // error when there is none.
        using GetIntegerv = void (*)(GLenum, GLint*);
        const auto getIntegerv =
            reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
        ASSERT_NE(getIntegerv, nullptr) << SDL_GetError();
        GLint depthBits = -1;
        getIntegerv(GL_DEPTH_BITS, &depthBits);
        EXPECT_EQ(depthBits, 0);
        testing_support::KeepLibrariesLoaded();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ::setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1);
}

}  // namespace
}  // namespace engine
