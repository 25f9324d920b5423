#include "engine/audio/SdlAudioBackend.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <optional>
#include <string>

#ifdef ENGINE_MIXER_LIBRARY
#include "engine/OnDemandLibrary.h"
#endif

namespace engine {

namespace {

// The SDL_mixer functions the backend calls.
struct Mixer {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_GroupAvailable) groupAvailable = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_MasterVolume) masterVolume = nullptr;
};

// Linked in where it was built with WAV alone; a shared build with every decoder (ENGINE_MIXER_LIBRARY)
// is opened with the first sound device, so a run that never plays aloud never loads it. Null, with
// `why`, when it cannot be.
const Mixer* mixer(std::string& why) {
#ifndef ENGINE_MIXER_LIBRARY
    (void)why;
    static const Mixer linked{&Mix_OpenAudio,      &Mix_CloseAudio, &Mix_Quit,      &Mix_AllocateChannels,
                              &Mix_GroupAvailable, &Mix_LoadWAV_RW, &Mix_FreeChunk, &Mix_PlayChannel,
                              &Mix_HaltChannel,    &Mix_Playing,    &Mix_Volume,    &Mix_MasterVolume};
    return &linked;
#else
    static OnDemandLibrary library{ENGINE_MIXER_LIBRARY};
    static const std::optional<Mixer> loaded = []() -> std::optional<Mixer> {
        Mixer api;
        const bool all =
            library.find(api.openAudio, "Mix_OpenAudio") && library.find(api.closeAudio, "Mix_CloseAudio") &&
            library.find(api.quit, "Mix_Quit") &&
            library.find(api.allocateChannels, "Mix_AllocateChannels") &&
            library.find(api.groupAvailable, "Mix_GroupAvailable") &&
            library.find(api.loadWav, "Mix_LoadWAV_RW") && library.find(api.freeChunk, "Mix_FreeChunk") &&
            library.find(api.playChannel, "Mix_PlayChannel") &&
            library.find(api.haltChannel, "Mix_HaltChannel") && library.find(api.playing, "Mix_Playing") &&
            library.find(api.volume, "Mix_Volume") && library.find(api.masterVolume, "Mix_MasterVolume");
        return all ? std::optional<Mixer>{api} : std::nullopt;
    }();
    if (!loaded)
        why = library.problem();
    return loaded ? &*loaded : nullptr;
#endif
}

// Set once a backend has opened, which took the mixer.
const Mixer* mix = nullptr;

constexpr int firstChannels = 16;
bool deviceOpen = false;

void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 16-bit PCM WAV file in memory: SDL_mixer loads it into a chunk that owns its converted copy.
std::vector<std::uint8_t> wavFile(const AudioClip& clip) {
    const std::vector<std::int16_t> pcm = clip.pcm16();
    const auto channels = static_cast<std::uint32_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(out, 16, 4);
    put(out, 1, 2); // PCM
    put(out, channels, 2);
    put(out, rate, 4);
    put(out, rate * channels * 2, 4);
    put(out, channels * 2, 2);
    put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(out, dataBytes, 4);
    for (std::int16_t sample : pcm)
        put(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own error lines to stderr whenever a device is missing, eight of them on a machine without
// a sound card; the game says so in one line instead. SDL loads ALSA at run time, and so does this: a
// machine without ALSA has nothing to silence. The library stays loaded, with the handler, for the process.
void silenceAlsa() {
#ifdef __EMSCRIPTEN__
    // A browser plays through Web Audio: no ALSA, and no dlopen either.
    return;
#endif
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa)
            return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set)
            set(ignoreAlsaError);
        return set != nullptr;
    }();
    (void)done;
}

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    if (deviceOpen) {
        logError("audio: a sound device is already open; this backend stays silent");
        return nullptr;
    }
    std::string why;
    mix = mixer(why);
    if (!mix) {
        logError("audio: no sound (" + why + "); playing silently");
        return nullptr;
    }
    silenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError(std::string{"audio: no sound ("} + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    if (mix->openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError(std::string{"audio: no sound device ("} + SDL_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    deviceOpen = true;
    std::unique_ptr<SdlAudioBackend> backend{new SdlAudioBackend};
    backend->channelVoices.assign(static_cast<std::size_t>(mix->allocateChannels(firstChannels)), 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    mix->haltChannel(-1);
    for (const auto& [id, loaded] : chunks)
        if (loaded)
            mix->freeChunk(loaded);
    mix->closeAudio();
    // Unloads the decoders opening the device loaded.
    mix->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

Mix_Chunk* SdlAudioBackend::chunk(const AudioClip& clip) {
    const auto found = chunks.find(clip.id());
    if (found != chunks.end())
        return found->second;
    const std::vector<std::uint8_t> file = wavFile(clip);
    Mix_Chunk* loaded = mix->loadWav(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    if (!loaded)
        logError("audio: cannot load the sound \"" + clip.name() + "\": " + SDL_GetError());
    chunks[clip.id()] = loaded;
    return loaded;
}

int SdlAudioBackend::channelOf(VoiceId voice) const {
    if (!voice)
        return -1;
    const auto found = std::find(channelVoices.begin(), channelVoices.end(), voice);
    return found == channelVoices.end() ? -1 : static_cast<int>(found - channelVoices.begin());
}

int SdlAudioBackend::freeChannel() {
    int channel = mix->groupAvailable(-1);
    if (channel < 0) {
        const int grown = mix->allocateChannels(static_cast<int>(channelVoices.size()) * 2);
        channelVoices.resize(static_cast<std::size_t>(grown), 0);
        channel = mix->groupAvailable(-1);
    }
    return channel;
}

void SdlAudioBackend::play(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* sound = chunk(clip);
    const int channel = sound ? freeChannel() : -1;
    if (channel < 0)
        return;
    // The channel's volume is set before it starts, so the first samples are not heard at the last one's.
    mix->volume(channel, mixerVolume(volume));
    if (mix->playChannel(channel, sound, loop ? -1 : 0) < 0) {
        logError(std::string{"audio: cannot play \""} + clip.name() + "\": " + SDL_GetError());
        return;
    }
    channelVoices[static_cast<std::size_t>(channel)] = voice;
}

void SdlAudioBackend::stop(VoiceId voice) {
    const int channel = channelOf(voice);
    if (channel < 0)
        return;
    mix->haltChannel(channel);
    channelVoices[static_cast<std::size_t>(channel)] = 0;
}

bool SdlAudioBackend::isPlaying(VoiceId voice) const {
    const int channel = channelOf(voice);
    return channel >= 0 && mix->playing(channel) != 0;
}

void SdlAudioBackend::setVolume(VoiceId voice, float volume) {
    const int channel = channelOf(voice);
    if (channel >= 0)
        mix->volume(channel, mixerVolume(volume));
}

void SdlAudioBackend::setMasterVolume(float volume) { mix->masterVolume(mixerVolume(volume)); }

} // namespace engine
