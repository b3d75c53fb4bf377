/*
 * Turns the text of a JSON object into window settings and checks what those settings refer to.
 * Parse writes each good field straight into the caller's struct and adds a message for each bad
 * one, so one pass reports several mistakes and a failed pass can leave the struct partly filled.
 * Load runs Parse on the file's text, then looks for the font and background on disk.
 * CheckAgainstScene needs a built scene, so it is a separate call to make after loading.
 */
#include "host/content/WindowContent.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "host/content/ContentFiles.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/system/FileKind.h"
#include "host/system/Files.h"
#include "host/ui/UIButton.h"

namespace host {

namespace {

using nlohmann::json;

// Borrows the parsed object, the file name and the error list by reference, so it must not outlive
// any of them.
struct Reader {
    const json& j;
    const std::string& file;
    std::vector<std::string>& errors;

    void Error(const std::string& field, const std::string& what) {
        errors.push_back(file + ": field '" + field + "': " + what);
    }
    // A missing optional field keeps the default already in `out`. An empty text is an error even
    // for an optional field, so "none" is written by leaving the key out.
    void String(const char* key, std::string& out, bool required) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) Error(key, "is missing");
            return;
        }
        if (!it->is_string() || it->get<std::string>().empty()) return Error(key, "must be a non-empty text");
        out = it->get<std::string>();
    }
    // A number within [low, high]: a size of 1e300 (or 1e-300) would come out
    // of float as infinity (or 0) and break every size drawn from it.
    void Within(const char* key, float& out, double low, double high) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // The range is tested on the double, before narrowing to float can turn a huge value into
        // infinity.
        if (!it->is_number() || !(it->get<double>() >= low && it->get<double>() <= high))
            return Error(key, "must be a number from " + Number(low) + " to " + Number(high));
        out = it->get<float>();
    }
    static std::string Number(double x) {
        // std::to_string writes six decimals, so 0.001 gives "0.001000" and is cut to "0.001". The
        // point stops the loop: 10 becomes "10." and then "10", never "1".
        std::string s = std::to_string(x);
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }
};

// Every key window.json may hold: another is a misspelling (a "clearColor"
// would leave the colour at its default without a word).
constexpr const char* kKeys[] = {"title",       "windowSize",       "font",           "artFolder", "background",
                                 "clearColour", "stageColour",      "artPixelsPerUnit", "worldTextUnits", "keys"};
// Sizes a window or its art may sensibly have.
constexpr int kMaxWindowSide = 16384;
constexpr double kMinArtPixelsPerUnit = 1.0, kMaxArtPixelsPerUnit = 4096.0;
constexpr double kMinWorldTextUnits = 0.001, kMaxWorldTextUnits = 10.0;

}  // namespace

