// SPDX-License-Identifier: GPL-3.0-or-later
#include "datakit/DataKit.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "datakit/Fonts.h"
#include "datakit/GameData.h"
#include "datakit/SampleMaps.h"

namespace datakit {

namespace {

formats::Item itemFor(const BuiltPicture& b) {
    if (b.row->kind == Kind::Opaque) return formats::rawItem(b.picture);
    return formats::rleItem(b.picture, 0);  // index 0 is black, the colour key of every palette
}

// The pictures of one archive in index order; the repeated last item of an IDX archive is
// left out, since the reader makes it.
std::vector<formats::Item> pictureItems(const std::vector<BuiltPicture>& pictures, Source source, int first = 0,
                                        int last = 1 << 30) {
    std::vector<formats::Item> items;
    for (const BuiltPicture& b : pictures)
        if (b.row->source == source && b.row->kind != Kind::Repeat && b.row->kind != Kind::Font && b.index >= first &&
            b.index <= last)
            items.push_back(itemFor(b));
    return items;
}

std::vector<formats::Item> withPalette(const formats::Palette& palette, std::vector<formats::Item> items) {
    items.insert(items.begin(), formats::paletteItem(palette));
    return items;
}

std::string lbmName(int index) {
    if (index < 24) return SETUP_FILES[index];
    return index == 24 ? "WORLD" : "WORLDMSK";
}

// What failed and why; empty when the folder was written.
std::string writeFolder(const std::string& outDir) {
    // Before anything is built or written: without a face the lettering would silently be
    // missing from the pictures.
    const std::string missing = missingFonts();
    if (!missing.empty()) return missing;
    const GameData& d = gameData();
    if (!d.fontsFound) return "the DejaVu fonts could not draw the bitmap fonts";
    std::error_code error;
    for (const char* dir : {"GFX/PICS", "GFX/TEXTURES", "GFX/PALETTE", "DATA/TEXTURES", "DATA/IO", "WORLDS"}) {
        std::filesystem::create_directories(outDir + "/" + dir, error);
        if (error) return outDir + "/" + dir + ": " + error.message();
    }
    const std::string pics = outDir + "/GFX/PICS/";
    const formats::LbmOptions packed{formats::LbmCompression::ByteRun1, {}};
    bool ok = true;

    for (const BuiltPicture& b : d.startup)
        if (b.row->kind == Kind::Lbm) ok = ok && formats::writeLbmFile(pics + lbmName(b.index) + ".LBM", b.picture, *b.palette, packed);
    ok = ok && formats::writeLbmFile(pics + FALLBACK_SPLASH_FILE + ".LBM", d.fallbackSplash, d.fallbackSplashPalette, packed);

    for (int t = 0; t < 3; ++t) {
        const std::string n = std::to_string(5 + t);
        const BuiltPicture& texture = d.startup[size_t(2669 + 2 * t)];
        ok = ok && formats::writeLbmFile(outDir + "/GFX/TEXTURES/TEX" + n + ".LBM", texture.picture, *texture.palette, packed);
        ok = ok && formats::writeBbmFile(outDir + "/GFX/PALETTE/PAL" + n + ".BBM", d.landscapePalettes[size_t(t)]);
        ok = ok && formats::writeGouFile(outDir + "/DATA/TEXTURES/GOU" + n + ".DAT", d.shadingTables[size_t(t)]);
        ok = ok && formats::writeLstFile(outDir + "/DATA/MAP0" + std::to_string(t) + ".LST",
                                         withPalette(d.landscapePalettes[size_t(t)], pictureItems(d.landscape[size_t(t)], Source::Landscape)));
    }

    // Palette slots through start-up (current = the slot new pictures get, next = the slot
    // the next palette fills):
    //   EDITRES first pass: its one palette into slot 0; current = next - 1 = 0, next = 1.
    //   EDITRES second pass: the pictures get slot 0, the palette again fills slot 1;
    //     then current = next = 2.
    //   EDITIO (no palette): current = next - 1 = 1, the interface palette again; after the
    //     second pass current = next = 2.
    //   EDITBOB starts with the interface palette: it fills slot 2 (current), next = 3; the
    //     textures carry their own palettes and the mission archives use slot 2 as well.
    // So start-up ends with current 2, next 3. A landscape then puts its MAP0x palette into
    // slot 3 (first pass; current = 3 for its pictures), again into 4, and its BBM into 5:
    // slot 3 holds the landscape palette the 8-bit map view is drawn with. Reloading from
    // the cursors recorded after start-up repeats exactly this; reloading from slots 1 and 2
    // instead fills 2, 3 and 4 with the same palette, so slot 3 holds it then too.
    std::vector<formats::Item> editres{formats::paletteItem(d.interfacePalette)};
    for (const auto& glyphs : d.fonts) editres.push_back(formats::fontItem(glyphs, 0));
    for (formats::Item& item : pictureItems(d.startup, Source::Editres)) editres.push_back(std::move(item));
    ok = ok && formats::writeIdxDatFiles(outDir + "/DATA/EDITRES.IDX", editres);
    ok = ok && formats::writeIdxDatFiles(outDir + "/DATA/IO/EDITIO.IDX", pictureItems(d.startup, Source::Editio));
    ok = ok && formats::writeLstFile(outDir + "/DATA/EDITBOB.LST",
                                     withPalette(d.interfacePalette, pictureItems(d.startup, Source::Editbob)));
    for (int m = 0; m < 6; ++m) {
        const int last = m < 5 ? MISSION_FILE_FIRST[m + 1] - 1 : 2697;
        ok = ok && formats::writeLstFile(outDir + "/DATA/MIS" + std::to_string(m) + "BOBS.LST",
                                         pictureItems(d.startup, Source::Mission, MISSION_FILE_FIRST[m], last));
    }
    if (!ok) return formats::lastWriteFailure();
    std::string failure;
    writeSampleMaps(outDir + "/WORLDS", &failure);
    return failure;
}

}  // namespace
}  // namespace datakit

bool writeGameFolder(const std::string& outDir, std::string* failure) {
    std::string why;
    // The format writers refuse pictures their records cannot hold by throwing.
    try {
        why = datakit::writeFolder(outDir);
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (failure) *failure = why;
    return why.empty();
}
