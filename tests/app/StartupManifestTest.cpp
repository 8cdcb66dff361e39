// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and landscape loading on the data kit's game folder: every picture the manifest
// names must sit at its index with its size, hotspot, pixels and colours, and the palette
// cursors must leave the landscape palette where the 8-bit map view takes it from.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/StartupData.h"
#include "app/StartupLog.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "datakit/DataKit.h"
#include "datakit/Manifest.h"
#include "editor/MapEditorView.h"
#include "support/AppHarness.h"

namespace {

using datakit::StoredPicture;

uint32_t fnv(uint32_t hash, uint32_t value) {
    for (int i = 0; i < 4; ++i) hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 16777619u;
    return hash;
}

uint32_t paletteChecksum(const formats::Palette& p) {
    uint32_t hash = 2166136261u;
    for (const formats::Rgb& c : p) hash = fnv(hash, uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
    return hash;
}

uint32_t surfacePaletteChecksum(const SDL_Surface* s) {
    formats::Palette p{};
    if (s->format->palette)
        for (int i = 0; i < 256 && i < s->format->palette->ncolors; ++i)
            p[size_t(i)] = {s->format->palette->colors[i].r, s->format->palette->colors[i].g, s->format->palette->colors[i].b};
    return paletteChecksum(p);
}

// The colour a picture pixel shows: its palette colour, black where it is transparent.
uint32_t shownColour(const StoredPicture& e, size_t i) {
    const uint8_t index = e.picture.pixels[i];
    const formats::Rgb c = (*e.palette)[index];
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// What differs between a store entry and the manifest's picture; empty when nothing does.
// 8-bit entries are compared by index and palette, the 32-bit texture copies by colour.
std::string mismatch(const PictureEntry& got, const StoredPicture& want) {
    std::ostringstream out;
    if (!got.surface) return "no surface";
    const formats::Picture& p = want.picture;
    if (!want.trueColourCopy && (got.width != p.width || got.height != p.height || got.nx != p.nx || got.ny != p.ny))
        out << "size/hotspot " << got.width << "x" << got.height << " (" << got.nx << "," << got.ny << "), expected "
            << p.width << "x" << p.height << " (" << p.nx << "," << p.ny << ")";
    if (got.surface->w != p.width || got.surface->h != p.height) {
        out << " surface " << got.surface->w << "x" << got.surface->h;
        return out.str();
    }
    const int depth = got.surface->format->BytesPerPixel;
    if (depth != (want.trueColourCopy ? 4 : 1)) {
        out << " surface of " << depth << " bytes per pixel";
        return out.str();
    }
    if (!want.trueColourCopy && surfacePaletteChecksum(got.surface) != paletteChecksum(*want.palette))
        out << " palette differs from the intended one";
    SDL_LockSurface(got.surface);
    uint32_t gotSum = 2166136261u, wantSum = 2166136261u;
    std::string firstDifference;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t i = size_t(y) * p.width + x;
            const uint8_t* row = static_cast<const uint8_t*>(got.surface->pixels) + y * got.surface->pitch;
            uint32_t g, w;
            if (want.trueColourCopy) {
                uint8_t r, gr, b;
                SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], got.surface->format, &r, &gr, &b);
                g = uint32_t(r) << 16 | uint32_t(gr) << 8 | b;
                w = p.pixels[i] == 0 ? 0 : shownColour(want, i);
            } else {
                g = row[x];
                w = p.pixels[i];
            }
            gotSum = fnv(gotSum, g);
            wantSum = fnv(wantSum, w);
            if (g != w && firstDifference.empty())
                firstDifference = " first at (" + std::to_string(x) + "," + std::to_string(y) + "): " +
                                  std::to_string(g) + " instead of " + std::to_string(w);
        }
    SDL_UnlockSurface(got.surface);
    if (gotSum != wantSum) out << " pixel checksum " << gotSum << " instead of " << wantSum << firstDifference;
    return out.str();
}

