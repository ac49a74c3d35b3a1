/*
 * Plays sounds through SDL_mixer while hiding that the device may still be opening. The
 * constructor starts the opening, whose outcome travels through the shared Opening struct; until
 * Opened has taken it, Play, Stop and SetVolume append to kept_, which is then replayed in order.
 * After that, one-shot clips go to mixer channels and looping ones to the single music stream,
 * with channelVoice_ and musicVoice_ mapping voices to them. Apart from the opening thread's work,
 * the state belongs to the main thread. If the opening failed, open_ stays false and calls do
 * nothing.
 */
#include "engine/platform/SdlMixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "engine/core/FirstFrameGate.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Assets.h"
#include "engine/platform/MixerLibrary.h"

namespace engine {

namespace {
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

// What the opening thread hands over. `backend` is cleared (on the main thread) when the
// backend goes, so a wake-up posted late finds nothing to finish.
struct SdlMixerAudioBackend::Opening {
    // Guards done and the results handed over with it. The backend pointer is left out, since
    // after the constructor it is used on the main thread.
    std::mutex mutex;
    std::condition_variable over;
    bool done = false;
    bool audioInit = false;
    bool open = false;
    const MixerLibrary* mix = nullptr;
    SdlMixerAudioBackend* backend = nullptr;
};

SdlMixerAudioBackend::SdlMixerAudioBackend() : opening_(std::make_shared<Opening>()) {
    opening_->backend = this;
    // Captures the shared Opening rather than `this`, so the struct outlives the backend for as
    // long as the thread or a posted wake-up holds it. The hook is copied here, so changing
    // beforeOpening later does not affect this opening.
    auto openDevice = [opening = opening_, hold = beforeOpening](bool afterFirstFrame) {
        if (hold) {
            hold();
        }
        if (afterFirstFrame) {
            FirstFrameGate::Wait();
        }
        bool audioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        const MixerLibrary* mix = nullptr;
        bool open = false;
        if (!audioInit) {
            Log::Warning(std::string("Audio: no sound device, playing silently: ") +
                         SDL_GetError());
        } else if (!(mix = MixerLibrary::Get())) {
            Log::Warning("Audio: no SDL_mixer, playing silently");
        } else if (mix->OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kSpeakers, 1024) != 0) {
            Log::Warning(std::string("Audio: no sound device, playing silently: ") +
                         Mix_GetError());
        } else {
            open = true;
            mix->AllocateChannels(kChannels);
        }
        {
            // The results and done change under one lock, so whoever sees done set also sees the
            // matching results.
            std::lock_guard lock(opening->mutex);
            opening->audioInit = audioInit;
            opening->mix = mix;
            opening->open = open;
            opening->done = true;
        }
        opening->over.notify_all();
        // What was played meanwhile plays now, without waiting for another call.
        MainThreadQueue::Post([opening] {
            if (opening->backend) {
                // done is already set by now, so this does not block; if another call took the
                // outcome first, it returns at once.
                opening->backend->Opened(true);
            }
        });
        SDL_TLSCleanup();  // SDL's error text for this thread, which SDL did not start
    };
#ifdef __EMSCRIPTEN__
    // A page has no threads: the device opens here, and the browser keeps it silent until the
    // player's first gesture anyway.
    openDevice(false);
#else
    opener_ = std::thread(openDevice, true);
#endif
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    kept_.clear();  // nothing is played on the way out
    // Waits for the opening and joins its thread, since destroying a joinable std::thread ends the
    // program. It also fetches the flags that tell what must be released below. The wait includes
    // the thread's own wait at FirstFrameGate.
    Opened(true);
    opening_->backend = nullptr;
    if (open_) {
        // Playback stops before the clips are freed, and the clips are freed before the device
        // that loaded them closes.
        mix_->HaltChannel(-1);
        mix_->HaltMusic();
        for (auto& [path, chunk] : chunks_) {
            mix_->FreeChunk(chunk);
        }
        for (auto& [path, music] : music_) {
            mix_->FreeMusic(music);
        }
        mix_->CloseAudio();
    }
    // Checked apart from open_: the audio subsystem can be up although SDL_mixer or the device was
    // not available.
    if (audioInit_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlMixerAudioBackend::Opened(bool wait) {
    if (opened_) {
        return true;
    }
    {
        std::unique_lock lock(opening_->mutex);
        if (wait) {
            opening_->over.wait(lock, [this] { return opening_->done; });
        } else if (!opening_->done) {
            return false;
        }
        audioInit_ = opening_->audioInit;
        open_ = opening_->open;
        mix_ = opening_->mix;
    }
    // Where the device opened in the constructor there is no thread to join.
    if (opener_.joinable()) {
        opener_.join();
    }
    // Set before the replay, because Stop and SetVolume call Opened again. With the flag still
    // clear, that inner call would reset channelVoice_ and lose the voices just started.
    opened_ = true;
    if (open_) {
        // Sized just for an open device, so ChannelOf finds nothing on a silent backend and leaves
        // mix_ alone.
        channelVoice_.assign(kChannels, 0);
    }
    for (const Call& call : std::exchange(kept_, {})) {
        Run(call);
    }
    return true;
}

bool SdlMixerAudioBackend::IsOpen() {
    Opened(true);
    return open_;
}

void SdlMixerAudioBackend::Run(const Call& call) {
    switch (call.kind) {
        case Call::Kind::Play:
            PlayNow(call.voice, call.assetPath, call.volume, call.loop);
            return;
        case Call::Kind::Stop:
            Stop(call.voice);
            return;
        case Call::Kind::SetVolume:
            SetVolume(call.voice, call.volume);
            return;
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
    // The final 1 makes the mixer close the file stream.
    Mix_Chunk* chunk = mix_->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) {
        // A failed path is logged once and not tried again. Music shares this set, so it does not
        // try the path either.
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
    Mix_Music* music = mix_->LoadMUS(path.c_str());
    if (!music) {
        badClips_.insert(assetPath);
        Log::Warning("Audio: cannot load " + path + ": " + Mix_GetError());
        return nullptr;
    }
    music_[assetPath] = music;
    return music;
}

void SdlMixerAudioBackend::PlayMusic(std::uint64_t voice, const std::string& assetPath,
                                     float volume) {
    // Loaded before the halt, so a clip that cannot be loaded leaves the current track playing.
    Mix_Music* music = Music(assetPath);
    if (!music) {
        return;
    }
    mix_->HaltMusic();
    mix_->VolumeMusic(MixVolume(volume));
    // The -1 repeats the track until it is halted.
    if (mix_->PlayMusic(music, -1) != 0) {
        Log::Warning("Audio: cannot play " + assetPath + ": " + Mix_GetError());
        // The previous track is already halted, so no voice owns the stream now.
        musicVoice_ = 0;
        return;
    }
    musicVoice_ = voice;
}

int SdlMixerAudioBackend::ChannelOf(std::uint64_t voice) const {
    for (int channel = 0; channel < static_cast<int>(channelVoice_.size()); ++channel) {
        // Entries stay after a clip ends, so the voice alone is not enough: a finished voice 7
        // remains listed on its channel until another clip starts there.
        if (channelVoice_[channel] == voice && mix_->Playing(channel)) {
            return channel;
        }
    }
    return -1;
}

void SdlMixerAudioBackend::Play(std::uint64_t voice, const AudioClip& clip, float volume,
                                bool loop) {
    if (!Opened(false)) {
        // Keeps the asset path rather than the clip, which need not live until the replay.
        kept_.push_back({Call::Kind::Play, voice, clip.assetPath(), volume, loop});
        return;
    }
    PlayNow(voice, clip.assetPath(), volume, loop);
}

void SdlMixerAudioBackend::PlayNow(std::uint64_t voice, const std::string& assetPath, float volume,
                                   bool loop) {
    if (!open_) {
        return;
    }
    if (loop) {
        PlayMusic(voice, assetPath, volume);
        return;
    }
    Mix_Chunk* chunk = Chunk(assetPath);
    if (!chunk) {
        return;
    }
    // A source playing again restarts on its own channel.
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        mix_->HaltChannel(channel);
    } else {
        // Takes a free channel from any group, or -1 when all 32 are playing.
        channel = mix_->GroupAvailable(-1);
    }
    if (channel < 0) {
        Log::Warning("Audio: every channel is busy; " + assetPath + " is not played");
        return;
    }
    // The volume goes first so the start is never heard at the old one.
    mix_->Volume(channel, MixVolume(volume));
    // Zero repeats plays the clip once, and -1 sets no time limit.
    if (mix_->PlayChannelTimed(channel, chunk, 0, -1) < 0) {
        Log::Warning("Audio: cannot play " + assetPath + ": " + Mix_GetError());
        return;
    }
    // Recorded once the start has succeeded, so a failed start does not claim the channel.
    channelVoice_[channel] = voice;
}

void SdlMixerAudioBackend::Stop(std::uint64_t voice) {
    if (!Opened(false)) {
        kept_.push_back({Call::Kind::Stop, voice, {}, 0, false});
        return;
    }
    if (!open_) {
        return;
    }
    // Voice 0 is excluded because musicVoice_ uses 0 for no music, and the two would otherwise
    // match.
    if (voice != 0 && voice == musicVoice_) {
        mix_->HaltMusic();
        musicVoice_ = 0;
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0) {
        mix_->HaltChannel(channel);
    }
}

void SdlMixerAudioBackend::SetVolume(std::uint64_t voice, float volume) {
    if (!Opened(false)) {
        kept_.push_back({Call::Kind::SetVolume, voice, {}, volume, false});
        return;
    }
    if (!open_) {
        return;
    }
    if (voice != 0 && voice == musicVoice_) {
        mix_->VolumeMusic(MixVolume(volume));
        return;
    }
    // A voice that is not playing has no channel, and its new volume is dropped rather than
    // remembered.
    if (const int channel = ChannelOf(voice); channel >= 0) {
        mix_->Volume(channel, MixVolume(volume));
    }
}

}  // namespace engine
