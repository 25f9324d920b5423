/*
 * Stores clips in a map sorted by name, each in its own allocation, so adding more does not move
 * earlier ones.
 */
#include "engine/audio/SoundLibrary.h"

#include <stdexcept>

namespace engine {

AudioClip& SoundLibrary::add(AudioClip clip) {
    // Claims the name with an empty entry first, so a duplicate throws before the clip is moved
    // from.
    const auto [entry, added] = clips.try_emplace(clip.name(), nullptr);
    if (!added)
        throw std::invalid_argument("two sounds named \"" + clip.name() + "\"");
    entry->second = std::make_unique<AudioClip>(std::move(clip));
    return *entry->second;
}

AudioClip* SoundLibrary::sound(std::string_view name) const {
    const auto found = clips.find(name);
    return found == clips.end() ? nullptr : found->second.get();
}

std::vector<std::string> SoundLibrary::names() const {
    std::vector<std::string> all;
    for (const auto& [name, clip] : clips)
        all.push_back(name);
    return all;
}

} // namespace engine
