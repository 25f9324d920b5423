#pragma once

// What a projectile calls on a bird it touches; the bird hunt's bird component implements it.
class BirdTarget {
public:
    virtual ~BirdTarget() = default;
    virtual void die() = 0;
};
