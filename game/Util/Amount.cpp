#include "game/Util/Amount.h"

#include <cmath>
#include <limits>

namespace Game::Util {

double Amount::Saturate(double x) {
    if (std::isnan(x)) return 0.0;
    if (std::isinf(x)) return x > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
    return x;
}

// Saturating the operands first keeps infinity × 0 and ∞ − ∞ out of reach.
double Amount::Sum(double a, double b) {
    return Saturate(Saturate(a) + Saturate(b));
}

double Amount::Product(double a, double b) {
    return Saturate(Saturate(a) * Saturate(b));
}

}  // namespace Game::Util
