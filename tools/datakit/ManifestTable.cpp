// SPDX-License-Identifier: GPL-3.0-or-later
// Where every picture of the stand-in game folder stands, what it is and how big it is.
// The archives are written from these rows in order, so a row's first index is where its
// first picture lands once the editor has loaded the files in its fixed order.
#include "datakit/ManifestTable.h"

namespace datakit {

// Two tables lay out the PictureStore indexes as consecutive runs: STARTUP covers 0..2697 and
// LANDSCAPE goes on from 2698 to 3503. A row ties an inclusive index range to its archive, its
// storage kind, its picture size and the painter that draws it. A picture's index follows from its
// place in the sequence, so the filler rows matter as much as the drawn ones: dropping one would
// move everything behind it. Painters such as treeArt work from the index, the offset inside the
// row and the landscape, so they depend on where a row begins. The two accessors at the end hand
// the tables out by const reference.
const char* const SETUP_FILES[24] = {"SETUP997", "SETUP000", "SETUP010", "SETUP011", "SETUP012", "SETUP013",
                                     "SETUP014", "SETUP015", "SETUP666", "SETUP667", "SETUP801", "SETUP802",
                                     "SETUP803", "SETUP804", "SETUP805", "SETUP806", "SETUP810", "SETUP811",
                                     "SETUP895", "SETUP896", "SETUP897", "SETUP898", "SETUP899", "SETUP990"};

namespace {

using S = Source;
using K = Kind;

// Bar icons are sized so that each sits centred on its 37 x 32 button background: the
// icon's offset from the button's corner, taken from the icon positions, on both sides.
const std::vector<TableRow> STARTUP = {
    {0, 0, S::Lbm, K::Lbm, "splash with the program name (SETUP997)", 640, 480, splashArt},
    {1, 23, S::Lbm, K::Lbm, "menu backgrounds SETUP000 .. SETUP990 (2: start menu, 3: test menu, 5: options)", 640, 480, menuBackgroundArt},
    {24, 24, S::Lbm, K::Lbm, "world picture (WORLD)", 640, 480, worldArt},
    {25, 25, S::Lbm, K::Lbm, "world mask (WORLDMSK)", 640, 480, worldMaskArt},

    {26, 830, S::Editres, K::Font, "font size 11: 115 glyphs x 7 colours", 0, 11, nullptr},
    {831, 1635, S::Editres, K::Font, "font size 9: 115 glyphs x 7 colours", 0, 9, nullptr},
    {1636, 2440, S::Editres, K::Font, "font size 14: 115 glyphs x 7 colours", 0, 14, nullptr},
    {2441, 2441, S::Editres, K::Keyed, "map view frame 640 x 480, source of the pieced frame", 640, 480, mapFrameArt},
    {2442, 2443, S::Editres, K::Filler, "unused", 1, 1, fillerArt},
    {2444, 2444, S::Editres, K::Keyed, "map view frame 800 x 600", 800, 600, mapFrameArt},
    {2445, 2446, S::Editres, K::Filler, "unused", 1, 1, fillerArt},
    {2447, 2447, S::Editres, K::Keyed, "map view frame 1024 x 768", 1024, 768, mapFrameArt},
    {2448, 2449, S::Editres, K::Filler, "unused", 1, 1, fillerArt},
    {2450, 2451, S::Editres, K::Keyed, "map view frame 1280 x 1024, left and right half", 640, 1024, mapFrameArt},
    {2452, 2453, S::Editres, K::Filler, "unused", 1, 1, fillerArt},
    {2454, 2457, S::Editres, K::Keyed, "corner ornaments: top-left, top-right, bottom-left, bottom-right", 28, 28, cornerOrnamentArt},
    {2458, 2465, S::Editres, K::Filler, "unused", 1, 1, fillerArt},
    {2466, 2466, S::Editres, K::Keyed, "icon bar background", 488, 40, barBackgroundArt},
    {2467, 2469, S::Editres, K::Keyed, "mouse cursor: normal, pressed, right button", 20, 26, mouseCursorArt},
    {2470, 2470, S::Editres, K::Keyed, "test picture of the test screens", 96, 72, testPictureArt},
    {2471, 2472, S::Editres, K::Filler, "unused", 1, 1, fillerArt},
    {2473, 2474, S::Editres, K::Keyed, "window frame: top-left and top-right corner", 20, 20, windowFrameArt},
    {2475, 2476, S::Editres, K::Opaque, "window frame: left and right border (client x offset 4)", 4, 64, windowFrameArt},
    {2477, 2477, S::Editres, K::Opaque, "window frame: bottom border", 64, 4, windowFrameArt},
    {2478, 2478, S::Editres, K::Opaque, "window background", 64, 64, windowBackgroundArt},
    {2479, 2481, S::Editres, K::Opaque, "title bar: normal, focused, hovered (client y offset 20)", 64, 20, titleBarArt},
    {2482, 2482, S::Editres, K::Opaque, "window frame: bottom corners", 6, 4, windowFrameArt},
    {2483, 2485, S::Editres, K::Keyed, "resize, close and minimise box", 20, 20, windowBoxArt},
    {2486, 2486, S::Editres, K::Filler, "unused", 1, 1, fillerArt},
    {2487, 2489, S::Editres, K::Keyed, "resize, close and minimise box, pressed", 20, 20, windowBoxArt},
    {2490, 2490, S::Editres, K::Filler, "unused", 1, 1, fillerArt},
    {2491, 2493, S::Editres, K::Keyed, "resize, close and minimise box, hovered", 20, 20, windowBoxArt},
    {2494, 2494, S::Editres, K::Repeat, "the archive's last picture a second time", 20, 20, nullptr},

    {2495, 2506, S::Editio, K::Opaque, "button schemes: marked and inner texture of 2495, 2497, .. 2505", 64, 64, schemeTextureArt},
    {2507, 2512, S::Editio, K::Opaque, "button schemes: edge texture of 2495, 2497, .. 2505", 64, 64, schemeTextureArt},
    {2513, 2513, S::Editio, K::Keyed, "bar icon: build help", 29, 30, barIconArt},
    {2514, 2515, S::Editio, K::Filler, "unused", 1, 1, fillerArt},
    {2516, 2516, S::Editio, K::Keyed, "quick load and quick save icon", 36, 30, quickLoadSaveArt},
    {2517, 2518, S::Editio, K::Keyed, "scroll arrows: up, down", 12, 10, scrollArrowArt},
    {2519, 2520, S::Editio, K::Filler, "unused", 1, 1, fillerArt},
    {2521, 2521, S::Editio, K::Keyed, "bar icon: main menu", 29, 30, barIconArt},
    {2522, 2522, S::Editio, K::Filler, "unused", 1, 1, fillerArt},
    {2523, 2524, S::Editio, K::Keyed, "quit question: yes, no", 64, 64, quitAnswerArt},
    {2525, 2525, S::Editio, K::Keyed, "bar icon: overview", 33, 34, barIconArt},
    {2526, 2527, S::Editio, K::Filler, "unused", 1, 1, fillerArt},
    {2528, 2528, S::Editio, K::Repeat, "the archive's last picture a second time", 1, 1, nullptr},

    {2529, 2545, S::Editbob, K::Keyed, "terrain buttons, greenland (16 textures, then random meadow)", 32, 32, textureButtonArt},
    {2546, 2561, S::Editbob, K::Keyed, "terrain buttons, wasteland (16 textures)", 32, 32, textureButtonArt},
    {2562, 2578, S::Editbob, K::Keyed, "terrain buttons, winter (16 textures, then random meadow)", 32, 32, textureButtonArt},
    {2579, 2591, S::Editbob, K::Keyed, "tree buttons", 32, 32, treeButtonArt},
    {2592, 2595, S::Editbob, K::Filler, "unused", 1, 1, fillerArt},
    {2596, 2599, S::Editbob, K::Keyed, "resource markers and buttons: coal, iron, gold, granite", 20, 16, resourceMarkerArt},
    {2600, 2607, S::Editbob, K::Filler, "unused", 1, 1, fillerArt},
    {2608, 2608, S::Editbob, K::Keyed, "bar icon: trees", 29, 34, barIconArt},
    {2609, 2609, S::Editbob, K::Keyed, "bar icon: resources", 29, 24, barIconArt},
    {2610, 2611, S::Editbob, K::Keyed, "bar icons: terrain, height", 29, 30, barIconArt},
    {2612, 2612, S::Editbob, K::Keyed, "bar icon: players", 29, 28, barIconArt},
    {2613, 2613, S::Editbob, K::Keyed, "bar icon: landscape", 29, 34, barIconArt},
    {2614, 2614, S::Editbob, K::Keyed, "bar icon: animals", 31, 32, barIconArt},
    {2615, 2615, S::Editbob, K::Keyed, "bar icon: world creation", 37, 34, barIconArt},
    {2616, 2620, S::Editbob, K::Filler, "unused", 1, 1, fillerArt},
    {2621, 2636, S::Editbob, K::Keyed, "landscape object buttons (greenland, wasteland extra, winter)", 32, 32, landscapeButtonArt},
    {2637, 2637, S::Editbob, K::Filler, "unused", 1, 1, fillerArt},
    {2638, 2643, S::Editbob, K::Keyed, "animal buttons 1 .. 6", 32, 32, animalButtonArt},
    {2644, 2644, S::Editbob, K::Filler, "unused", 1, 1, fillerArt},
    {2645, 2646, S::Editbob, K::Keyed, "cursor markers: cut, trees", 20, 20, cursorMarkerArt},
    {2647, 2648, S::Editbob, K::Keyed, "cursor markers: raise (upward triangle), lower (downward triangle)", 16, 13, cursorMarkerArt},
    {2649, 2654, S::Editbob, K::Keyed, "cursor markers: texture, landscape, player, resource -, resource +, animals", 20, 20, cursorMarkerArt},
    {2655, 2661, S::Editbob, K::Keyed, "headquarters flags of the seven player colours", 16, 22, flagArt},
    {2662, 2662, S::Editbob, K::Filler, "unused (animal 0)", 1, 1, fillerArt},
    {2663, 2668, S::Editbob, K::Keyed, "animals 1 .. 6", 26, 20, animalArt},

    {2669, 2670, S::Texture, K::Texture, "greenland texture (TEX5), 8-bit then 32-bit", 256, 256, nullptr},
    {2671, 2672, S::Texture, K::Texture, "wasteland texture (TEX6), 8-bit then 32-bit", 256, 256, nullptr},
    {2673, 2674, S::Texture, K::Texture, "winter texture (TEX7), 8-bit then 32-bit", 256, 256, nullptr},

    {2675, 2675, S::Mission, K::Keyed, "mission banner (test screen picture)", 48, 48, missionArt},
    {2676, 2676, S::Mission, K::Keyed, "mission ship", 48, 40, missionArt},
    {2677, 2683, S::Mission, K::Keyed, "landscape objects 0x18 .. 0x1E: ruins and bones", 30, 32, missionArt},
    {2684, 2689, S::Mission, K::Keyed, "mission buildings", 40, 40, missionArt},
    {2690, 2690, S::Mission, K::Keyed, "fortress (test window picture)", 64, 56, missionArt},
    {2691, 2697, S::Mission, K::Keyed, "mission buildings", 40, 40, missionArt},
};

// The three landscape types share this one layout, and painters such as treeArt vary the picture
// by the landscape in their request. Tree blocks mostly start 15 apart, 8 frames and 7 fillers:
// 2724, 2739 and so on to 2799. The next block breaks the step and starts at 2807, right behind
// frame 2806, after which 2822 and 2837 follow 15 apart again. treeArt repeats these nine first
// indexes and landscapeObjectArt tests the object ranges by absolute index, so moving a row here
// means changing them too. The last row pads 595 entries to reach 3503.
const std::vector<TableRow> LANDSCAPE = {
    {2698, 2700, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2701, 2701, S::Landscape, K::Keyed, "overview map: view marker", 13, 13, viewMarkerArt},
    {2702, 2705, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2706, 2707, S::Landscape, K::Keyed, "cursor markers: castle and harbour flattening", 20, 20, cursorMarkerArt},
    {2708, 2708, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2709, 2714, S::Landscape, K::Keyed, "build help: flag, small, medium, large, mine, harbour", 16, 16, buildHelpArt},
    {2715, 2723, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2724, 2731, S::Landscape, K::Keyed, "trees 0xC4/0x30: 8 frames", 36, 52, treeArt},
    {2732, 2738, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2739, 2746, S::Landscape, K::Keyed, "trees 0xC4/0x70: 8 frames", 36, 52, treeArt},
    {2747, 2753, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2754, 2761, S::Landscape, K::Keyed, "trees 0xC4/0xB0: 8 frames", 36, 52, treeArt},
    {2762, 2768, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2769, 2776, S::Landscape, K::Keyed, "trees 0xC4/0xF0: 8 frames", 36, 52, treeArt},
    {2777, 2783, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2784, 2791, S::Landscape, K::Keyed, "trees 0xC5/0x30: 8 frames", 36, 52, treeArt},
    {2792, 2798, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2799, 2806, S::Landscape, K::Keyed, "trees 0xC5/0x70: 8 frames", 36, 52, treeArt},
    {2807, 2814, S::Landscape, K::Keyed, "trees 0xC5/0xB0: 8 frames", 36, 52, treeArt},
    {2815, 2821, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2822, 2829, S::Landscape, K::Keyed, "trees 0xC5/0xF0: 8 frames", 36, 52, treeArt},
    {2830, 2836, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2837, 2844, S::Landscape, K::Keyed, "trees 0xC6/0x30: 8 frames", 36, 52, treeArt},
    {2845, 2851, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2852, 2860, S::Landscape, K::Keyed, "landscape objects 0xC8/0x00 .. 0x08", 30, 32, landscapeObjectArt},
    {2861, 2861, S::Landscape, K::Keyed, "landscape object 0xC8/0x09: standing stone (also its button)", 24, 40, landscapeObjectArt},
    {2862, 2862, S::Landscape, K::Keyed, "landscape object 0xC8/0x0A", 30, 32, landscapeObjectArt},
    {2863, 2863, S::Landscape, K::Filler, "unused (0xC8/0x0B)", 1, 1, fillerArt},
    {2864, 2867, S::Landscape, K::Keyed, "landscape objects 0xC8/0x0C .. 0x0F (2867 also 0xCC/0)", 30, 32, landscapeObjectArt},
    {2868, 2873, S::Landscape, K::Keyed, "granite 0xCC/1 .. 6 (2873 also 0xCD/0)", 30, 32, landscapeObjectArt},
    {2874, 2879, S::Landscape, K::Keyed, "granite 0xCD/1 .. 6", 30, 32, landscapeObjectArt},
    {2880, 2890, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2891, 2895, S::Landscape, K::Keyed, "landscape objects 0xC8/0x10 .. 0x14", 30, 32, landscapeObjectArt},
    {2896, 2897, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2898, 2898, S::Landscape, K::Keyed, "landscape object 0xC8/0x22", 30, 32, landscapeObjectArt},
    {2899, 2900, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2901, 2903, S::Landscape, K::Keyed, "landscape objects 0xC8/0x25 .. 0x27", 30, 32, landscapeObjectArt},
    {2904, 2907, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
    {2908, 2908, S::Landscape, K::Keyed, "landscape object 0xC8/0x16", 30, 32, landscapeObjectArt},
    {2909, 3503, S::Landscape, K::Filler, "unused", 1, 1, fillerArt},
};

}  // namespace

// Returns the table itself, not a copy. It is filled during start-up of the program, so a global
// in another file must not read it from its own initialiser. Look at a row's kind before calling
// its painter: the Font, Texture and Repeat rows hold nullptr there. A row stands for last - first
// + 1 entries, so 26..830 is 805, which is 115 glyphs in 7 colours. The length also has to fit the
// painter: 2579..2591 is 13 entries, exactly the size of the array treeButtonArt indexes by
// offset, and a longer row would read past its end.
const std::vector<TableRow>& startupTable() { return STARTUP; }
// The same initialisation rule holds here, but these rows all have a painter and are either Keyed
// or Filler. The first row begins at 2698, one past the last start-up row, and indexes stay
// absolute: entry 2852 is number 154 counted from the start of this table. No column names the
// landscape, so whoever paints from the rows has to supply it. To give an unused index a picture,
// split its filler range and keep the neighbours in place, as 2904..2907, 2908 and 2909..3503 do;
// each row must start at the previous last plus one.
const std::vector<TableRow>& landscapeTable() { return LANDSCAPE; }

}  // namespace datakit