bool WindowContent::Parse(const std::string& text, const std::string& file, WindowContent& out,
                          std::vector<std::string>& errors) {
    // The list may already hold problems from other files, so success means that this call added
    // none.
    const size_t before = errors.size();
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(file + ": not a JSON object");
        return false;
    }
    Reader in{j, file, errors};
    in.String("title", out.title, false);
    in.String("font", out.font, true);
    in.String("artFolder", out.artFolder, false);
    in.String("background", out.background, false);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
            std::end(kKeys))
            in.Error(it.key(), it.key() == "clearColor" ? "unknown field (the colour is spelt clearColour)"
                                                        : "unknown field");
    in.Within("artPixelsPerUnit", out.artPixelsPerUnit, kMinArtPixelsPerUnit, kMaxArtPixelsPerUnit);
    in.Within("worldTextUnits", out.worldTextUnits, kMinWorldTextUnits, kMaxWorldTextUnits);
    if (auto it = j.find("windowSize"); it != j.end()) {
        auto side = [](const json& v) {
            // 540.0 is refused because JSON reads it as a floating-point number. The comparison is
            // made in 64 bits, so an oversized value fails here instead of being cut down to an
            // int that fits.
            return v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= kMaxWindowSide;
        };
        // The array and its size are tested first, since the indexing after them relies on both.
        // Width and height are set together or not at all.
        if (!it->is_array() || it->size() != 2 || !side((*it)[0]) || !side((*it)[1]))
            in.Error("windowSize", "must be two whole numbers from 1 to " + std::to_string(kMaxWindowSide) +
                                       ", width and height");
        else {
            out.windowWidth = (*it)[0].get<int>();
            out.windowHeight = (*it)[1].get<int>();
        }
    }
    for (auto [key, colour] : {std::pair<const char*, host::Colour*>{"clearColour", &out.clearColour},
                               std::pair<const char*, host::Colour*>{"stageColour", &out.stageColour}})
        if (auto it = j.find(key); it != j.end()) {
            // A value that is not a string takes the same path as an unreadable colour, and the
            // default stays.
            auto c = it->is_string() ? host::ParseHtmlColour(it->get<std::string>()) : std::nullopt;
            if (!c) in.Error(key, "must be a colour written \"#rrggbb\"");
            else *colour = *c;
        }
    if (auto it = j.find("keys"); it != j.end()) {
        if (!it->is_object()) {
            in.Error("keys", "must map key names to lists of button paths");
        } else {
            for (auto& [key, paths] : it->items()) {
                // An empty list is refused too. One bad path drops the key's whole list, while the
                // other keys are still read.
                bool ok = paths.is_array() && !paths.empty();
                std::vector<std::string> list;
                if (ok)
                    for (auto& p : paths) {
                        if (!p.is_string() || p.get<std::string>().empty()) ok = false;
                        else list.push_back(p.get<std::string>());
                    }
                if (!ok) in.Error("keys." + key, "must be a list of button paths (texts)");
                else out.keys[key] = std::move(list);
            }
        }
    }
    return errors.size() == before;
}

bool WindowContent::Load(const std::string& contentDir, WindowContent& out, std::vector<std::string>& errors) {
    const std::string path = contentDir + "/" + kFileName;
    std::string text, error;
    if (!host::Files::ReadAll(path, text, error)) {
        errors.push_back(path + ": " + error);
        return false;
    }
    // After a failed parse the font and background may still be defaults, so they are not looked
    // up.
    if (!Parse(text, path, out, errors)) return false;
    // Counted afresh, so the result below covers just the file checks.
    const size_t before = errors.size();
    // Told with the file that names it, not later by the font library alone.
    const std::string font = out.FontPath(contentDir);
    std::string reason;
    const FileKind::Kind kind = FileKind::Of(font, &reason);
    if (kind == FileKind::None)
        errors.push_back(path + ": field 'font': '" + font + "': " + reason);
    else if (kind != FileKind::Regular)
        errors.push_back(path + ": field 'font': '" + font + "' is not a regular file");
    if (!out.background.empty())
        host::ContentFiles::Check({{host::ContentFileKind::Sprite, out.background, path + ": field 'background'"}},
                                  contentDir, out.artFolder, errors);
    return errors.size() == before;
}

void WindowContent::CheckAgainstScene(const host::Scene& scene, const std::string& fileName,
                                      std::vector<std::string>& errors) const {
    for (const auto& [key, paths] : keys)
        for (size_t i = 0; i < paths.size(); ++i) {
            // This marker is no scene path, so looking it up would report a missing button.
            if (paths[i] == kOpenShopPanel) continue;
            const host::GameObject* object = scene.FindPath(paths[i]);
            if (object && object->GetComponent<host::UIButton>()) continue;
            // The index counts from 0: a bad second path of "Space" is reported as
            // 'keys.Space[1]'. The object pointer tells a wrong object from a missing one.
            errors.push_back(fileName + ": field 'keys." + key + "[" + std::to_string(i) + "]': " +
                             (object ? "'" + paths[i] + "' is not a button" : "no button '" + paths[i] + "' in the scene"));
        }
}

std::string WindowContent::FontPath(const std::string& contentDir) const {
    // "/fonts/a.ttf" is returned as it is, while "fonts/a.ttf" with the folder "content" gives
    // "content/fonts/a.ttf".
    if (!font.empty() && font.front() == '/') return font;
    return contentDir + "/" + font;
}

}  // namespace host
