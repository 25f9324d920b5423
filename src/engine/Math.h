#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
// Red, green, blue, alpha, each 0..1.
using Color = glm::vec4;

// u = t clamped to 0..1, s = 3u^2 - 2u^3; exactly `to` once t >= 1.
float smoothstep(float from, float to, float t);
Vec2 smoothstep(Vec2 from, Vec2 to, float t);
Vec3 smoothstep(Vec3 from, Vec3 to, float t);

// Euler angles in degrees, applied about z first, then x, then y.
Quat eulerToQuat(Vec3 degrees);
// The inverse of eulerToQuat, each angle in [0, 360).
Vec3 quatToEuler(Quat rotation);

// An angle in degrees brought into [0, 360).
float wrapDegrees(float degrees);

} // namespace engine
