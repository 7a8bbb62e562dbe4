// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string>

// A text of the game's with its marks %1, %2... replaced by args in order;
// a mark the text lacks is skipped.
inline std::string WithArgs(std::string text, std::initializer_list<std::string> args)
{
    int n = 1;
    for (const std::string& arg : args) {
        const std::string mark = "%" + std::to_string(n++);
        const std::size_t at = text.find(mark);
        if (at != std::string::npos)
            text.replace(at, mark.size(), arg);
    }
    return text;
}