// Checks a range of the store against the manifest; stops listing after a few failures.
void expectStoreHolds(const std::vector<StoredPicture>& expected) {
    int failures = 0;
    for (const StoredPicture& want : expected) {
        const std::string problem = mismatch(PictureStore[want.index], want);
        if (problem.empty()) continue;
        ADD_FAILURE() << "PictureStore[" << want.index << "] (" << want.role << "): " << problem;
        if (++failures == 10) return;
    }
}

class StartupManifestTest : public AppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeGameFolder(folder.path())) << "the data kit could not write " << folder.path();
        CapturedStdout capture;
        loaded = loadStartupData();
        log = capture.finish();
        ASSERT_TRUE(loaded) << log;
    }
    TemporaryWorkingDir folder;
    bool loaded = false;
    std::string log;
};

TEST_F(StartupManifestTest, EveryPictureSitsAtItsIndexInItsColours) {
    EXPECT_EQ(log, fullStartupLog());
    EXPECT_EQ(log.find("failure"), std::string::npos);
    EXPECT_EQ(nextPicture - PictureStore, PIC_LANDSCAPE_FIRST);
    EXPECT_EQ(currentPalette - PaletteStore, datakit::STARTUP_CURRENT_PALETTE);
    EXPECT_EQ(nextPalette - PaletteStore, datakit::STARTUP_NEXT_PALETTE);

    const std::vector<StoredPicture>& expected = datakit::expectedStartupPictures();
    ASSERT_EQ(expected.size(), size_t(PIC_LANDSCAPE_FIRST));
    expectStoreHolds(expected);

    // The side bar is made from the bar picture with palette slot 0: the interface palette.
    formats::Palette slot0{};
    for (int i = 0; i < 256; ++i) slot0[size_t(i)] = {PaletteStore[0].colors[i].r, PaletteStore[0].colors[i].g, PaletteStore[0].colors[i].b};
    EXPECT_EQ(paletteChecksum(slot0), paletteChecksum(datakit::interfacePalette()));
}

TEST_F(StartupManifestTest, EachLandscapeFillsItsRangeAndThe8BitViewPalette) {
    // Opening maps of every type in a row, as the editor does: each replaces the last.
    for (int type : {0, 1, 2, 0}) {
        SCOPED_TRACE("landscape type " + std::to_string(type));
        MapEditorView view;
        std::string landscapeLog;
        {
            CapturedStdout capture;
            ASSERT_TRUE(view.openView(nullptr, 32, 32, type, 8, 4, 5));
            landscapeLog = capture.finish();
        }
        const std::string archive = "/DATA/MAP0" + std::to_string(type) + ".LST...";
        EXPECT_EQ(landscapeLog, "\nLoading palette from file: " + archive + "\nLoading file: " + archive +
                                    "\nLoading palette from file: /GFX/PALETTE/PAL" + std::to_string(5 + type) + ".BBM...");
        EXPECT_EQ(nextPicture - PictureStore, PIC_LANDSCAPE_LAST + 1);
        expectStoreHolds(datakit::expectedLandscapePictures(type));

        formats::Palette slot{};
        for (int i = 0; i < 256; ++i) {
            const SDL_Color& c = PaletteStore[datakit::LANDSCAPE_VIEW_PALETTE].colors[i];
            slot[size_t(i)] = {c.r, c.g, c.b};
        }
        EXPECT_EQ(paletteChecksum(slot), paletteChecksum(datakit::landscapePalette(type)))
            << "palette slot " << datakit::LANDSCAPE_VIEW_PALETTE << " is not the landscape palette";
        view.closeView();
        EXPECT_EQ(PictureStore[PIC_VIEW_MARKER].surface, nullptr);
        EXPECT_EQ(nextPicture - PictureStore, PIC_LANDSCAPE_FIRST);
    }
}

}  // namespace
