#pragma once

namespace engine {

// The one pair of ears of the game: a global volume over every sound, 0 mutes everything, 1 is normal
// (a pause screen mutes with it). A change reaches everything playing at once, and any backend installed
// later starts at it. It belongs to the current runtime and lasts it, across scene loads.
class AudioListener {
public:
    static float volume();
    // Clamped to 0..1.
    static void setVolume(float volume);
};

} // namespace engine
