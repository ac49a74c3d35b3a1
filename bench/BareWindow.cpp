// The floor of the window benchmark: the least a window of ours can be. It opens a window of the
// game's size with the game's renderer flags, draws one line of text with SDL_ttf and the game's
// font, then waits on events and redraws only when the window is exposed. Like the game's window
// it honours TIRVANDEL_FRAME_REPORT (same line format), so both are measured the same way.
//
//   bare_window FONT.ttf
#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/resource.h>
#include <time.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::int64_t NowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::int64_t CpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::int64_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 +
           usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

void Draw(SDL_Renderer* renderer, SDL_Texture* text, int textW, int textH) {
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const SDL_Rect at{(outW - textW) / 2, (outH - textH) / 2, textW, textH};
    SDL_RenderCopy(renderer, text, nullptr, &at);
    SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_window FONT.ttf\n");
        return 2;
    }
    std::FILE* report = nullptr;
    if (const char* path = std::getenv("TIRVANDEL_FRAME_REPORT"); path && *path) {
        report = std::fopen(path, "w");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    TTF_Font* font = TTF_OpenFont(argv[1], 48);
    if (!renderer || !font) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    // As the game does: glyphs exactly as given, no substitutions of the font's own.
    TTF_SetFontScriptName(font, "Latn");
    // The game's name in joined presentation forms, left to right, as the game's shaper hands
    // its text over.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(
        font, "\uFEDD\uFEAA\uFEE7\uFEED\uFEAE\uFEF4\uFE97", SDL_Color{40, 40, 60, 255});
    SDL_Texture* text = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (!text) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    const int textW = surface->w, textH = surface->h;
    SDL_FreeSurface(surface);

    std::uint64_t tick = 0;
    auto frame = [&] {
        const std::int64_t start = NowMicroseconds();
        Draw(renderer, text, textW, textH);
        if (report) {
            const std::int64_t end = NowMicroseconds();
            std::fprintf(report, "frame %" PRId64 " %" PRId64 " %" PRIu64 " 0 %" PRId64 "\n", end,
                         end - start, ++tick, CpuMicroseconds());
            std::fflush(report);
        }
    };
    frame();
    SDL_Event event;
    bool running = true;
    while (running && SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) {
            running = false;
        } else if (event.type == SDL_WINDOWEVENT &&
                   (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            frame();
        }
    }
    SDL_DestroyTexture(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    if (report) {
        std::fclose(report);
    }
    return 0;
}
