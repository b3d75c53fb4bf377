#pragma once
// The two rounding rules of the authoring operations. Both widen the
// single-precision value to double, round halfway cases to the even neighbour
// (so 6.5 becomes 6, not 7) and narrow the result back to float.

namespace Game::Data {

class Rounding {
public:
    // Nearest integer, ties to even; the result is narrowed to float.
    static float ToInteger(float value);
    // Widened, scaled by 10^decimals, rounded to an integer with ties to even,
    // divided by 10^decimals, narrowed. With 0 decimals this equals ToInteger.
    // Negative decimals are treated as 0.
    static float ToDecimals(float value, int decimals);
    // Ties-to-even rounding of a double, independent of the floating-point
    // environment's current rounding mode.
    static double HalfToEven(double value);
};

}  // namespace Game::Data
