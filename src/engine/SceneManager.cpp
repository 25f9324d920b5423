/*
 * Passes each call to the runtime current at that moment, so without a live one it throws
 * std::logic_error.
 */
#include "engine/SceneManager.h"

#include "engine/Runtime.h"

namespace engine {

void SceneManager::loadScene(const std::string& name) { Runtime::current().loadScene(name); }
void SceneManager::loadScene(int buildIndex) { Runtime::current().loadScene(buildIndex); }
const std::string& SceneManager::activeSceneName() { return Runtime::current().activeSceneName(); }

} // namespace engine
