#include "screens/QuitQuestion.h"

// Placeholder until the screen is built.
int32_t quitQuestion(int32_t) { return 0; }
