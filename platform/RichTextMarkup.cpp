/*
 * Rewrites the tags in one pass from left to right: plain runs are copied through, and an opening
 * tag is replaced when its value resolves through the name table or the percentage reader. A
 * bracket that resolves to nothing goes out as it stands and the search resumes just after it.
 * NamedColour reads the same table, so a name means one colour in markup and in lookups; nothing
 * is kept between calls.
 */
#include "platform/RichTextMarkup.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "host/system/NumberText.h"

namespace platform {

namespace {

struct Named {
    std::string_view name;
    std::string_view hex;
};

// Full-strength primaries, as rich-text colour names are usually read.
constexpr std::array<Named, 12> kNames = {{
    {"black", "#000000"}, {"blue", "#0000ff"},   {"cyan", "#00ffff"},   {"green", "#00ff00"},
    {"grey", "#808080"},  {"gray", "#808080"},   {"magenta", "#ff00ff"}, {"orange", "#ffa500"},
    {"purple", "#a020f0"}, {"red", "#ff0000"},   {"white", "#ffffff"},  {"yellow", "#ffff00"},
}};

// The prefix must be lower case, since only the text is lowered. The cast keeps tolower defined
// for bytes above 127.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Lengths are compared first, so "redder" does not pass for "red".
std::optional<std::string_view> HexOf(std::string_view name) {
    for (const Named& n : kNames)
        if (name.size() == n.name.size() && StartsWithIgnoreCase(name, n.name)) return n.hex;
    return std::nullopt;
}

// "120" of "120%": digits with at most one point, above zero.
std::optional<float> Percent(std::string_view s) {
    if (s.empty() || s.front() == '.' || s.back() == '.') return std::nullopt;
    int points = 0;
    for (char c : s)
        if (c == '.') ++points;
        else if (c < '0' || c > '9') return std::nullopt;
    if (points > 1) return std::nullopt;
    float v = 0.f;
    // Written as !(v > 0) so that a NaN is refused along with "0".
    if (!host::NumberText::Parse(s, v) || !(v > 0.f) || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<host::Colour> RichTextMarkup::NamedColour(std::string_view name) {
    auto hex = HexOf(name);
    if (!hex) return std::nullopt;
    return host::ParseHtmlColour(*hex);
}

std::string RichTextMarkup::Normalise(std::string_view text, float baseSize) {
    std::string out;
    out.reserve(text.size() + 8);
    size_t i = 0;
    while (i < text.size()) {
        size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, lt - i));
        std::string_view rest = text.substr(lt);
        size_t gt = rest.find('>');
        if (gt != std::string_view::npos) {
            std::string_view body = rest.substr(1, gt - 1);
            if (StartsWithIgnoreCase(body, "color=")) {
                if (auto hex = HexOf(body.substr(6))) {
                    out.append("<color=").append(*hex).append(">");
                    i = lt + gt + 1;
                    continue;
                }
            } else if (StartsWithIgnoreCase(body, "size=") && body.size() > 6 && body.back() == '%') {
                // For "size=120%" this takes the 3 characters after "size="; with a base size of
                // 20 the tag written is size=24.00.
                if (auto pct = Percent(body.substr(5, body.size() - 6))) {
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "<size=%.2f>", static_cast<double>(baseSize * *pct / 100.f));
                    out.append(buf);
                    i = lt + gt + 1;
                    continue;
                }
            }
        }
        // Stepping one character, not past the '>', lets a tag that follows a stray bracket still
        // be found.
        out.push_back('<');
        i = lt + 1;
    }
    return out;
}

}  // namespace platform
