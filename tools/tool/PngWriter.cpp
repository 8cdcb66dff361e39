#include "tool/PngWriter.h"

PngWriter::PngWriter(const std::string& path, int width, int height, bool alpha) {
    refusal_ = resolveSaveTarget(path.c_str(), target_);
    if (refusal_ != MapWriteError::None) return;
    file_ = std::fopen(target_.c_str(), "wb");
    if (!file_) return;
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png_) return;
    info_ = png_create_info_struct(png_);
    if (!info_ || setjmp(png_jmpbuf(png_))) return;
    png_init_io(png_, file_);
    png_set_IHDR(png_, info_, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png_, info_);
    ok_ = true;
}

PngWriter::~PngWriter() { release(); }

bool PngWriter::writeRow(const uint8_t* row) {
    if (!ok_) return false;
    if (setjmp(png_jmpbuf(png_))) {
        ok_ = false;
        return false;
    }
    png_write_row(png_, row);
    return true;
}

bool PngWriter::finish() {
    if (ok_) {
        if (setjmp(png_jmpbuf(png_))) {
            ok_ = false;
        } else {
            png_write_end(png_, info_);
        }
    }
    if (file_ && std::fflush(file_) != 0) ok_ = false;
    release();
    return ok_;
}

void PngWriter::release() {
    if (png_) png_destroy_write_struct(&png_, &info_);
    png_ = nullptr;
    info_ = nullptr;
    if (file_ && std::fclose(file_) != 0) ok_ = false;
    file_ = nullptr;
}
