#include "engine/platform/SdlMixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"

namespace engine {

namespace {
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    audioInit_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioInit_) {
        Log::Warning(std::string("Audio: no sound device, playing silently: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: no sound device, playing silently: ") + Mix_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : chunks_) {
            Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
    }
    if (audioInit_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

Mix_Chunk* SdlMixerAudioBackend::Chunk(const std::string& assetPath) {
    if (auto found = chunks_.find(assetPath); found != chunks_.end()) {
        return found->second;
    }
    if (badClips_.count(assetPath)) {
        return nullptr;
    }
    const std::string path = Assets::Path(assetPath);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        badClips_.insert(assetPath);
        Log::Warning("Audio: cannot load " + path + ": " + Mix_GetError());
        return nullptr;
    }
    chunks_[assetPath] = chunk;
    return chunk;
}

int SdlMixerAudioBackend::ChannelOf(std::uint64_t voice) const {
    for (int channel = 0; channel < static_cast<int>(channelVoice_.size()); ++channel) {
        if (channelVoice_[channel] == voice && Mix_Playing(channel)) {
            return channel;
        }
    }
    return -1;
}

void SdlMixerAudioBackend::Play(std::uint64_t voice, const AudioClip& clip, float volume,
                                bool loop) {
    if (!open_) {
        return;
    }
    Mix_Chunk* chunk = Chunk(clip.assetPath());
    if (!chunk) {
        return;
    }
    // A source playing again restarts on its own channel.
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    } else {
        channel = Mix_GroupAvailable(-1);
    }
    if (channel < 0) {
        Log::Warning("Audio: every channel is busy; " + clip.assetPath() + " is not played");
        return;
    }
    // The volume goes first so the start is never heard at the old one.
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Audio: cannot play " + clip.assetPath() + ": " + Mix_GetError());
        return;
    }
    channelVoice_[channel] = voice;
}

void SdlMixerAudioBackend::Stop(std::uint64_t voice) {
    if (!open_) {
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void SdlMixerAudioBackend::SetVolume(std::uint64_t voice, float volume) {
    if (!open_) {
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, MixVolume(volume));
    }
}

}  // namespace engine
