/*
 * Fills a table of SDL_mixer function pointers, so that callers use the library in the same way
 * whether it is linked in or opened at run time. Get goes through SharedLibrary, the friend that
 * can reach the private constructor and Load. A function added to the table needs a line in both
 * branches of Load.
 */
#include "engine/platform/MixerLibrary.h"

#ifdef __EMSCRIPTEN__
#include <SDL_mixer.h>
#endif

#include "engine/core/SharedLibrary.h"

namespace engine {

const MixerLibrary* MixerLibrary::Get() {
    return SharedLibrary::LoadOnce<MixerLibrary>();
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
    // The pointers resolved below are used long after this local object is gone, so the library
    // has to stay loaded beyond it.
    const SharedLibrary library(TIRVANDEL_MIXER_SONAME, "Audio", LogLevel::Warning);
    if (!library.IsOpen()) {
        return false;
    }
    // `&=` does not short-circuit, so the look-ups go on after a failure. One missing function
    // makes the result false, though other pointers may already be set; a table whose Load failed
    // is not to be used.
    bool complete = true;
    complete &= library.Resolve(OpenAudio, "Mix_OpenAudio");
    complete &= library.Resolve(CloseAudio, "Mix_CloseAudio");
    complete &= library.Resolve(AllocateChannels, "Mix_AllocateChannels");
    complete &= library.Resolve(LoadWAV_RW, "Mix_LoadWAV_RW");
    complete &= library.Resolve(FreeChunk, "Mix_FreeChunk");
    complete &= library.Resolve(LoadMUS, "Mix_LoadMUS");
    complete &= library.Resolve(FreeMusic, "Mix_FreeMusic");
    complete &= library.Resolve(PlayChannelTimed, "Mix_PlayChannelTimed");
    complete &= library.Resolve(PlayMusic, "Mix_PlayMusic");
    complete &= library.Resolve(HaltChannel, "Mix_HaltChannel");
    complete &= library.Resolve(HaltMusic, "Mix_HaltMusic");
    complete &= library.Resolve(Volume, "Mix_Volume");
    complete &= library.Resolve(VolumeMusic, "Mix_VolumeMusic");
    complete &= library.Resolve(Playing, "Mix_Playing");
    complete &= library.Resolve(GroupAvailable, "Mix_GroupAvailable");
    return complete;
#endif
}

}  // namespace engine
