/*
 * Reads the window's settings from a JSON file and checks them field by field. Load fetches the
 * text and passes it to Parse, which uses Reader for the plain fields and handles sizes, colours
 * and keys itself. Each problem becomes a message in the caller's list and reading goes on, so one
 * run reports every bad field. A field that is absent or refused leaves the value already in the
 * output.
 */
#include "platform/WindowContent.h"

#include <nlohmann/json.hpp>

#include "host/system/Files.h"

namespace platform {

namespace {

using nlohmann::json;

// Holds references only, so it must not outlive the JSON value, file name and error list it was
// made from.
struct Reader {
    const json& j;
    const std::string& file;
    std::vector<std::string>& errors;

    void Error(const std::string& field, const std::string& what) {
        errors.push_back(file + ": field '" + field + "': " + what);
    }
    void String(const char* key, std::string& out, bool required) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) Error(key, "is missing");
            return;
        }
        if (!it->is_string() || it->get<std::string>().empty()) return Error(key, "must be a non-empty text");
        out = it->get<std::string>();
    }
    // Whole numbers and fractions both pass, such as 32 or 0.5; 0 and texts are refused.
    void Positive(const char* key, float& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number() || !(it->get<double>() > 0.0)) return Error(key, "must be a number above 0");
        out = it->get<float>();
    }
};

}  // namespace

// On failure the fields that passed have already been written, so the output may be half filled.
bool WindowContent::Parse(const std::string& text, const std::string& file, WindowContent& out,
                          std::vector<std::string>& errors) {
    // The list may arrive with messages from elsewhere; only those added from here on make the
    // result false.
    const size_t before = errors.size();
    // With exceptions off, broken JSON comes back as a discarded value, tested next.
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
    in.Positive("artPixelsPerUnit", out.artPixelsPerUnit);
    in.Positive("worldTextUnits", out.worldTextUnits);
    if (auto it = j.find("windowSize"); it != j.end()) {
        // The type tests must come before the get calls, which throw on a value of the wrong type.
        // [540, 960] passes, [540.5, 960] does not.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() || !(*it)[1].is_number_integer() ||
            (*it)[0].get<int>() < 1 || (*it)[1].get<int>() < 1)
            in.Error("windowSize", "must be two whole numbers above 0, width and height");
        else {
            out.windowWidth = (*it)[0].get<int>();
            out.windowHeight = (*it)[1].get<int>();
        }
    }
    for (auto [key, colour] : {std::pair<const char*, host::Colour*>{"clearColour", &out.clearColour},
                               std::pair<const char*, host::Colour*>{"stageColour", &out.stageColour}})
        if (auto it = j.find(key); it != j.end()) {
            auto c = it->is_string() ? host::ParseHtmlColour(it->get<std::string>()) : std::nullopt;
            if (!c) in.Error(key, "must be a colour written \"#rrggbb\"");
            else *colour = *c;
        }
    if (auto it = j.find("keys"); it != j.end()) {
        if (!it->is_object()) {
            in.Error("keys", "must map key names to lists of button paths");
        } else {
            for (auto& [key, paths] : it->items()) {
                // One bad path refuses the whole list of its key, while the other keys are still
                // taken. An empty list is refused as well.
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

// The full path doubles as the file name in Parse's messages.
bool WindowContent::Load(const std::string& contentDir, WindowContent& out, std::vector<std::string>& errors) {
    const std::string path = contentDir + "/" + kFileName;
    std::string text, error;
    if (!host::Files::ReadAll(path, text, error)) {
        errors.push_back(path + ": " + error);
        return false;
    }
    return Parse(text, path, out, errors);
}

// A font path starting with a slash is used as it stands; any other is taken from the content
// folder, so "a.ttf" under "content" gives "content/a.ttf".
std::string WindowContent::FontPath(const std::string& contentDir) const {
    if (!font.empty() && font.front() == '/') return font;
    return contentDir + "/" + font;
}

}  // namespace platform
