#pragma once

#include "game/projectiles/MainLauncherController.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

// The weapon table: one row per projectile kind, in the order of MainLauncherController::arrowTypes, fixed
// for the whole run. A kind without its row, or rows out of order, do not compile.
class MasterWeaponManager {
public:
    // How a projectile turns in flight.
    enum class Flight { Still, AlongPath, Spins };

    struct Kind {
        MainLauncherController::arrowTypes type;
        // The name templates give it in `arrowType`.
        std::string_view name;
        // Health points taken by a hit.
        int damage;
        Flight flight;
        // Degrees per second of scene time, for a kind that spins.
        float spinSpeed;
        // It stops on the ground, rocks, birds and figures and hands the turn on; one that does not flies
        // through them and misses once it leaves the play area.
        bool lands;
        // Where it lands or hits it explodes and goes, instead of sticking in with blood.
        bool bursts;
        // A tap detonates it in the air.
        bool tapDetonates;
    };

    static constexpr Kind kinds[] = {
        {MainLauncherController::Arrow, "Arrow", 25, Flight::AlongPath, 0, true, false, false},
        {MainLauncherController::Grenade, "Grenade", 35, Flight::Still, 0, true, true, false},
        {MainLauncherController::Sword, "Sword", 50, Flight::Still, 0, true, false, false},
        {MainLauncherController::Axe, "Axe", 30, Flight::Spins, 500, true, false, false},
        {MainLauncherController::Bomb, "Bomb", 20, Flight::Spins, 150, true, true, true},
    };

    // A bomb detonated in the air, taken from an enemy within bombExplosionRadius.
    static constexpr int bombExplosionDamage = 40;
    // World units.
    static constexpr float bombExplosionRadius = 3.0f;

    static constexpr const Kind& kindOf(MainLauncherController::arrowTypes type) { return kinds[type]; }

    // Each kind with its designer name, for the `arrowType` field.
    static constexpr auto names = [] {
        std::array<std::pair<std::string_view, MainLauncherController::arrowTypes>, std::size(kinds)> all{};
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = {kinds[i].name, kinds[i].type};
        return all;
    }();
};

namespace weaponTableCheck {
constexpr bool rowsFollowTheKinds() {
    for (std::size_t i = 0; i < std::size(MasterWeaponManager::kinds); ++i)
        if (MasterWeaponManager::kinds[i].type != static_cast<MainLauncherController::arrowTypes>(i) ||
            MasterWeaponManager::kinds[i].name.empty())
            return false;
    return true;
}
} // namespace weaponTableCheck

static_assert(std::size(MasterWeaponManager::kinds) == MainLauncherController::arrowTypeCount,
              "every projectile kind needs its row in MasterWeaponManager::kinds");
static_assert(
    weaponTableCheck::rowsFollowTheKinds(),
    "the rows of MasterWeaponManager::kinds follow the order of MainLauncherController::arrowTypes");
