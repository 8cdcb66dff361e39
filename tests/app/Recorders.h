// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Callbacks that record what they are called with, so a test can tell which window (by the
// callback it was built with) received an event.
#include <cstdint>
#include <vector>

#include "ui/UiCallback.h"

constexpr int RECORDERS = 4;

inline std::vector<int32_t>& recordedCalls(int id) {
    static std::vector<int32_t> calls[RECORDERS];
    return calls[id];
}

inline void clearRecordedCalls() {
    for (int id = 0; id < RECORDERS; ++id) recordedCalls(id).clear();
}

template <int Id>
int32_t recorder(int32_t code) {
    recordedCalls(Id).push_back(code);
    return 0;
}

inline UiCallback recorderFor(int id) {
    static const UiCallback callbacks[RECORDERS] = {recorder<0>, recorder<1>, recorder<2>, recorder<3>};
    return callbacks[id];
}
