// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of the dialogs' map list and the save dialog's rules for a typed file name.
#include "screens/MapList.h"

#include <gtest/gtest.h>

#include "map/MapFile.h"

#include <string>

namespace {

// Builds the entry of an undamaged 64 x 48 map, and the tests set a fault flag on a copy where
// they need one. Both tests are tables over plain values with no window or file behind them:
// entries go through mapListLine, typed names through mapSavePath.
MapCatalogEntry entry(const std::string& fileName, const std::string& name) {
    MapCatalogEntry e;
    e.fileName = fileName;
    e.name = name;
    e.width = 64;
    e.height = 48;
    return e;
}

TEST(MapList, ALineNamesTheMapAndItsFile) {
    // Both carry the name "Insel" so that their lines prove a faulty map is listed by its file
    // name alone.
    MapCatalogEntry damaged = entry("kaputt.swd", "Insel"), tooLarge = entry("riesig.swd", "Insel");
    damaged.damaged = true;
    tooLarge.tooLarge = true;
    // The control byte string needs its length of 11 and its split literals, since a hex escape
    // would swallow a following letter from A to F. 0xa0 lies just past the C1 range and stays. In
    // "c\t\xc2\x85.swd" the last two bytes are one character, so tab and C1 give two question
    // marks, not three.
    const struct {
        const char* what;
        MapCatalogEntry e;
        std::string line;
    } cases[] = {
        {"a named map", entry("insel.swd", "Insel"), "Insel (insel.swd)"},
        {"the same name in another file", entry("insel2.swd", "Insel"), "Insel (insel2.swd)"},
        {"no name", entry("ohne.swd", ""), "ohne.swd"},
        {"damaged", damaged, "kaputt.swd  (besch\xe4" "digt)"},
        {"too large to open", tooLarge, "riesig.swd  (zu gro\xdf)"},
        {"a file name in UTF-8", entry("gr\xc3\xbcn.swd", "Gr\xfcn"), "Gr\xfcn (gr\xfcn.swd)"},
        // Control bytes of every kind in the header's name and in the file name.
        {"a newline", entry("a.swd", "Zwei\nZeilen"), "Zwei?Zeilen (a.swd)"},
        {"C0, DEL, C1", entry("b.swd", std::string("\x01" "A\x1f" "B\x7f" "C\x80" "D\x9f" "E\xa0", 11)),
         "?A?B?C?D?E\xa0 (b.swd)"},
        {"a tab and a C1 character in the file name", entry("c\t\xc2\x85.swd", "C"), "C (c??.swd)"},
        {"a stray byte of a name that is no UTF-8", entry("d\x85.swd", "D"), "D (d?.swd)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line, mapListLine(c.e)) << c.what;
}

// The field holds 200 Latin-1 characters; on disk each umlaut is two bytes of UTF-8, and the
// file system's limit of 255 bytes, less the seven the writer's temporary name adds, is what
// refuses a name then.
TEST(MapList, SaveNamesAreRefusedForTheirOwnReason) {
    // The fill constructor of std::string repeats one byte only; an umlaut in UTF-8 is a piece of
    // two.
    const auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int k = 0; k < times; ++k) text += piece;
        return text;
    };
    // The extension counts: 122 umlauts make 244 bytes, ".swd" makes 248, and one more "k" makes
    // 249, which is refused. 50 umlauts with 150 letters come to 254.
    const struct {
        const char* what;
        std::string typed;
        SaveNameFault fault;
        std::string path;
    } cases[] = {
        {"a plain name", "insel", SaveNameFault::None, "WORLDS/insel.swd"},
        {"with its extension", "insel.wld", SaveNameFault::None, "WORLDS/insel.wld"},
        {"200 characters", std::string(200, 'k'), SaveNameFault::None, "WORLDS/" + std::string(200, 'k') + ".swd"},
        {"40 umlauts in 200 characters", repeated("\xfc", 40) + std::string(160, 'k'), SaveNameFault::None,
         "WORLDS/" + repeated("\xc3\xbc", 40) + std::string(160, 'k') + ".swd"},
        {"122 umlauts and the extension: 248 bytes", repeated("\xe4", 122), SaveNameFault::None,
         "WORLDS/" + repeated("\xc3\xa4", 122) + ".swd"},
        {"one byte more", repeated("\xe4", 122) + "k", SaveNameFault::TooLong, ""},
        {"50 umlauts in 200 characters", repeated("\xdf", 50) + std::string(150, 'k'), SaveNameFault::TooLong, ""},
        {"no name", "", SaveNameFault::Empty, ""},
        {"a folder", "fehlt/k.swd", SaveNameFault::Slash, ""},
        {"out of the folder", "../k.swd", SaveNameFault::Slash, ""},
        {"dots inside", "a..b", SaveNameFault::DotDot, ""},
        {"two dots alone", "..", SaveNameFault::DotDot, ""},
        {"a hidden file", ".k", SaveNameFault::LeadingDot, ""},
    };
    // With another limit the cases of 248 and 249 bytes would no longer stand on either side of
    // it.
    static_assert(SAVE_NAME_MAX == 248, "the cases count on the usual limit");
    for (const auto& c : cases) {
        // A refused name must leave the caller's path as it was, so the empty paths in the table
        // are never compared.
        std::string path = "unchanged";
        EXPECT_EQ(int(c.fault), int(mapSavePath(c.typed, path))) << c.what;
        EXPECT_EQ(c.fault == SaveNameFault::None ? c.path : "unchanged", path) << c.what;
    }
}

}  // namespace
