// SPDX-License-Identifier: MIT
#include "CIniText.h"

#include <algorithm>
#include <string_view>

namespace {

const char UTF8_BOM[] = "\xEF\xBB\xBF";

bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// Names compare without regard to the case of ASCII letters.
bool SameName(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Within one batch the last edit of a key decides. Applying an earlier one
// as well could move the key (removed, then added again below), so that the
// same batch written twice would give other bytes.
bool IsSuperseded(const std::vector<CProfileEdit>& edits, std::size_t nIndex)
{
    return std::any_of(edits.begin() + static_cast<std::ptrdiff_t>(nIndex) + 1, edits.end(),
                       [&](const CProfileEdit& later) {
                           return SameName(later.section, edits[nIndex].section) &&
                                  SameName(later.key, edits[nIndex].key);
                       });
}

}  // namespace

// The text is indexed at once, so Find works on a freshly built object without any edit having
// been applied.
CIniText::CIniText(std::string text) : m_text(std::move(text))
{
    Index();
}

void CIniText::Index()
{
    m_lines.clear();
    m_sections.clear();
    const std::size_t n = m_text.size();
    int nSection = -1;
    // A byte-order mark is skipped only at offset 0; a shorter text simply fails the compare and
    // is read from its first byte.
    std::size_t p = m_text.compare(0, 3, UTF8_BOM) == 0 ? 3 : 0;
    while (p < n) {
        SLine line {};
        line.begin = p;
        std::size_t end = p;
        while (end < n && !IsLineEnd(m_text[end]))
            ++end;
        line.end = end;
        // "\r\n" counts as one line end, and any other end byte as one. For "a\r\nb", the first
        // line has end 1 and next 3. A last line without a line end gets next equal to end, which
        // Set checks.
        line.next = end < n && m_text[end] == '\r' && end + 1 < n && m_text[end + 1] == '\n'
                        ? end + 2
                        : std::min(end + 1, n);
        std::size_t q = p;
        while (q < end && CIniText::IsBlank(m_text[q]))
            ++q;
        // Searches stay within the line: a long file of broken lines must
        // not cost a scan to its end for each of them.
        auto FindIn = [&](char c, std::size_t from, std::size_t to) {
            return static_cast<std::size_t>(std::find(m_text.begin() + static_cast<std::ptrdiff_t>(from),
                                                      m_text.begin() + static_cast<std::ptrdiff_t>(to), c) -
                                            m_text.begin());
        };
        auto trimmedEnd = [&](std::size_t from, std::size_t to) {
            while (to > from && CIniText::IsBlank(m_text[to - 1]))
                --to;
            return to;
        };
        if (q == end) {
            line.kind = Kind::Blank;
        } else if (m_text[q] == '[') {
            line.kind = Kind::Header;
            // An unclosed header sets the running section to -1, so the keys below it stay out of
            // reach until the next closed header.
            const std::size_t close = FindIn(']', q + 1, end);
            if (close < end) {
                line.nameBegin = q + 1;
                while (line.nameBegin < close && CIniText::IsBlank(m_text[line.nameBegin]))
                    ++line.nameBegin;
                line.nameEnd = trimmedEnd(line.nameBegin, close);
                // Each closed header gets its own index, even when it repeats a name; IsKeyOf
                // compares names, which is how sections of one name count as one.
                nSection = static_cast<int>(m_sections.size());
                m_sections.emplace_back(line.nameBegin, line.nameEnd);
            } else {
                nSection = -1;
            }
        } else if (m_text[q] == ';' || m_text[q] == '#') {
            line.kind = Kind::Other;
        } else {
            // Only the first '=' splits the line, so a value may itself hold '='. A line like
            // "=x", with an empty name, stays Other.
            const std::size_t eq = FindIn('=', q, end);
            line.kind = Kind::Other;
            if (eq < end) {
                line.nameBegin = q;
                line.nameEnd = trimmedEnd(q, eq);
                line.valueBegin = eq + 1;
                while (line.valueBegin < end && CIniText::IsBlank(m_text[line.valueBegin]))
                    ++line.valueBegin;
                line.valueEnd = trimmedEnd(line.valueBegin, end);
                if (line.nameEnd > line.nameBegin)
                    line.kind = Kind::Key;
            }
        }
        // Every line, blank or comment included, records the section in force, which Set uses to
        // find the end of a section's keys.
        line.section = nSection;
        m_lines.push_back(line);
        p = line.next;
    }
}

bool CIniText::NameIs(std::size_t begin, std::size_t end, const std::string& name) const
{
    return SameName(std::string_view(m_text).substr(begin, end - begin), name);
}

bool CIniText::IsKeyOf(const SLine& line, const std::string& section, const std::string& key) const
{
    if (line.kind != Kind::Key || line.section < 0)
        return false;
    const auto& [begin, end] = m_sections[static_cast<std::size_t>(line.section)];
    return NameIs(begin, end, section) && NameIs(line.nameBegin, line.nameEnd, key);
}

std::optional<std::string> CIniText::Find(const std::string& section, const std::string& key) const
{
    // The first matching line wins, in file order.
    for (const SLine& line : m_lines) {
        if (IsKeyOf(line, section, key))
            return m_text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
    }
    return std::nullopt;
}

void CIniText::Apply(const std::vector<CProfileEdit>& edits, const std::string& newLine)
{
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (IsSuperseded(edits, i))
            continue;
        if (edits[i].value)
            Set(edits[i], newLine);
        else
            Remove(edits[i]);
        // Set and Remove shift byte offsets, so m_lines is rebuilt before the next edit reads it.
        Index();
    }
}

