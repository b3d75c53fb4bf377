#pragma once
// Reads an enumeration written by its member name in content.
#include <string>

#include "game/Data/Enums.h"
#include "host/content/FieldReader.h"

namespace Game::Data {

template <class E>
bool ReadEnum(host::FieldReader& in, std::string_view key, E& out, host::Need need = host::Need::Optional) {
    std::string text;
    if (!in.String(key, text, need)) return false;
    if (!TryParse(text, out)) {
        in.Error(key, "unknown " + std::string(EnumTypeName(out)) + " '" + text + "'");
        return false;
    }
    return true;
}

}  // namespace Game::Data
