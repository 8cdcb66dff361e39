// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/RunLengthCache.h"

#include <cstring>

#include "data/PictureStore.h"

namespace {

// Keeps one converted copy per picture index, along with the source pointer and target format it
// was made from. On each request get compares those with the present ones, and only a mismatch
// sends the picture through runLengthCopy, which converts it, has keepsEveryPixel check it and
// then asks for run-length encoding. Palettes are stored by value, so a palette edited in place is
// noticed too; formats without one are stored as an empty list.
std::vector<SDL_Color> paletteOf(const SDL_PixelFormat* f) {
    if (!f->palette) return {};
    return std::vector<SDL_Color>(f->palette->colors, f->palette->colors + f->palette->ncolors);
}

bool samePalette(const std::vector<SDL_Color>& a, const SDL_PixelFormat* f) {
    const int n = f->palette ? f->palette->ncolors : 0;
    return size_t(n) == a.size() && (n == 0 || std::memcmp(a.data(), f->palette->colors, n * sizeof(SDL_Color)) == 0);
}

Uint32 pixelAt(const SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 3: return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
    default: return *reinterpret_cast<const Uint32*>(p);
    }
}

// Converting maps every colour the way a blit does, but an opaque colour can land on the
// converted key value: then the copy would hide it, and it is not used.
bool keepsEveryPixel(SDL_Surface* source, SDL_Surface* copy) {
    // pixelAt reads memory directly, so surfaces that need locking are refused and the store
    // picture is drawn instead.
    if (SDL_MUSTLOCK(source) || SDL_MUSTLOCK(copy)) return false;
    // Example: with key 0xFF00FF in 24 bits, an opaque 0xFE00FE also becomes 0xF81F in a 5-6-5
    // format, equal to the converted key, so the copy is rejected.
    const Uint32 key = source->format->colorkey, copyKey = copy->format->colorkey;
    for (int y = 0; y < source->h; ++y)
        for (int x = 0; x < source->w; ++x)
            if ((pixelAt(source, x, y) == key) != (pixelAt(copy, x, y) == copyKey)) return false;
    return true;
}

SDL_Surface* runLengthCopy(SDL_Surface* source, const SDL_Surface* target) {
    SDL_Surface* copy = SDL_ConvertSurface(source, target->format, SDL_SWSURFACE | SDL_SRCCOLORKEY);
    if (!copy) return nullptr;
    // The pixel check must precede the request for encoding, since an encoded surface needs
    // locking and its pixels can't be read directly.
    if (!(copy->flags & SDL_SRCCOLORKEY) || !keepsEveryPixel(source, copy) ||
        SDL_SetColorKey(copy, SDL_SRCCOLORKEY | SDL_RLEACCEL, copy->format->colorkey) != 0) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    return copy;
}

}  // namespace

// The cache or the store owns the result, so the caller must not free it. A copy stays valid until
// clear or until a later call for the same index rebuilds it. Since an index has one copy, drawing
// it alternately on 16-bit and 32-bit targets converts it every time.
SDL_Surface* RunLengthCache::get(int index, const SDL_Surface* target) {
    if (index < 0 || index >= PICTURE_CAPACITY) return nullptr;
    SDL_Surface* source = PictureStore[index].surface;
    if (!source || !target || !(source->flags & SDL_SRCCOLORKEY)) return source;
    const SDL_PixelFormat* f = target->format;
    Entry* entry = nullptr;
    for (Entry& e : entries_)
        if (e.index == index) entry = &e;
    if (!entry) {
        entries_.emplace_back();
        // Taken after the insertion, because growing the vector may move its entries.
        entry = &entries_.back();
        entry->index = index;
    }
    const bool current = entry->source == source && entry->bitsPerPixel == f->BitsPerPixel &&
                         entry->masks[0] == f->Rmask && entry->masks[1] == f->Gmask && entry->masks[2] == f->Bmask &&
                         samePalette(entry->palette, f);
    if (!current) {
        if (entry->copy) SDL_FreeSurface(entry->copy);
        entry->source = source;
        entry->bitsPerPixel = f->BitsPerPixel;
        entry->masks[0] = f->Rmask, entry->masks[1] = f->Gmask, entry->masks[2] = f->Bmask;
        entry->palette = paletteOf(f);
        // A null result is remembered as well, so a failed conversion isn't repeated until the
        // source or format changes.
        entry->copy = runLengthCopy(source, target);
    }
    return entry->copy ? entry->copy : source;
}

void RunLengthCache::clear() {
    for (Entry& e : entries_)
        if (e.copy) SDL_FreeSurface(e.copy);
    entries_.clear();
}
