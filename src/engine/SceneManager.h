#pragma once

#include <string>

namespace engine {

// Scene loading on the current runtime, for component code. A load takes effect at the end of the frame.
class SceneManager {
public:
    static void loadScene(const std::string& name);
    static void loadScene(int buildIndex);
    static const std::string& activeSceneName();
};

} // namespace engine
