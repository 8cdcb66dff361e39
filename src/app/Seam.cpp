/*
 * Sends each clock, mouse and sleep call either to SDL or to one shared fake record, chosen anew
 * on every call. The setters write that record even while no fake is installed, but installFake
 * replaces it whole, so it has to come before them. removeFake clears it and hands the calls back
 * to SDL.
 */
#include "app/Seam.h"

#include <SDL.h>

namespace seam {
namespace {
struct Fake {
    bool installed = false;
    uint32_t ticks = 0;
    uint8_t buttons = 0;
    int x = 0, y = 0;
};
Fake fake;
}  // namespace

uint32_t ticks() { return fake.installed ? fake.ticks : SDL_GetTicks(); }

uint8_t mouseState(int* x, int* y) {
    if (!fake.installed) return SDL_GetMouseState(x, y);
    if (x) *x = fake.x;
    if (y) *y = fake.y;
    return fake.buttons;
}

void warpMouse(uint16_t x, uint16_t y) {
    if (!fake.installed) {
        SDL_WarpMouse(x, y);
        return;
    }
    fake.x = x;
    fake.y = y;
}

void delay(uint32_t ms) {
    if (fake.installed)
        fake.ticks += ms;
    else
        SDL_Delay(ms);
}

void installFake(uint32_t startTicks) { fake = Fake{true, startTicks, 0, 0, 0}; }
void removeFake() { fake = Fake{}; }
bool fakeInstalled() { return fake.installed; }
void setTicks(uint32_t ms) { fake.ticks = ms; }
void advanceTicks(uint32_t ms) { fake.ticks += ms; }
void setMouse(uint8_t buttons, int x, int y) {
    fake.buttons = buttons;
    fake.x = x;
    fake.y = y;
}

}  // namespace seam
