/*
 * Forwards each static call to the clock of whichever runtime is current at that moment; nothing
 * is cached here, so the same call can answer differently once another runtime is current.
 */
#include "engine/Time.h"

#include "engine/Runtime.h"

namespace engine {

float Time::deltaTime() { return Runtime::current().clock().deltaTime(); }
float Time::unscaledDeltaTime() { return Runtime::current().clock().unscaledDeltaTime(); }
// Float steps widen as the value grows: from 16384 seconds on, neighbouring values are about 2 ms
// apart.
float Time::time() { return static_cast<float>(Runtime::current().clock().time()); }
float Time::timeSinceLevelLoad() { return Runtime::current().clock().timeSinceLevelLoad(); }
float Time::timeScale() { return Runtime::current().clock().timeScale(); }
void Time::setTimeScale(float scale) { Runtime::current().clock().setTimeScale(scale); }
float Time::fixedDeltaTime() { return Runtime::current().clock().fixedDeltaTime(); }
void Time::setFixedDeltaTime(float seconds) { Runtime::current().clock().setFixedDeltaTime(seconds); }
std::uint64_t Time::frameCount() { return Runtime::current().clock().frameCount(); }

} // namespace engine
