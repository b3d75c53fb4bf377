#pragma once
// Coin arithmetic that never leaves the finite doubles. Deep waves multiply
// their way past the double range; an infinity there would turn into NaN at
// the first multiplication by zero (no minutes away, no enemies) and a NaN
// wipes whatever it touches. So every amount saturates at the largest finite
// value instead, and an amount that is not a number counts as nothing.
namespace Game::Util {

class Amount {
public:
    Amount() = delete;
    // ±infinity → the largest finite value of its sign; NaN → 0.
    static double Saturate(double x);
    static double Sum(double a, double b);
    static double Product(double a, double b);
};

}  // namespace Game::Util
