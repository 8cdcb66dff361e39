// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Termination.h"

#include <signal.h>

namespace {

volatile sig_atomic_t requested = 0;

// Only async-signal-safe work here: the flag. A second signal changes nothing, so that the
// SIGHUP a logout sends after its SIGTERM does not cut the recovery copy short.
void onTerminationSignal(int) { requested = 1; }

}  // namespace

void installTerminationHandlers() {
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    const int signals[] = {SIGTERM, SIGHUP, SIGINT};
    for (int s : signals) sigaddset(&action.sa_mask, s);
    // Reads and writes in progress go on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : signals) sigaction(s, &action, nullptr);
}

bool terminationRequested() { return requested != 0; }
