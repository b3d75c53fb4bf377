#include "host/system/NumberText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace host {

namespace {

// printf and strtod use the locale's decimal point; the game's texts always
// have a point. Texts without a point need neither conversion.
const char* LocalePoint() {
    const char* point = std::localeconv()->decimal_point;
    return point && *point ? point : ".";
}

void PointFromLocale(std::string& s) {
    const char* point = LocalePoint();
    if (std::strcmp(point, ".") == 0) return;
    const size_t at = s.find(point);
    if (at != std::string::npos) s.replace(at, std::strlen(point), ".");
}

std::string Printf(const char* format, int precision, double value) {
    char small[64];
    const int n = std::snprintf(small, sizeof small, format, precision, value);
    if (n < 0) return {};
    std::string s;
    if (n < static_cast<int>(sizeof small)) {
        s.assign(small, static_cast<size_t>(n));
    } else {
        s.resize(static_cast<size_t>(n) + 1);
        std::snprintf(s.data(), s.size(), format, precision, value);
        s.resize(static_cast<size_t>(n));
    }
    PointFromLocale(s);
    return s;
}

// p significant digits of a positive value and the power of ten of the first.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// The p-digit decimal nearest to the value, rounded as printf rounds: exactly.
Decimal Nearest(double value, int p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, value);
    Decimal d;
    const char* c = buf;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') d.digits += *c;
    if (*c == 'e') d.exponent = std::atoi(c + 1);
    return d;
}

// The next p-digit decimal up or down from `d`.
Decimal Step(Decimal d, bool up) {
    std::string& s = d.digits;
    int i = static_cast<int>(s.size()) - 1;
    if (up) {
        for (; i >= 0 && s[static_cast<size_t>(i)] == '9'; --i) s[static_cast<size_t>(i)] = '0';
        if (i >= 0) {
            ++s[static_cast<size_t>(i)];
        } else {  // 999 + 1 = 1000: three digits of it are 100, one power up
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        }
    } else {
        for (; i >= 0 && s[static_cast<size_t>(i)] == '0'; --i) s[static_cast<size_t>(i)] = '9';
        if (i >= 0) --s[static_cast<size_t>(i)];
        if (s[0] == '0') {  // 100 - 1 = 099: three digits of it are 999, one power down
            s.erase(s.begin());
            s.push_back('9');
            --d.exponent;
        }
    }
    return d;
}

// Reads a decimal back as the type; written as digits and an exponent, the
// text has no point and so reads alike in every locale.
template <typename T>
T ReadBack(const Decimal& d) {
    const std::string text = d.digits + "e" + std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text.c_str(), nullptr);
    else
        return std::strtod(text.c_str(), nullptr);
}

// A p-digit decimal that reads back as `value`, the nearest if there are two.
// The value lies between two neighbouring p-digit decimals; should either
// read back, so does the nearer one or else the other, so these two are all
// there is to try.
template <typename T>
std::optional<Decimal> RoundTrip(T value, int p) {
    Decimal nearest = Nearest(static_cast<double>(value), p);
    const T back = ReadBack<T>(nearest);
    if (back == value) return nearest;
    Decimal other = Step(nearest, back < value);
    if (ReadBack<T>(other) == value) return other;
    return std::nullopt;
}

std::string FixedForm(const Decimal& d) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    if (n <= d.exponent + 1) return d.digits + std::string(static_cast<size_t>(d.exponent + 1 - n), '0');
    return d.digits.substr(0, static_cast<size_t>(d.exponent) + 1) + "." +
           d.digits.substr(static_cast<size_t>(d.exponent) + 1);
}

std::string ScientificForm(const Decimal& d) {
    std::string s = d.digits.substr(0, 1);
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    const int e = d.exponent < 0 ? -d.exponent : d.exponent;
    s += d.exponent < 0 ? "e-" : "e+";
    if (e < 10) s += '0';
    return s + std::to_string(e);
}

template <typename T>
std::string ShortestOf(T value, int maxDigits) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const T magnitude = std::fabs(value);
    // Whether some p-digit decimal reads back only grows with p (a shorter
    // one is also a longer one, padded with zeros): search for the least p.
    int lo = 1, hi = maxDigits;
    std::optional<Decimal> found = RoundTrip(magnitude, hi);
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (auto d = RoundTrip(magnitude, mid)) {
            found = std::move(d);
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    // Seventeen digits (nine for a float) always read back, so `found` is set.
    std::string fixed = FixedForm(*found), scientific = ScientificForm(*found);
    if (scientific.size() < fixed.size()) return sign + scientific;
    // Of the texts of this length the one nearest the value is chosen. When
    // the fixed form pads with zeros, the value is a whole number (a double
    // whose spacing is below one is never that far from a round number)
    // and its own digits are the nearest.
    if (fixed.size() > found->digits.size() && fixed.find('.') == std::string::npos)
        fixed = Printf("%.*f", 0, static_cast<double>(magnitude));
    return sign + fixed;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// The words from_chars takes for the special values: inf, infinity, nan and nan(chars).
bool IsSpecial(std::string_view s) {
    if (EqualsNoCase(s, "inf") || EqualsNoCase(s, "infinity") || EqualsNoCase(s, "nan")) return true;
    if (s.size() < 5 || !EqualsNoCase(s.substr(0, 4), "nan(") || s.back() != ')') return false;
    for (char c : s.substr(4, s.size() - 5))
        if (!IsDigit(c) && c != '_' && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return false;
    return true;
}

// Digits with at most one point, at least one digit, then an optional exponent.
bool IsDecimal(std::string_view s) {
    size_t i = 0, digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t start = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        if (i == start) return false;
    }
    return i == s.size();
}

template <typename T>
bool ParseAs(std::string_view text, T& out) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '-') body.remove_prefix(1);
    if (!IsDecimal(body) && !IsSpecial(body)) return false;
    std::string s(text);
    const char* point = LocalePoint();
    if (std::strcmp(point, ".") != 0) {
        const size_t at = s.find('.');
        if (at != std::string::npos) s.replace(at, 1, point);
    }
    errno = 0;
    char* end = nullptr;
    T value;
    if constexpr (sizeof(T) == sizeof(float))
        value = std::strtof(s.c_str(), &end);
    else
        value = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    // Out of range is a result of zero or infinity from a text that is
    // neither; a result too small to be normal still reads.
    if (errno == ERANGE && (value == 0 || std::isinf(value))) return false;
    out = value;
    return true;
}

}  // namespace

std::string NumberText::Shortest(double value) { return ShortestOf(value, 17); }

std::string NumberText::Shortest(float value) { return ShortestOf(value, 9); }

std::string NumberText::Fixed(double value, int decimals) { return Printf("%.*f", decimals, value); }

std::string NumberText::Scientific(double value, int decimals) { return Printf("%.*e", decimals, value); }

bool NumberText::Parse(std::string_view text, double& out) { return ParseAs(text, out); }

bool NumberText::Parse(std::string_view text, float& out) { return ParseAs(text, out); }

}  // namespace host
