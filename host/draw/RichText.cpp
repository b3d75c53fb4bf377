/*
 * Splits tagged text into styled runs in one pass. Parse looks for each '<', has ParseTagBody
 * judge what lies between it and the next '>', and hands plain stretches and tags to a Builder.
 * The Builder keeps what is open and stamps the current style on each stretch it receives. Text
 * before a tag must therefore be handed over before the tag is applied.
 */
#include "host/draw/RichText.h"

#include <cmath>

#include "host/system/NumberText.h"

namespace host {

namespace {

// Longer than any valid tag ("color=#rrggbbaa", a size with decimals), so the
// search for '>' stays short even in text full of stray '<'.
constexpr size_t kMaxTagBody = 32;

enum class TagKind { Colour, Bold, Size };

struct Tag {
    TagKind kind = TagKind::Bold;
    bool closing = false;
    Colour colour;
    float size = 0.f;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A positive decimal number, digits only with at most one point: no sign,
// exponent or units, so that "<size=1e9>" and "<size=-3>" stay literal.
std::optional<float> ParseSize(std::string_view s) {
    // Refuses "5." and ".5", so a point needs a digit on both sides.
    if (s.empty() || s.front() == '.' || s.back() == '.') return std::nullopt;
    bool point = false;
    for (char c : s) {
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    float value = 0.f;
    if (!NumberText::Parse(s, value) || !(value > 0.f) || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Takes the text between '<' and '>' and returns nothing unless it is exactly a known tag. A
// closing tag may carry no value, and neither may bold; an opening colour or size without one
// fails in its value parser, as that gets empty text.
std::optional<Tag> ParseTagBody(std::string_view body) {
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    size_t eq = body.find('=');
    std::string_view name = body.substr(0, eq);
    bool hasValue = eq != std::string_view::npos;
    std::string_view value = hasValue ? body.substr(eq + 1) : std::string_view{};
    if (tag.closing && hasValue) return std::nullopt;

    if (EqualsIgnoreCase(name, "b")) {
        if (hasValue) return std::nullopt;
        tag.kind = TagKind::Bold;
        return tag;
    }
    if (EqualsIgnoreCase(name, "color")) {
        tag.kind = TagKind::Colour;
        if (tag.closing) return tag;
        auto colour = ParseHtmlColour(value);
        if (!colour) return std::nullopt;
        tag.colour = *colour;
        return tag;
    }
    if (EqualsIgnoreCase(name, "size")) {
        tag.kind = TagKind::Size;
        if (tag.closing) return tag;
        auto size = ParseSize(value);
        if (!size) return std::nullopt;
        tag.size = *size;
        return tag;
    }
    return std::nullopt;
}

// Holds one stack per kind of value and a counter for bold, so kinds close independently: in
// "<b><size=20>x</b>y</size>" the y is still size 20 but no longer bold. Closing a nested colour
// or size brings back the one around it.
class Builder {
public:
    void Text(std::string_view s) {
        if (s.empty()) return;
        std::optional<Colour> colour;
        if (!colours_.empty()) colour = colours_.back();
        std::optional<float> size;
        if (!sizes_.empty()) size = sizes_.back();
        bool bold = bold_ > 0;
        // Merging here joins stretches that Parse delivers separately, such as those around a tag
        // pair with nothing inside or before a closing tag kept as literal text.
        if (!runs_.empty() && runs_.back().colour == colour && runs_.back().bold == bold &&
            runs_.back().size == size) {
            runs_.back().text.append(s);
        } else {
            runs_.push_back({std::string(s), colour, bold, size});
        }
    }

    // False for a closing tag with nothing of its kind open, which is then literal.
    bool Apply(const Tag& tag) {
        switch (tag.kind) {
            case TagKind::Bold:
                if (!tag.closing) {
                    ++bold_;
                } else if (bold_ > 0) {
                    --bold_;
                } else {
                    return false;
                }
                return true;
            case TagKind::Colour:
                return Apply(tag.closing, colours_, tag.colour);
            case TagKind::Size:
                return Apply(tag.closing, sizes_, tag.size);
        }
        return false;
    }

    std::vector<RichText::Run> Take() { return std::move(runs_); }

private:
    template <typename T>
    static bool Apply(bool closing, std::vector<T>& open, const T& value) {
        if (!closing) {
            open.push_back(value);
            return true;
        }
        if (open.empty()) return false;
        open.pop_back();
        return true;
    }

    std::vector<RichText::Run> runs_;
    std::vector<Colour> colours_;
    std::vector<float> sizes_;
    int bold_ = 0;
};

}  // namespace

std::vector<RichText::Run> RichText::Parse(std::string_view text) {
    Builder out;
    size_t literalStart = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        // One character beyond the longest body is searched, so that a body of exactly kMaxTagBody
        // still finds its '>'.
        size_t close = text.substr(i + 1, kMaxTagBody + 1).find('>');
        std::optional<Tag> tag;
        if (close != std::string_view::npos) tag = ParseTagBody(text.substr(i + 1, close));
        if (tag) {
            out.Text(text.substr(literalStart, i - literalStart));
            // `close` counts from just after the '<', so 2 covers both brackets: for "<b>" at 0 it
            // is 1 and the text goes on at 3.
            size_t after = i + close + 2;
            // A closing tag with nothing open stays in the pending literal, which then starts at
            // its own '<'; the text before it has already been handed over.
            literalStart = out.Apply(*tag) ? after : i;
            i = after;
        } else {
            // Only this '<' is literal: a real tag may start right after it.
            ++i;
        }
    }
    out.Text(text.substr(literalStart));
    return out.Take();
}

std::string RichText::StripTags(std::string_view text) {
    std::string plain;
    // Tags that Parse kept as literal text stay in the result.
    for (const Run& run : Parse(text)) plain += run.text;
    return plain;
}

}  // namespace host