std::string CIniText::LineEnd(const std::string& fallback) const
{
    // Only the first line end in the file sets the style; a NUL is not counted here.
    const std::size_t at = m_text.find_first_of("\r\n");
    if (at == std::string::npos)
        return fallback;
    if (m_text[at] == '\n')
        return "\n";
    return m_text.compare(at, 2, "\r\n") == 0 ? "\r\n" : "\r";
}

void CIniText::Set(const CProfileEdit& edit, const std::string& newLine)
{
    // Blanks around a value never read back; stored, they would pile up
    // beside the kept spacing of a line written again.
    std::string value = *edit.value;
    // An all-blank value ends up empty: npos erases everything, then find_last_not_of on the empty
    // string gives npos + 1, which is 0.
    value.erase(0, value.find_first_not_of(" \t"));
    value.erase(value.find_last_not_of(" \t") + 1);

    const SLine* pFirst = nullptr;
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (!IsKeyOf(*it, edit.section, edit.key))
            continue;
        // Twins go from the back, so that the offsets before them hold.
        if (pFirst)
            m_text.erase(pFirst->begin, pFirst->next - pFirst->begin);
        pFirst = &*it;
    }
    if (pFirst) {
        // Only the value bytes change, so the key's spelling, the blanks around '=' and the line
        // end are kept.
        m_text.replace(pFirst->valueBegin, pFirst->valueEnd - pFirst->valueBegin, value);
        return;
    }

    const std::string eol = LineEnd(newLine);
    const std::string entry = edit.key + "=" + value + eol;
    const SLine* pAfter = nullptr;
    int nSection = -1;
    // Only lines under the first header of that name are followed; a key in a later header of the
    // same name does not move the insertion point. With no keys under it, the entry goes directly
    // below the header.
    for (const SLine& line : m_lines) {
        if (nSection < 0 && line.kind == Kind::Header && line.section >= 0 &&
            NameIs(line.nameBegin, line.nameEnd, edit.section)) {
            nSection = line.section;
            pAfter = &line;
        } else if (nSection >= 0 && line.section == nSection && line.kind == Kind::Key) {
            pAfter = &line;
        }
    }
    if (pAfter) {
        // The last line of a file may have no line end of its own yet.
        const std::string before = pAfter->next == pAfter->end ? eol : std::string();
        m_text.insert(pAfter->next, before + entry);
        return;
    }
    // A NUL also counts as an existing line end here, as it does in Index.
    if (!m_text.empty() && !IsLineEnd(m_text.back()))
        m_text += eol;
    m_text += "[" + edit.section + "]" + eol + entry;
}

void CIniText::Remove(const CProfileEdit& edit)
{
    // Removals run from the back, so the offsets of the matches still ahead in the file are
    // untouched.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (IsKeyOf(*it, edit.section, edit.key))
            m_text.erase(it->begin, it->next - it->begin);
    }
}
