#pragma once
// Numbers as text, the same on every build of the game: the currency texts,
// the state report, the trace and the saves read alike on the desktop and in
// the browser. The texts are those of std::to_chars (and the parse that of
// std::from_chars), always with a point whatever the locale; they are made
// here from printf and strtod, which every C library has exactly, since the
// browser build's C++ library has no floating-point to_chars or from_chars.
#include <string>
#include <string_view>

namespace host {

class NumberText {
public:
    // The shortest text that reads back as the same value, in fixed or
    // scientific form, whichever is shorter (fixed on a tie): 1.5, 1e+22,
    // 0.001, 1e-05, -0, inf, nan.
    static std::string Shortest(double value);
    static std::string Shortest(float value);
    // Fixed form with this many decimals, rounded to nearest: 2.50 for (2.5, 2).
    static std::string Fixed(double value, int decimals);
    // One digit, a point, `decimals` digits and an exponent of at least two
    // digits: 1.50e+21 for (1.5e21, 2).
    static std::string Scientific(double value, int decimals);

    // The whole of `text` as a number: an optional minus, digits with at most
    // one point, an optional exponent; or inf, infinity or nan. No plus sign,
    // spaces, hexadecimal or thousands separators. False when the text is
    // anything else or out of the type's range; `out` is then unchanged.
    static bool Parse(std::string_view text, double& out);
    static bool Parse(std::string_view text, float& out);
};

}  // namespace host
