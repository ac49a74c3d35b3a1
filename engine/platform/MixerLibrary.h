#pragma once

#include <SDL_mixer.h>

namespace engine {

// SDL_mixer, loaded when the sound device is opened rather than with the program: it brings
// some sixty libraries of decoders along, and loading them took about 5 ms of every start
// before the first frame. The sound opens on a thread of its own (SdlMixerAudioBackend), so the
// window never waits for this. Loaded once, from any thread; never unloaded. A build that links
// SDL_mixer (the browser's) takes its functions directly.
class MixerLibrary {
public:
    // The library's functions, or null (with one log line) when it cannot be loaded.
    static const MixerLibrary* Get();

    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_GroupAvailable) GroupAvailable = nullptr;

private:
    friend class SharedLibrary;
    MixerLibrary() = default;
    bool Load();
};

}  // namespace engine
