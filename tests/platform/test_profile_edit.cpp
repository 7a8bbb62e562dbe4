// SPDX-License-Identifier: MIT
// What a settings file can carry so that it reads back as written: one rule
// for both systems' files.

#include <gtest/gtest.h>

#include <string>

#include "CProfileEdit.h"

namespace {

// Each row pairs one edit with whether IsStorable accepts it. The table accepts a removal, an
// empty value and blanks inside names. It refuses an empty name, a ']' in the section, an '=' in
// the key, a key starting with ';', '#' or '[', a blank or tab at either end of a name, and any
// CR, LF or NUL. A value wrapped in one matching pair of quotes is refused too, since it would
// read back without them.
TEST(ProfileEditTest, OnlyEditsThatReadBackAsWrittenAreStorable)
{
    // pWhat names the row for the trace and bStorable is the verdict expected from IsStorable.
    const struct {
        const char* pWhat;
        CProfileEdit edit;
        bool bStorable;
    } cases[] = {
        {"a value", {"TOPTEN", "Hero0", std::string("1O4V1U29")}, true},
        {"a removal", {"TOPTEN", "Hero0", std::nullopt}, true},
        {"an empty value", {"TOPTEN", "Hero0", std::string()}, true},
        {"blanks inside names", {"MY CONFIG", "Play Sound", std::string("1")}, true},
        {"no section", {"", "Hero0", std::string("x")}, false},
        {"no key", {"TOPTEN", "", std::string("x")}, false},
        {"a section that ends early", {"TOP]TEN", "Hero0", std::string("x")}, false},
        {"a key with its own value", {"TOPTEN", "Hero=0", std::string("x")}, false},
        {"a key read as a comment", {"TOPTEN", ";Hero0", std::string("x")}, false},
        {"a key read as an old comment", {"TOPTEN", "#Hero0", std::string("x")}, false},
        {"a key read as a section", {"TOPTEN", "[Hero0", std::string("x")}, false},
        {"a trimmed section", {" TOPTEN", "Hero0", std::string("x")}, false},
        {"a trimmed key", {"TOPTEN", "Hero0\t", std::string("x")}, false},
        {"a line break in a value", {"TOPTEN", "Hero0", std::string("a\nb")}, false},
        {"a carriage return in a key", {"TOPTEN", "He\rro0", std::string("x")}, false},
        {"a NUL in a value", {"TOPTEN", "Hero0", std::string("a\0b", 3)}, false},
        // Reading takes one pair of quotes off, as Windows does.
        {"a value in double quotes", {"CONFIG", "PlaySound", std::string("\"1\"")}, false},
        {"a value in single quotes", {"TOPTEN", "Hero0", std::string("'x'")}, false},
        {"a quote at one end only", {"TOPTEN", "Hero0", std::string("\"x")}, true},
        {"quotes that differ", {"TOPTEN", "Hero0", std::string("\"x'")}, true},
        {"a lone quote", {"TOPTEN", "Hero0", std::string("\"")}, true},
    };
    for (const auto& c : cases) {
        // Labels any failure with the row's name, so one loop over the table still tells which
        // case broke.
        SCOPED_TRACE(c.pWhat);
        EXPECT_EQ(c.edit.IsStorable(), c.bStorable);
    }
}

}  // namespace
