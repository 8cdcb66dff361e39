// SPDX-License-Identifier: GPL-3.0-or-later
// The run-length copies of keyed pictures draw exactly what the store pictures draw.
#include <gtest/gtest.h>

#include <string>

#include "data/PictureStore.h"
#include "data/RunLengthCache.h"
#include "support/SurfacePixels.h"

namespace {

// The last valid index of the store.
constexpr int SLOT = PICTURE_CAPACITY - 1;
constexpr int W = 24, H = 10;

// An 8-bit keyed frame: index 0 transparent in the middle, a border of indices 1..4, and
// index 5 whose colour equals the key's colour when `aliasKey` is set.
SDL_Surface* makeFrame(bool aliasKey) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 8, 0, 0, 0, 0);
    // With `aliasKey`, index 5 is black like index 0. The indices still differ in the frame, but
    // their colours no longer tell an opaque pixel from a transparent one.
    SDL_Color colours[6] = {{0, 0, 0, 0}, {200, 30, 30, 0}, {30, 200, 30, 0}, {30, 30, 200, 0}, {90, 90, 90, 0},
                            {aliasKey ? Uint8(0) : Uint8(250), 0, 0, 0}};
    SDL_SetPalette(s, SDL_LOGPAL | SDL_PHYSPAL, colours, 0, 6);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The border is 3 columns and 2 rows thick, and 1 + (x + y) % 5 runs through indices 1
            // to 5: pixel (0, 0) gets 1 and pixel (4, 0) gets 5.
            const bool border = x < 3 || y < 2 || x >= W - 3 || y >= H - 2;
            static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = Uint8(border ? 1 + (x + y) % 5 : 0);
        }
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0);
    return s;
}

SDL_Surface* makeTarget(int depth) {
    // Six columns and four rows larger than the frame, so a blit at (3, 2) leaves an equal margin
    // of background on all sides.
    SDL_Surface* t = SDL_CreateRGBSurface(SDL_SWSURFACE, W + 6, H + 4, depth, 0, 0, 0, 0);
    if (depth == 8) {
        SDL_Color grey[256];
        // Differs from the frame's palette, so frame indices have to be translated to target
        // indices instead of copied.
        for (int k = 0; k < 256; ++k) grey[k] = {Uint8(k), Uint8(255 - k), Uint8(k / 2), 0};
        SDL_SetPalette(t, SDL_LOGPAL, grey, 0, 256);
    }
    return t;
}

// Both ways of drawing onto a patterned background; empty when every pixel agrees.
std::string difference(SDL_Surface* direct, SDL_Surface* cached, SDL_Surface* a, SDL_Surface* b) {
    // Both targets get the same background, which shows through transparent pixels. The largest
    // value is 29 * 7 + 13 * 13 = 372, which the mask turns into 116 on an 8-bit target.
    for (SDL_Surface* t : {a, b})
        for (int y = 0; y < t->h; ++y)
            for (int x = 0; x < t->w; ++x) {
                SDL_Rect r = {Sint16(x), Sint16(y), 1, 1};
                SDL_FillRect(t, &r, Uint32(x * 7 + y * 13) & (t->format->BitsPerPixel == 8 ? 0xFF : 0xFFFFFF));
            }
    blitAt(a, direct, 3, 2);
    blitAt(b, cached, 3, 2);
    // Compares raw pixel values and stops at the first mismatch in row order. The direct blit
    // counts as the expected result.
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (rawPixel(a, x, y) != rawPixel(b, x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                       std::to_string(rawPixel(b, x, y)) + ", expected " + std::to_string(rawPixel(a, x, y));
    return "";
}

TEST(RunLengthCache, CopiesDrawWhatTheStorePictureDraws) {
    struct Case {
        int depth;
        bool aliasKey;
        bool expectCopy;
    };
    for (const Case c : {Case{32, false, true}, Case{8, false, true}, Case{16, false, true}, Case{32, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.depth << "-bit target" << (c.aliasKey ? ", opaque colour equal to the key" : ""));
        SDL_Surface* frame = makeFrame(c.aliasKey);
        // The slot borrows the frame; the test keeps ownership and has to empty the slot before
        // freeing it.
        PictureStore[SLOT].surface = frame;
        SDL_Surface* a = makeTarget(c.depth);
        SDL_Surface* b = makeTarget(c.depth);
        RunLengthCache cache;
        SDL_Surface* drawn = cache.get(SLOT, b);
        // A pointer other than the frame means that a copy was made. In the aliased case the cache
        // hands back the store's own surface.
        EXPECT_EQ(drawn != frame, c.expectCopy);
        EXPECT_EQ(difference(frame, drawn, a, b), "");
        EXPECT_EQ(cache.get(SLOT, b), drawn) << "made again without a change";
        // The cache lets go of its copy while the frame still exists; the test itself frees just
        // the frame and the targets.
        cache.clear();
        PictureStore[SLOT].surface = nullptr;
        SDL_FreeSurface(frame);
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}

TEST(RunLengthCache, FollowsTheStorePictureAndTheTargetPalette) {
    SDL_Surface* first = makeFrame(false);
    PictureStore[SLOT].surface = first;
    SDL_Surface* a = makeTarget(8);
    SDL_Surface* b = makeTarget(8);
    RunLengthCache cache;
    // A copy for the first palette has to exist already, or the palette change below would have
    // nothing stale to expose.
    ASSERT_NE(cache.get(SLOT, b), first);

    // A target palette changed in place: the copy's colour indices must follow.
    SDL_Color red[256];
    for (SDL_Color& c : red) c = {255, 0, 0, 0};
    // Exactly the colour of frame index 1, so those pixels must now come out as index 9.
    red[9] = {200, 30, 30, 0};
    // Both targets take the same palette because `difference` compares indices, not colours.
    SDL_SetPalette(a, SDL_LOGPAL, red, 0, 256);
    SDL_SetPalette(b, SDL_LOGPAL, red, 0, 256);
    EXPECT_EQ(difference(first, cache.get(SLOT, b), a, b), "");

    // The store's picture replaced (a reloaded game folder).
    SDL_Surface* second = makeFrame(false);
    // Pixel (0, 0) was 1 in the first frame, so drawing a stale copy would differ at target pixel
    // (3, 2).
    static_cast<Uint8*>(second->pixels)[0] = 3;
    PictureStore[SLOT].surface = second;
    // The second frame was made while the first was alive, so their addresses differ. The next
    // `get` runs with the first already freed and must not read it.
    SDL_FreeSurface(first);
    EXPECT_EQ(difference(second, cache.get(SLOT, b), a, b), "");

    PictureStore[SLOT].surface = nullptr;
    // An emptied slot gives null even though a copy was made for it earlier.
    EXPECT_EQ(cache.get(SLOT, b), nullptr);
    SDL_FreeSurface(second);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

}  // namespace
