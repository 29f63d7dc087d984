/*
 * Checks small text helpers against fixed input and output pairs: wildcard matching, number
 * parsing, message formatting, and path and padding helpers.
 */
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/QdTool.h"

#include <gtest/gtest.h>

namespace {

TEST(Wildcard, Cases)
{
    struct Case {
        const char *pattern;
        const char *text;
        bool match;
    };
    // The cases pin down the edges. "*" does not match empty text, an empty pattern matches
    // nothing, and the pattern must cover the whole text, so "a?c" fails on "xabc".
    const Case cases[] = {
        {"*ell*", "hello", true}, {"*ell*", "help", false}, {"a?c", "abc", true},
        {"a?c", "xabc", false},   {"*", "", false},         {"*", "x", true},
        {"", "abc", false},       {"abcd", "abc", false},   {"ab*", "abxyz", true},
        {"*yz", "abxyz", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QdWildcardMatch(c.pattern, c.text) != 0, c.match) << c.pattern << " " << c.text;
}

TEST(Numbers, ParseIsLocaleFree)
{
    double v = 0;
    EXPECT_TRUE(QdParseNumber("  12.5 ", v));
    EXPECT_EQ(v, 12.5);
    EXPECT_TRUE(QdParseNumber("-.5", v));
    EXPECT_EQ(v, -0.5);
    // A comma is rejected as a decimal separator, and empty text or a second dot also fails.
    EXPECT_FALSE(QdParseNumber("12,5", v));
    EXPECT_FALSE(QdParseNumber("", v));
    EXPECT_FALSE(QdParseNumber("1.2.3", v));
}

TEST(Messages, Format)
{
    EXPECT_EQ(QdFormat(qdmsg::RecordNotInTable, {"7", "ROADS.DBF"}),
              "Record number 7 is not in table ROADS.DBF");
    EXPECT_EQ(QdFormat(qdmsg::FullAccessRequired, {"Truncate", "/x"}),
              "Truncate requires full access to file /x");
}

TEST(Tool, Names)
{
    EXPECT_EQ(QdDefaultExtension("/a.b/roads", ".dbf"), "/a.b/roads.dbf");
    // An existing extension is kept even when its case differs from the default.
    EXPECT_EQ(QdDefaultExtension("roads.DBF", ".dbf"), "roads.DBF");
    // Backslash and slash both work as separators, and the extension is dropped.
    EXPECT_EQ(QdBaseName("C:\\maps\\roads.dbf"), "roads");
    EXPECT_EQ(QdBaseName("/x/y/roads"), "roads");
    std::string s = "ab";
    // Pads on the right with the given character up to length 4.
    QdPadText(s, '*', 4);
    EXPECT_EQ(s, "ab**");
}

}  // namespace
