// tervala-icon OUTDIR: writes the editor's desktop icon at every size as
// OUTDIR/NxN/apps/tervala-mapeditor.png, the layout of the hicolor icon theme. The build runs
// it; the install copies OUTDIR into share/icons/hicolor.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "datakit/AppIcon.h"
#include "tool/PngWriter.h"

namespace {

uint8_t channel(float v) { return uint8_t(std::lround(std::min(255.0f, std::max(0.0f, v)))); }

bool writeIcon(const datakit::Canvas& icon, const std::string& path) {
    PngWriter png(path, icon.width(), icon.height(), true);
    std::vector<uint8_t> row(size_t(icon.width()) * 4);
    for (int y = 0; y < icon.height() && png.ok(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const datakit::Rgba& p = icon.at(x, y);
            uint8_t* out = &row[size_t(x) * 4];
            out[0] = channel(p.r), out[1] = channel(p.g), out[2] = channel(p.b), out[3] = channel(p.a * 255);
        }
        png.writeRow(row.data());
    }
    return png.finish();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tervala-icon OUTDIR\n");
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
