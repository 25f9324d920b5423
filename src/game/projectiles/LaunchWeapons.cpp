#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "game/match/Launch.h"
#include "game/projectiles/MasterWeaponManager.h"

#include <algorithm>
#include <cctype>

// The launch's weapon as the weapon table knows it, beside the table and above the rules.
namespace {

std::string lowercase(std::string_view text) {
    std::string small{text};
    std::transform(small.begin(), small.end(), small.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return small;
}

// The template name of the kind with this id.
std::optional<std::string_view> kindNamed(std::string_view weaponId) {
    for (const MasterWeaponManager::Kind& kind : MasterWeaponManager::kinds)
        if (lowercase(kind.name) == weaponId)
            return kind.name;
    return std::nullopt;
}

} // namespace

std::optional<std::string> match::refusalOf(const Launch& launch) {
    if (!kindNamed(launch.weapon))
        return "no weapon \"" + launch.weapon + "\"";
    // Written so that a value that is not a number fails too.
    if (!(launch.angle >= 0 && launch.angle <= mostLaunchAngle))
        return "the angle is out of 0 to 90 degrees";
    if (!(launch.power >= leastLaunchPower && launch.power <= mostLaunchPower))
        return "the power is out of 15 to 100 percent";
    return std::nullopt;
}

std::optional<std::string> match::weaponIdOf(std::string_view templateName) {
    std::string id = lowercase(templateName);
    if (!kindNamed(id))
        return std::nullopt;
    return id;
}

engine::Prefab* match::weaponTemplate(engine::Runtime& runtime, std::string_view weaponId) {
    const std::optional<std::string_view> name = kindNamed(weaponId);
    // Templates are never changed once loaded; fields hold them as plain pointers.
    return name ? const_cast<engine::Prefab*>(&runtime.prefab(*name)) : nullptr;
}
