#include "engine/platform/MixerLibrary.h"

#include <SDL_loadso.h>
#ifdef __EMSCRIPTEN__
#include <SDL_mixer.h>
#endif

#include <string>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {

const MixerLibrary* MixerLibrary::Get() {
    static const MixerLibrary* const library = [] {
        static MixerLibrary loaded;
        return loaded.Load() ? &loaded : nullptr;
    }();
    return library;
}

bool MixerLibrary::Load() {
#ifdef __EMSCRIPTEN__
    // The page links SDL_mixer in: there is nothing to load.
    OpenAudio = &Mix_OpenAudio;
    CloseAudio = &Mix_CloseAudio;
    AllocateChannels = &Mix_AllocateChannels;
    LoadWAV_RW = &Mix_LoadWAV_RW;
    FreeChunk = &Mix_FreeChunk;
    LoadMUS = &Mix_LoadMUS;
    FreeMusic = &Mix_FreeMusic;
    PlayChannelTimed = &Mix_PlayChannelTimed;
    PlayMusic = &Mix_PlayMusic;
    HaltChannel = &Mix_HaltChannel;
    HaltMusic = &Mix_HaltMusic;
    Volume = &Mix_Volume;
    VolumeMusic = &Mix_VolumeMusic;
    Playing = &Mix_Playing;
    GroupAvailable = &Mix_GroupAvailable;
    return true;
#else
    void* handle = SDL_LoadObject(TIRVANDEL_MIXER_SONAME);
    if (!handle) {
        Log::Warning(std::string("Audio: cannot load " TIRVANDEL_MIXER_SONAME ": ") +
                     SDL_GetError());
        return false;
    }
    bool complete = true;
    auto resolve = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)> >(
            SDL_LoadFunction(handle, name));
        if (!function) {
            Log::Warning(std::string("Audio: " TIRVANDEL_MIXER_SONAME " has no ") + name);
            complete = false;
        }
    };
    resolve(OpenAudio, "Mix_OpenAudio");
    resolve(CloseAudio, "Mix_CloseAudio");
    resolve(AllocateChannels, "Mix_AllocateChannels");
    resolve(LoadWAV_RW, "Mix_LoadWAV_RW");
    resolve(FreeChunk, "Mix_FreeChunk");
    resolve(LoadMUS, "Mix_LoadMUS");
    resolve(FreeMusic, "Mix_FreeMusic");
    resolve(PlayChannelTimed, "Mix_PlayChannelTimed");
    resolve(PlayMusic, "Mix_PlayMusic");
    resolve(HaltChannel, "Mix_HaltChannel");
    resolve(HaltMusic, "Mix_HaltMusic");
    resolve(Volume, "Mix_Volume");
    resolve(VolumeMusic, "Mix_VolumeMusic");
    resolve(Playing, "Mix_Playing");
    resolve(GroupAvailable, "Mix_GroupAvailable");
    // Kept loaded even when incomplete: the library may already be in use by others in the
    // process, and unloading buys nothing.
    return complete;
#endif
}

}  // namespace engine
