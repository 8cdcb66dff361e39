#pragma once
// The few places that read SDL's clock or mouse state, or sleep, go through here,
// so tests can drive time and buttons without a screen and without sleeping.
#include <cstdint>

namespace seam {

uint32_t ticks();                          // SDL_GetTicks
uint8_t mouseState(int* x, int* y);        // SDL_GetMouseState; x, y may be null
void warpMouse(uint16_t x, uint16_t y);    // SDL_WarpMouse
void delay(uint32_t ms);                   // SDL_Delay

// Test control. Once a fake is installed, the functions above read it instead of SDL;
// warpMouse moves the fake pointer and delay only advances the fake clock.
void installFake(uint32_t startTicks = 0);
void removeFake();
bool fakeInstalled();
void setTicks(uint32_t ms);
void advanceTicks(uint32_t ms);
void setMouse(uint8_t buttons, int x, int y);

}  // namespace seam
