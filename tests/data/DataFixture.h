// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the loader tests: a scratch folder that is the working directory for the
// test, empty stores before and after, and ways to look at what a load stored.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "data/PictureStore.h"
#include "data/ShadingTable.h"
#include "formats/GameFormats.h"
#include "support/SurfacePixels.h"
#include "support/TempFolder.h"

namespace datatest {

// Index 7 is the only black, so "the index nearest to black" is 7, not the first index.
constexpr uint8_t BLACK_INDEX = 7;
inline formats::Palette testPalette() {
    formats::Palette p;
    for (int i = 0; i < 256; ++i) p[i] = {uint8_t(i), uint8_t(255 - i), 128};
    p[BLACK_INDEX] = {0, 0, 0};
    return p;
}

inline void setSlot(PaletteSlot& slot, const formats::Palette& p) {
    for (int i = 0; i < 256; ++i) slot.colors[i] = {p[i].r, p[i].g, p[i].b, 0};
}

// Picture with pixels from 8 to 247 (never BLACK_INDEX), hotspot (seed, -seed); with
// `clearEvery`, the pixels where (x + y + seed) % clearEvery == 0 get `t` instead.
inline formats::Picture patternPicture(uint16_t w, uint16_t h, int seed, uint8_t t = 0, int clearEvery = 0) {
    formats::Picture p;
    p.width = w;
    p.height = h;
    p.nx = int16_t(seed);
    p.ny = int16_t(-seed);
    p.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t v = uint8_t((x * 3 + y * 5 + seed) % 240 + 8);
            if (clearEvery && (x + y + seed) % clearEvery == 0) v = t;
            p.pixels[size_t(y) * w + x] = v;
        }
    return p;
}

// The 8-bit surface's pixels as palette indices, row-major.
inline std::vector<uint8_t> indices(SDL_Surface* s) {
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) out.push_back(uint8_t(rawPixel(s, x, y)));
    return out;
}

// First differing pixel, described for a failure message; empty when equal.
inline std::string firstDifference(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& got, int width) {
    if (expected.size() != got.size())
        return "size " + std::to_string(expected.size()) + " expected, got " + std::to_string(got.size());
    for (size_t i = 0; i < got.size(); ++i)
        if (expected[i] != got[i])
            return "pixel (" + std::to_string(i % width) + "," + std::to_string(i / width) + "): expected " +
                   std::to_string(expected[i]) + ", got " + std::to_string(got[i]);
    return "";
}

inline long pictureCount() { return nextPicture - PictureStore; }
inline long shadowCount() { return nextShadow - ShadowStore; }
inline long paletteCount() { return nextPalette - PaletteStore; }

// Runs each test in a fresh scratch folder with empty stores and the test palette in slot 0
// (the current palette).
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.emplace();
        ASSERT_FALSE(dir_->path().empty());
        resetStores();
        setSlot(PaletteStore[0], testPalette());
    }
    void TearDown() override {
        resetStores();
        dir_.reset();
    }

    // Writes `bytes` as `name` in the scratch folder and loads it.
    intptr_t load(const std::string& name, const formats::Bytes& bytes, int type, bool paletteOnly = false) {
        makeParents(name);
        EXPECT_TRUE(formats::writeFile(name, bytes)) << name;
        return loadGameFile(name.c_str(), type, paletteOnly);
    }
    intptr_t loadLst(const std::vector<formats::Item>& items, bool paletteOnly = false) {
        return load("TEST.LST", formats::writeLst(items), FILE_LST, paletteOnly);
    }

    static void makeParents(const std::string& path) {
        for (size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1))
            if (at > 0) mkdir(path.substr(0, at).c_str(), 0700);
    }

private:
    std::optional<TemporaryWorkingDir> dir_;
};

}  // namespace datatest
