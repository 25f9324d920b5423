#pragma once

#include <array>

namespace server {

// Every player starts here: the usual Elo start.
constexpr double startingRating = 1500.0;
// How far one result moves a rating: 32 is the usual factor for a new game whose players have few matches.
constexpr double eloFactor = 32.0;

// The ratings by side after a match `winner` (0 or 1) won. What one gains the other loses.
std::array<double, 2> ratingsAfter(const std::array<double, 2>& ratings, int winner);

} // namespace server
