#pragma once
// An 8-bit RGB or RGBA PNG file written row by row. libpng reports errors by a long jump;
// every call here catches its own, so a failure comes back as false, never as an abort.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "map/MapFile.h"

class PngWriter {
public:
    // Creates `path` and writes the image header; ok() tells whether that worked. The target
    // is held to the map writer's rules: written through links, refused (and left alone)
    // when it is not a regular file or may not be written; refusal() then says why.
    PngWriter(const std::string& path, int width, int height, bool alpha);
    // Releases everything without ending the image: an unfinished file stays incomplete.
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool ok() const { return ok_; }
    MapWriteError refusal() const { return refusal_; }
    // The file written: the end of the path's links.
    const std::string& target() const { return target_; }
    // One row of width × 3 (RGB) or width × 4 (RGBA) bytes, top row first.
    bool writeRow(const uint8_t* row);
    // Ends the image and closes the file; true only when every step so far succeeded.
    bool finish();

private:
    void release();

    std::FILE* file_ = nullptr;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    bool ok_ = false;
    MapWriteError refusal_ = MapWriteError::None;
    std::string target_;
};
