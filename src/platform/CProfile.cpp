// SPDX-License-Identifier: MIT
#include "CProfile.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// How a settings value reads as a number: blanks, a sign, then decimal
// digits for as long as they last, accumulated modulo 2^32, so that a
// hand-edited "12 balls" still reads as 12.
int ParseLeadingInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && CIniText::IsBlank(text[i]))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        bNegative = text[i++] == '-';
    std::uint32_t nValue = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        nValue = nValue * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (bNegative)
        nValue = 0u - nValue;
    if (nValue <= static_cast<std::uint32_t>(INT_MAX))
        return static_cast<int>(nValue);
    return static_cast<int>(nValue - 0x80000000u) + INT_MIN;
}

}  // namespace

std::string CProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& def) const
{
    return ValueIn(Current().text, section, key, def);
}

std::string CProfile::ValueIn(const CIniText& text, const std::string& section,
                              const std::string& key, const std::string& def)
{
    std::optional<std::string> value = text.Find(section, key);
    if (!value)
        return def;
    if (CProfileEdit::IsQuoted(*value))
        *value = value->substr(1, value->size() - 2);
    if (value->size() > MAX_VALUE_BYTES)
        value->resize(MAX_VALUE_BYTES);
    return *value;
}

int CProfile::GetInt(const std::string& section, const std::string& key, int def) const
{
    const std::string value = GetString(section, key, std::string());
    return value.empty() ? def : ParseLeadingInt(value);
}

namespace {

bool IsUtf16(const std::string& bytes)
{
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                 (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

}  // namespace

CProfile::SReading CProfile::ReadingOf(std::string bytes)
{
    SReading reading;
    if (IsUtf16(bytes))
        reading.error = CProfileError::Utf16;
    else
        reading.text = CIniText(std::move(bytes));
    return reading;
}

CProfileError CProfile::Edit(const std::string& text, const CProfileDecision& decide,
                             const std::string& newLine, std::optional<std::string>& out)
{
    out.reset();
    // Lines of ASCII appended to UTF-16 text would damage it for both.
    if (IsUtf16(text))
        return CProfileError::Utf16;
    CIniText file(text);
    const std::optional<std::vector<CProfileEdit>> edits = decide(file);
    if (!edits)
        return CProfileError::None;
    if (!std::all_of(edits->begin(), edits->end(), [](const CProfileEdit& e) { return e.IsStorable(); }))
        return CProfileError::Unstorable;
    file.Apply(*edits, newLine);
    // The game must never write a file it would refuse to read.
    if (file.Text().size() > MAX_FILE_BYTES)
        return CProfileError::TooBig;
    if (file.Text() != text)
        out = file.Text();
    return CProfileError::None;
}
