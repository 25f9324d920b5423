/*
 * Eases values along an S-curve and converts between Euler degrees and quaternions; the vector
 * forms ease each axis by itself, and angles read back are wrapped into one turn.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace engine {

namespace {
float smoothFraction(float t) {
    const float u = std::clamp(t, 0.0f, 1.0f);
    // The slope is zero at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.15625, and 0.5 stays 0.5.
    return u * u * (3.0f - 2.0f * u);
}
} // namespace

float smoothstep(float from, float to, float t) {
    if (t >= 1.0f)
        return to;
    const float s = smoothFraction(t);
    return from * (1.0f - s) + to * s;
}

Vec2 smoothstep(Vec2 from, Vec2 to, float t) {
    return {smoothstep(from.x, to.x, t), smoothstep(from.y, to.y, t)};
}

Vec3 smoothstep(Vec3 from, Vec3 to, float t) {
    return {smoothstep(from.x, to.x, t), smoothstep(from.y, to.y, t), smoothstep(from.z, to.z, t)};
}

Quat eulerToQuat(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    // Applied to a vector the rightmost turn acts first: z, then x, then y.
    return glm::angleAxis(r.y, Vec3{0, 1, 0}) * glm::angleAxis(r.x, Vec3{1, 0, 0}) *
           glm::angleAxis(r.z, Vec3{0, 0, 1});
}

Vec3 quatToEuler(Quat rotation) {
    float y = 0, x = 0, z = 0;
    // Normalized because the matrix conversion expects a unit quaternion. The angles come out in
    // the order y, x, z.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

float wrapDegrees(float degrees) {
    // fmod keeps the sign: 725 gives 5, while -90 stays -90 and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0)
        wrapped += 360.0f;
    // Rounding can land exactly on 360 for tiny negative inputs.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

} // namespace engine
