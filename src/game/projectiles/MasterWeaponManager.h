#pragma once

// The weapon damage table: health points taken by a hit of each kind, fixed for the whole run.
class MasterWeaponManager {
public:
    static constexpr int arrowDamage = 25;
    static constexpr int axeDamage = 30;
    // A bomb that hits directly.
    static constexpr int bombDamage = 20;
    // A bomb detonated in the air, taken from an enemy within bombExplosionRadius.
    static constexpr int bombExplosionDamage = 40;
    // World units.
    static constexpr float bombExplosionRadius = 3.0f;
    static constexpr int grenadeDamage = 35;
    static constexpr int swordDamage = 50;
};
