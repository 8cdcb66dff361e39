#pragma once
// An 8-bit RGB or RGBA PNG file written row by row. libpng reports errors by a long jump;
// every call here catches its own, so a failure comes back as false, never as an abort.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>

class PngWriter {
public:
    // Creates `path` and writes the image header; ok() tells whether that worked.
    PngWriter(const std::string& path, int width, int height, bool alpha);
    // Releases everything without ending the image: an unfinished file stays incomplete.
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool ok() const { return ok_; }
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
};
