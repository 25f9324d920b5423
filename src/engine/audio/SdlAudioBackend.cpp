#include "engine/audio/SdlAudioBackend.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <string>

namespace engine {

namespace {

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
    silenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError(std::string{"audio: no sound ("} + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError(std::string{"audio: no sound device ("} + Mix_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    deviceOpen = true;
    std::unique_ptr<SdlAudioBackend> backend{new SdlAudioBackend};
    backend->channelVoices.assign(static_cast<std::size_t>(Mix_AllocateChannels(firstChannels)), 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (const auto& [id, loaded] : chunks)
        if (loaded)
            Mix_FreeChunk(loaded);
    Mix_CloseAudio();
    // Unloads the decoders opening the device loaded.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

Mix_Chunk* SdlAudioBackend::chunk(const AudioClip& clip) {
    const auto found = chunks.find(clip.id());
    if (found != chunks.end())
        return found->second;
    const std::vector<std::uint8_t> file = wavFile(clip);
    Mix_Chunk* loaded = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    if (!loaded)
        logError("audio: cannot load the sound \"" + clip.name() + "\": " + Mix_GetError());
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
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        const int grown = Mix_AllocateChannels(static_cast<int>(channelVoices.size()) * 2);
        channelVoices.resize(static_cast<std::size_t>(grown), 0);
        channel = Mix_GroupAvailable(-1);
    }
    return channel;
}

void SdlAudioBackend::play(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* sound = chunk(clip);
    const int channel = sound ? freeChannel() : -1;
    if (channel < 0)
        return;
    // The channel's volume is set before it starts, so the first samples are not heard at the last one's.
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, sound, loop ? -1 : 0) < 0) {
        logError(std::string{"audio: cannot play \""} + clip.name() + "\": " + Mix_GetError());
        return;
    }
    channelVoices[static_cast<std::size_t>(channel)] = voice;
}

void SdlAudioBackend::stop(VoiceId voice) {
    const int channel = channelOf(voice);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    channelVoices[static_cast<std::size_t>(channel)] = 0;
}

bool SdlAudioBackend::isPlaying(VoiceId voice) const {
    const int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::setVolume(VoiceId voice, float volume) {
    const int channel = channelOf(voice);
    if (channel >= 0)
        Mix_Volume(channel, mixerVolume(volume));
}

void SdlAudioBackend::setMasterVolume(float volume) { Mix_MasterVolume(mixerVolume(volume)); }

} // namespace engine
