// SPDX-License-Identifier: GPL-3.0-or-later
// Resizing and heightmap import, each against a baseline measured in the same iteration:
// BM_Resize grows a 1024 x 1024 map of the sample continent's ground by 128 on every side
// against one whole recompute of the 1280 x 1280 result (target: ratio at most 2);
// BM_HeightmapImport decodes a 4096 x 4096 16-bit grey PNG and imports it into a 1024 x 1024
// map against decoding the same file with libpng alone, rows into one buffer (target: ratio at
// most 2). Time is the work; `ratio`, its total over the baseline's.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchScene.h"
#include "data/GreyPng.h"
#include "editor/Heightmap.h"
#include "editor/Resize.h"
#include "editor/WholeMapPass.h"
#include "map/NewMap.h"

namespace {

using bench::millisecondsOf;

std::unique_ptr<MapData> sampleMap(int side) {
    std::unique_ptr<MapData> map(createNewMap(side, side, 0, 0x08, 0, 0x08));
    if (!map || !bench::fillWithSample(*map)) return nullptr;
    computeWholeMap(*map, WholeMapPositions::Computed);
    return map;
}

void BM_Resize(benchmark::State& state) {
    const int grow = int(state.range(0));
    std::unique_ptr<MapData> map;
    bench::silenced([&] {
        bench::editor();  // the game folder with the sample
        map = sampleMap(1024);
        return true;
    });
    if (!map) return state.SkipWithError("no sample map");
    double total = 0, baseline = 0;
    for (auto _ : state) {
        std::unique_ptr<MapData> resized;
        const double t = millisecondsOf([&] { resized = resizeMap(*map, {grow, grow, grow, grow}, std::nullopt); });
        if (!resized) return state.SkipWithError("the resize failed");
        baseline += millisecondsOf([&] { computeWholeMap(*resized, WholeMapPositions::Computed); });
        total += t;
        state.SetIterationTime(t / 1000);
    }
    state.counters["recompute_ms"] = baseline / double(state.iterations());
    state.counters["ratio"] = total / baseline;
}

// A 4096 x 4096 heightmap as a painted one looks: broad hills and a grain of noise over them,
// which keeps the compressed data from being trivially small.
const std::vector<uint8_t>& largeHeightmap() {
    static std::vector<uint8_t> file;
    if (!file.empty()) return file;
    constexpr uint32_t SIDE = 4096;
    std::vector<uint16_t> pixels(size_t(SIDE) * SIDE);
    uint32_t noise = 1;
    for (uint32_t y = 0; y < SIDE; ++y)
        for (uint32_t x = 0; x < SIDE; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double hills = std::sin(x * 0.0031) * std::cos(y * 0.0023) + std::sin((x + y) * 0.0071) * 0.5;
            pixels[size_t(y) * SIDE + x] = uint16_t(std::lround(30000 + hills * 20000) + (noise >> 24));
        }
    if (!encodeGreyPng16(SIDE, SIDE, pixels.data(), file)) file.clear();
    return file;
}

struct Memory {
    const uint8_t* data;
    size_t size, at;
};

void readMemory(png_structp png, png_bytep out, size_t count) {
    Memory& m = *static_cast<Memory*>(png_get_io_ptr(png));
    if (count > m.size - m.at) png_error(png, "the file ends early");
    std::memcpy(out, m.data + m.at, count);
    m.at += count;
}

// libpng alone: the rows as the file holds them, into one buffer, no transformation.
bool decodePlainly(const std::vector<uint8_t>& file, std::vector<uint8_t>& pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Memory memory{file.data(), file.size(), 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &memory, readMemory);
    png_read_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info), height = png_get_image_height(png, info);
    pixels.resize(rowBytes * height);
    for (size_t y = 0; y < height; ++y) png_read_row(png, pixels.data() + y * rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void BM_HeightmapImport(benchmark::State& state) {
    std::unique_ptr<MapData> map;
    bench::silenced([&] {
        bench::editor();
        map = sampleMap(1024);
        return true;
    });
    const std::vector<uint8_t>& file = largeHeightmap();
    if (!map || file.empty()) return state.SkipWithError("no map or no picture");
    double total = 0, baseline = 0;
    std::vector<uint8_t> plain;
    for (auto _ : state) {
        bool ok = true;
        baseline += millisecondsOf([&] { ok = decodePlainly(file, plain); });
        const double t = millisecondsOf([&] {
            GreyPicture picture;
            ok = decodeGreyPng(file.data(), file.size(), picture).ok() && importHeightmap(*map, picture, HeightmapOptions()) && ok;
        });
        if (!ok) return state.SkipWithError("the import failed");
        total += t;
        state.SetIterationTime(t / 1000);
    }
    state.counters["libpng_ms"] = baseline / double(state.iterations());
    state.counters["png_MiB"] = double(file.size()) / (1 << 20);
    state.counters["ratio"] = total / baseline;
}

}  // namespace

BENCHMARK(BM_Resize)->ArgName("grow")->Arg(128)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightmapImport)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
