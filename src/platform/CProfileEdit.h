// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// One change to a settings file: set section/key to value, or remove the key
// when value is empty (std::nullopt).
struct CProfileEdit {
    std::string section;
    std::string key;
    std::optional<std::string> value;

    // Whether a settings file can carry the edit so that it reads back as
    // written: anything else would come back as another section, key or
    // comment, shorn of its quotes, or not at all.
    bool IsStorable() const;
    // Whether a value stands in one pair of quotes, which reading removes.
    static bool IsQuoted(const std::string& value);
};
