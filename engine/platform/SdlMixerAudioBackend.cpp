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
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks_) {
            Mix_FreeChunk(chunk);
        }
        for (auto& [path, music] : music_) {
            Mix_FreeMusic(music);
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

Mix_Music* SdlMixerAudioBackend::Music(const std::string& assetPath) {
    if (auto found = music_.find(assetPath); found != music_.end()) {
        return found->second;
    }
    if (badClips_.count(assetPath)) {
        return nullptr;
    }
    const std::string path = Assets::Path(assetPath);
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        badClips_.insert(assetPath);
        Log::Warning("Audio: cannot load " + path + ": " + Mix_GetError());
        return nullptr;
    }
    music_[assetPath] = music;
    return music;
}

void SdlMixerAudioBackend::PlayMusic(std::uint64_t voice, const AudioClip& clip, float volume) {
    Mix_Music* music = Music(clip.assetPath());
    if (!music) {
        return;
    }
    Mix_HaltMusic();
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(music, -1) != 0) {
        Log::Warning("Audio: cannot play " + clip.assetPath() + ": " + Mix_GetError());
        musicVoice_ = 0;
        return;
    }
    musicVoice_ = voice;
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
    if (loop) {
        PlayMusic(voice, clip, volume);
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
    if (voice != 0 && voice == musicVoice_) {
        Mix_HaltMusic();
        musicVoice_ = 0;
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
    if (voice != 0 && voice == musicVoice_) {
        Mix_VolumeMusic(MixVolume(volume));
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, MixVolume(volume));
    }
}

}  // namespace engine
