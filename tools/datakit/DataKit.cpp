#include "datakit/DataKit.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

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

}  // namespace

}  // namespace datakit

bool writeGameFolder(const std::string& outDir) {
    using namespace datakit;
    const GameData& d = gameData();
    if (!d.fontsFound) {
        std::fprintf(stderr, "tervala-datakit: the DejaVu fonts are missing (%s)\n", TERVALA_FONT_PATH);
        return false;
    }
    std::error_code error;
    for (const char* dir : {"GFX/PICS", "GFX/TEXTURES", "GFX/PALETTE", "DATA/TEXTURES", "DATA/IO", "WORLDS"}) {
        std::filesystem::create_directories(outDir + "/" + dir, error);
        if (error) return false;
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

    // The interface palette comes first in EDITRES, so its pictures are made with it; EDITIO
    // has none and takes the copy the second pass left in slot 1; EDITBOB brings it a third
    // time into slot 2, which the mission archives then use as well.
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
    return ok && writeSampleMaps(outDir + "/WORLDS");
}
