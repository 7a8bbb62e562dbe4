// SPDX-License-Identifier: MIT
#include "CProfileEdit.h"

#include "CIniText.h"

namespace {

bool HasLineBreakOrNul(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// A name read back must be the name written: no surrounding blanks, which
// a reader trims, and nothing that would end the line.
bool IsNameStorable(const std::string& name)
{
    return !name.empty() && !CIniText::IsBlank(name.front()) && !CIniText::IsBlank(name.back()) &&
           !HasLineBreakOrNul(name);
}

}  // namespace

// A value in one pair of quotes, single or double, reads without them, as
// the Windows profile functions read it (a file a player edited by hand, or
// one another program wrote, may hold Key="1").
bool CProfileEdit::IsQuoted(const std::string& value)
{
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
           value.back() == value.front();
}

bool CProfileEdit::IsStorable() const
{
    if (!IsNameStorable(section) || section.find(']') != std::string::npos)
        return false;
    // A key must not read as a comment, a section header or a value.
    if (!IsNameStorable(key) || key.find('=') != std::string::npos ||
        std::string(";#[").find(key.front()) != std::string::npos)
        return false;
    return !value || (!HasLineBreakOrNul(*value) && !IsQuoted(*value));
}
