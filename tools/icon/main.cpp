// SPDX-License-Identifier: GPL-3.0-or-later
// tervala-icon OUTDIR: writes the editor's desktop icon at every size as
// OUTDIR/NxN/apps/tervala-mapeditor.png, the layout of the hicolor icon theme. The build runs
// it; the install copies OUTDIR into share/icons/hicolor.
// tervala-icon --window-icon FILE.cpp: writes the same art at the window icon's size as the
// C++ array WINDOW_ICON_PIXELS (app/WindowIconPixels.h), which the build compiles into the editor.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/WindowIconPixels.h"
#include "datakit/AppIcon.h"
#include "tool/PngWriter.h"

namespace {

uint8_t channel(float v) { return uint8_t(std::lround(std::min(255.0f, std::max(0.0f, v)))); }

// Row y of the icon as 8-bit RGBA.
void rgbaRow(const datakit::Canvas& icon, int y, std::vector<uint8_t>& row) {
    row.resize(size_t(icon.width()) * 4);
    for (int x = 0; x < icon.width(); ++x) {
        const datakit::Rgba& p = icon.at(x, y);
        uint8_t* out = &row[size_t(x) * 4];
        out[0] = channel(p.r), out[1] = channel(p.g), out[2] = channel(p.b), out[3] = channel(p.a * 255);
    }
}

bool writeIcon(const datakit::Canvas& icon, const std::string& path) {
    PngWriter png(path, icon.width(), icon.height(), true);
    std::vector<uint8_t> row;
    for (int y = 0; y < icon.height() && png.ok(); ++y) {
        rgbaRow(icon, y, row);
        png.writeRow(row.data());
    }
    return png.finish();
}

bool writeWindowIcon(const std::string& path) {
    const datakit::Canvas icon = datakit::paintAppIcon(WINDOW_ICON_SIZE);
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    std::fprintf(out, "// Written by tervala-icon: the desktop icon's art, %d x %d RGBA.\n"
                      "#include \"app/WindowIcon.h\"\n\n"
                      "const uint8_t WINDOW_ICON_PIXELS[WINDOW_ICON_SIZE * WINDOW_ICON_SIZE * 4] = {\n",
                 WINDOW_ICON_SIZE, WINDOW_ICON_SIZE);
    std::vector<uint8_t> row;
    for (int y = 0; y < icon.height(); ++y) {
        rgbaRow(icon, y, row);
        for (size_t k = 0; k < row.size(); ++k) std::fprintf(out, "%d,%s", row[k], k % 32 == 31 ? "\n" : "");
    }
    std::fputs("};\n", out);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--window-icon") {
        if (writeWindowIcon(argv[2])) return 0;
        std::fprintf(stderr, "tervala-icon: could not write %s\n", argv[2]);
        return 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: tervala-icon OUTDIR | --window-icon FILE.cpp\n");
        return 2;
    }
    for (int size : datakit::APP_ICON_SIZES) {
        const std::string dir = std::string(argv[1]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const std::string path = dir + "/tervala-mapeditor.png";
        if (error || !writeIcon(datakit::paintAppIcon(size), path)) {
            std::fprintf(stderr, "tervala-icon: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
