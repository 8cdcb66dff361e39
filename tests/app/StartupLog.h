// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The log of a start-up that finds every file, line by line as the console shows it.
#include <string>

// Every entry begins with a newline and ends in "..."; a failed load would add "failure" right
// there, so this text matches only a clean run. SETUP998 is absent because it is tried only when
// SETUP997 fails.
inline std::string fullStartupLog() {
    std::string log;
    for (const char* name : {"SETUP997", "SETUP000", "SETUP010", "SETUP011", "SETUP012", "SETUP013", "SETUP014",
                             "SETUP015", "SETUP666", "SETUP667", "SETUP801", "SETUP802", "SETUP803", "SETUP804",
                             "SETUP805", "SETUP806", "SETUP810", "SETUP811", "SETUP895", "SETUP896", "SETUP897",
                             "SETUP898", "SETUP899", "SETUP990", "WORLD", "WORLDMSK"})
        log += std::string("\nLoading file: /GFX/PICS/") + name + ".LBM...";
    // The .IDX archives appear twice, first for their palettes and then for their pictures. The
    // .LST archives here have a single line.
    log += "\nLoading file: /DATA/TEXTURES/GOU5.DAT..."
           "\nLoading file: /DATA/TEXTURES/GOU6.DAT..."
           "\nLoading file: /DATA/TEXTURES/GOU7.DAT..."
           "\nLoading palette from file: /DATA/EDITRES.IDX..."
           "\nLoading file: /DATA/EDITRES.IDX..."
           "\nLoading palette from file: /DATA/IO/EDITIO.IDX..."
           "\nLoading file: /DATA/IO/EDITIO.IDX..."
           "\nLoading file: /DATA/EDITBOB.LST..."
           "\nLoading file: /GFX/TEXTURES/TEX5.LBM..."
           "\nLoading file: /GFX/TEXTURES/TEX6.LBM..."
           "\nLoading file: /GFX/TEXTURES/TEX7.LBM...";
    // Gives six lines, MIS0BOBS to MIS5BOBS, which end the log.
    for (int i = 0; i <= 5; ++i) log += "\nLoading file: /DATA/MIS" + std::to_string(i) + "BOBS.LST...";
    return log;
}
