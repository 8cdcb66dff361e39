// SPDX-License-Identifier: GPL-3.0-or-later
// The program's Latin-1 texts against the system's and the desktop's UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "data/Latin1.h"

namespace {

// Runs tables of byte strings through the converters between Latin-1 and UTF-8. Towards the
// desktop, valid UTF-8 passes through, other bytes are converted singly as Latin-1, and control
// characters become question marks. Towards Latin-1, a valid sequence becomes one byte or a
// question mark, and bytes that form no sequence stay as they are.
TEST(Latin1, TheDesktopGetsWellFormedUtf8WithoutControlCharacters) {
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"ASCII", "insel.swd", "insel.swd"},
        {"UTF-8 of two, three and four bytes", "gr\xc3\xbcn \xe2\x82\xac \xf0\x9f\x97\xba", "gr\xc3\xbcn \xe2\x82\xac \xf0\x9f\x97\xba"},
        {"a Latin-1 name", "gr\xfcn", "gr\xc3\xbcn"},
        {"a sequence cut off at the end", "ab\xc3", "ab\xc3\x83"},
        {"a lead byte before ASCII, then a C1 byte", "\xe2\x82x", "\xc3\xa2?x"},
        {"an overlong slash", "a\xc0\xafz", "a\xc3\x80\xc2\xafz"},
        {"a surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0?"},
        {"C0 controls and DEL", "a\nb\tc\x7f", "a?b?c?"},
        {"C1 controls, as UTF-8 and as Latin-1", "\xc2\x85|\x85", "?|?"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, desktopUtf8(c.in)) << c.what;
}

// Taken apart with the same decoder, the way back to Latin-1 keeps its rules.
TEST(Latin1, Utf8BecomesLatin1WithQuestionMarksForWhatLatin1Lacks) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"gr\xc3\xbcn", "gr\xfcn"},  {"\xe2\x82\xac", "?"},  {"\xf0\x9f\x97\xba!", "?!"},
        {"gr\xfcn", "gr\xfcn"},      {"ab\xc3", "ab\xc3"},   {"\xe2\x82x", "\xe2\x82x"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, latin1FromUtf8(c.in)) << c.in;
    std::string everyByte;
    // An int counter reaches 256 and ends the loop, which a byte would never do. Control
    // characters are included, since utf8FromLatin1 must not replace them if the round trip is to
    // hold.
    for (int b = 0; b < 256; ++b) everyByte += char(b);
    EXPECT_EQ(everyByte, latin1FromUtf8(utf8FromLatin1(everyByte)));
}

}  // namespace
