// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copies of store pictures converted to the format of the surface they are drawn on, with
// a run-length encoded colour key: for big, mostly transparent pictures drawn every frame
// (the map view's frame), SDL then copies the opaque runs and skips the transparent ones
// instead of converting and testing every pixel. A copy is only used when it draws exactly
// the pixels the store picture would; it is made on first use and again when the store's
// picture or the target format changes.
#include <SDL.h>

#include <vector>

class RunLengthCache {
public:
    RunLengthCache() = default;
    RunLengthCache(const RunLengthCache&) = delete;
    RunLengthCache& operator=(const RunLengthCache&) = delete;
    ~RunLengthCache() { clear(); }

    // What to blit for picture `index` onto surfaces of `target`'s format: the copy, or the
    // store's own picture when it has no colour key or no exact copy can be made; null when
    // the store has no such picture.
    SDL_Surface* get(int index, const SDL_Surface* target);
    void clear();

private:
    struct Entry {
        int index = -1;
        SDL_Surface* source = nullptr;
        Uint8 bitsPerPixel = 0;
        Uint32 masks[3] = {};
        std::vector<SDL_Color> palette;
        SDL_Surface* copy = nullptr;  // null: the store picture is drawn
    };
    std::vector<Entry> entries_;
};
