#pragma once

#include "engine/audio/AudioClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named clips, made at start-up and kept for the run. It owns them: a clip's address stays the same for the
// library's lifetime, so scene fields may point at it. It is the sound half of an AssetLibrary: forward
// AssetLibrary::sound to sound().
class SoundLibrary {
public:
    // Keeps the clip under its own name; a name already taken throws std::invalid_argument.
    AudioClip& add(AudioClip clip);
    // Null when no clip has that name.
    AudioClip* sound(std::string_view name) const;
    // In name order.
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
};

} // namespace engine
