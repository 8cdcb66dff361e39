// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed PictureStore indices (and the one fixed PaletteStore slot) that follow from the
// start-up load order.

constexpr int PIC_SPLASH = 0;
constexpr int PIC_MENU_FIRST = 1;  // 1..23: menu backgrounds SETUP000 .. SETUP990
constexpr int PIC_WORLD = 24;
constexpr int PIC_WORLD_MASK = 25;
constexpr int PIC_FONT_11 = 26;
constexpr int PIC_FONT_9 = 831;
constexpr int PIC_FONT_14 = 1636;
constexpr int FONT_GLYPH_SLOTS = 115;
constexpr int FONT_COLOURS = 7;

constexpr int PIC_MAP_FRAME_640 = 2441;
constexpr int PIC_MAP_FRAME_800 = 2444;
constexpr int PIC_MAP_FRAME_1024 = 2447;
constexpr int PIC_MAP_FRAME_1280_LEFT = 2450;
constexpr int PIC_MAP_FRAME_1280_RIGHT = 2451;
constexpr int PIC_CORNER_TOP_LEFT = 2454;  // .. 2457: top-right, bottom-left, bottom-right
constexpr int PIC_BAR_BACKGROUND = 2466;
constexpr int PIC_CURSOR = 2467;
constexpr int PIC_CURSOR_PRESSED = 2468;
constexpr int PIC_CURSOR_RIGHT = 2469;
constexpr int PIC_TEST_PICTURE = 2470;

constexpr int PIC_WINDOW_TOP_LEFT = 2473;
constexpr int PIC_WINDOW_TOP_RIGHT = 2474;
constexpr int PIC_WINDOW_LEFT = 2475;
constexpr int PIC_WINDOW_RIGHT = 2476;
constexpr int PIC_WINDOW_BOTTOM = 2477;
constexpr int PIC_WINDOW_BACKGROUND = 2478;
constexpr int PIC_TITLE_BAR = 2479;
constexpr int PIC_TITLE_BAR_FOCUSED = 2480;
constexpr int PIC_TITLE_BAR_HOVER = 2481;
constexpr int PIC_WINDOW_BOTTOM_CORNER = 2482;
constexpr int PIC_RESIZE_BOX = 2483;
constexpr int PIC_CLOSE_BOX = 2484;
constexpr int PIC_MINIMIZE_BOX = 2485;
constexpr int PIC_RESIZE_BOX_PRESSED = 2487;
constexpr int PIC_CLOSE_BOX_PRESSED = 2488;
constexpr int PIC_MINIMIZE_BOX_PRESSED = 2489;
constexpr int PIC_RESIZE_BOX_HOVER = 2491;
constexpr int PIC_CLOSE_BOX_HOVER = 2492;
constexpr int PIC_MINIMIZE_BOX_HOVER = 2493;

constexpr int PIC_SCHEME_FIRST = 2495;  // button colour schemes 2495, 2497, .. 2505
constexpr int PIC_SCHEME_LAST = 2505;
constexpr int PIC_SCHEME_FRAME_FIRST = 2507;  // .. 2512: each scheme's darker frame texture
constexpr int PIC_BUTTON_BACKGROUND = 2500;
constexpr int PIC_QUICK_LOAD_SAVE = 2516;
constexpr int PIC_SCROLL_UP = 2517;
constexpr int PIC_SCROLL_DOWN = 2518;
constexpr int PIC_QUIT_YES = 2523;
constexpr int PIC_QUIT_NO = 2524;

constexpr int PIC_TERRAIN_BUTTONS_GREENLAND = 2529;
constexpr int PIC_TERRAIN_BUTTONS_WASTELAND = 2546;
constexpr int PIC_TERRAIN_BUTTONS_WINTER = 2562;
constexpr int PIC_RESOURCE_MARKER_FIRST = 2596;  // .. 2599
constexpr int PIC_HQ_FLAG_FIRST = 2655;          // .. 2661, by player number modulo 7
constexpr int PIC_ANIMAL_BASE = 2662;            // animal n (1..6) is 2662 + n

// Cursor markers, by what a press on the map does.
constexpr int PIC_MARKER_CUT = 2645;
constexpr int PIC_MARKER_TREES = 2646;
constexpr int PIC_MARKER_RAISE = 2647;
constexpr int PIC_MARKER_LOWER = 2648;
constexpr int PIC_MARKER_TEXTURE = 2649;
constexpr int PIC_MARKER_LANDSCAPE = 2650;
constexpr int PIC_MARKER_PLAYER = 2651;
constexpr int PIC_MARKER_LOWER_RESOURCE = 2652;
constexpr int PIC_MARKER_RAISE_RESOURCE = 2653;
constexpr int PIC_MARKER_ANIMALS = 2654;
constexpr int PIC_MARKER_CASTLE = 2706;
constexpr int PIC_MARKER_HARBOUR = 2707;

constexpr int PIC_TEX_GREENLAND = 2669;  // 8-bit texture; its 32-bit copy follows
constexpr int PIC_TEX_WASTELAND = 2671;
constexpr int PIC_TEX_WINTER = 2673;
constexpr int PIC_MISSION_FIRST = 2675;

constexpr int PIC_LANDSCAPE_FIRST = 2698;
constexpr int PIC_LANDSCAPE_LAST = 3503;
constexpr int PIC_VIEW_MARKER = 2701;

// The 8-bit map view's palette: the slot the open map's landscape palette is loaded into.
constexpr int PALETTE_LANDSCAPE_VIEW = 3;
