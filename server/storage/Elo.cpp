#include "Elo.h"

#include <cmath>

namespace server {

std::array<double, 2> ratingsAfter(const std::array<double, 2>& ratings, int winner) {
    // The chance side 0 was given to win: a 400-point lead makes a player ten times as likely to win.
    const double expected0 = 1.0 / (1.0 + std::pow(10.0, (ratings[1] - ratings[0]) / 400.0));
    const double change = eloFactor * ((winner == 0 ? 1.0 : 0.0) - expected0);
    return {ratings[0] + change, ratings[1] - change};
}

} // namespace server
