#include "game/Data/Rounding.h"

#include <cmath>

namespace Game::Data {

double Rounding::HalfToEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    // Exact for every finite double: both share the exponent range.
    const double fraction = value - below;
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

float Rounding::ToInteger(float value) {
    return static_cast<float>(HalfToEven(static_cast<double>(value)));
}

float Rounding::ToDecimals(float value, int decimals) {
    if (decimals <= 0) return ToInteger(value);
    // Powers of ten up to 10^22 are exact doubles, so the scale adds no error.
    double scale = 1.0;
    for (int i = 0; i < decimals && i < 22; ++i) scale *= 10.0;
    const double scaled = static_cast<double>(value) * scale;
    return static_cast<float>(HalfToEven(scaled) / scale);
}

}  // namespace Game::Data
