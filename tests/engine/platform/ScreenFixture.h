#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/ImageLibrary.h"
#include "engine/platform/Screenshot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::testing {

struct Rgba {
    int r, g, b, a;
};

// A drawn picture read back from its PNG.
class Picture {
public:
    explicit Picture(SDL_Surface* surface) : surface_(surface) {}
    ~Picture() {
        if (surface_) {
            SDL_FreeSurface(surface_);
        }
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Pixel at (x, y) in screen pixels with y up, as the engine counts them.
    Rgba At(int x, int yUp) const {
        const int y = surface_->h - 1 - yUp;
        const auto* p =
            static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* surface_;
};

inline bool Near(Rgba a, Rgba b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, Rgba c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// SDL's software renderer on a surface (the screen's size unless told): what a renderer sends,
// read back.
struct SoftwareScreen {
    explicit SoftwareScreen(int width = 1080, int height = 1920)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    ~SoftwareScreen() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_FreeSurface(surface);
    }
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// A clean world on a 1080 x 1920 screen, so canvas and screen pixels are the same.
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::TakeCaptured();
        Application::SetScreen(1080, 1920, 400);
        dir_ = std::filesystem::temp_directory_path() /
               ("tirvandel-platform-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        ::unsetenv("TIRVANDEL_ASSETS");
        Engine::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // An object placed by its centre, in canvas pixels from the canvas centre.
    // Pictures of 10 x 10 units, white: all of it, or its left half.
    static constexpr const char* kWhiteSquare =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
        "<rect x='0' y='0' width='10' height='10' fill='#ffffff'/></svg>";
    static constexpr const char* kWhiteHalf =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
        "<rect x='0' y='0' width='5' height='10' fill='#ffffff'/></svg>";

    // This test's folder as the game's assets, with the game's fonts and an empty pictures/ for
    // WritePicture; undone by TearDown.
    void UseOwnAssets() {
        std::filesystem::create_directories(dir_ / "pictures");
        std::filesystem::create_directory_symlink(
            std::string(TIRVANDEL_SOURCE_DIR) + "/assets/fonts", dir_ / "fonts");
        ::setenv("TIRVANDEL_ASSETS", dir_.c_str(), 1);
    }
    void WritePicture(const std::string& name, const std::string& svg) const {
        std::ofstream(dir_ / "pictures" / name) << svg;
    }

    GameObject* Box(Vec2 centre, Vec2 size, Color color, GameObject* parent = nullptr) {
        GameObject* object = World::Current().CreateObject("box", parent);
        object->transform().Place({0.5f, 0.5f}, centre, size);
        object->AddComponent<Image>()->SetColor(color);
        return object;
    }

    std::unique_ptr<Picture> Shoot() {
        const std::string path = (dir_ / ("shot" + std::to_string(shots_++) + ".png")).string();
        if (!Screenshot::Capture(path)) {
            ADD_FAILURE() << "no screenshot";
            return std::make_unique<Picture>(nullptr);
        }
        const ImageLibrary* image = ImageLibrary::Get();
        SDL_Surface* loaded =
            image ? image->Load_RW(SDL_RWFromFile(path.c_str(), "rb"), 1) : nullptr;
        SDL_Surface* rgba =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (loaded) {
            SDL_FreeSurface(loaded);
        }
        EXPECT_NE(rgba, nullptr) << IMG_GetError();
        return std::make_unique<Picture>(rgba);
    }

    // Canvas point (centre origin, y up) to screen pixel, for a 1080 x 1920 screen.
    static int X(float canvasX) { return static_cast<int>(540 + canvasX); }
    static int Y(float canvasY) { return static_cast<int>(960 + canvasY); }

    std::filesystem::path dir_;
    int shots_ = 0;
};

}  // namespace engine::testing
