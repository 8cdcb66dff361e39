// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/Question.h"

#include <utility>

#include "screens/ScreenHost.h"
#include "ui/ScreenKit.h"
#include "ui/UiFont.h"

namespace {

// Puts a yes/no question on screen and runs the caller's action if the answer is yes.
// askQuestion() keeps the action in pending and the strings in texts, then builds the window; its
// buttons report to questionWindow(), which closes the window and either runs the action or drops
// it.
UiWindow* window = nullptr;
std::function<void()> pending;
// The window keeps pointers to its texts: a replaced question's window, closing at the end of
// the frame, still holds the other pair.
struct Texts {
    std::string title, text;
};
Texts texts[2];
int current = 0;

void build() {
    const int w = screenHost->screenWidth, h = screenHost->screenHeight;
    window = registerOrDestroy(new UiWindow(questionWindow, QUESTION_NO, int16_t(w / 2 - 140), int16_t(h / 2 - 60),
                                            280, 120, texts[current].title.c_str(), PIC_WINDOW_BACKGROUND,
                                            WINDOW_CLOSABLE));
    if (!window) return;
    window->makeDialog(QUESTION_YES, QUESTION_NO);
    window->addText(texts[current].text.c_str(), 10, 6, 9, 5);
    window->addButton(questionWindow, QUESTION_YES, 30, 65, 90, 20, colourScheme(0), "Ja", -1);
    window->addButton(questionWindow, QUESTION_NO, 150, 65, 90, 20, colourScheme(1), "Nein", -1);
}

}  // namespace

int32_t questionWindow(int32_t code) {
    if (!screenHost) return 0;
    forgetUnlessRegistered(window);
    switch (code) {
    case QUESTION_YES: {
        requestClose(window);
        // The action is taken out of pending before it runs, since it may itself ask a question:
        // clearing pending afterwards would wipe the new action.
        std::function<void()> yes = std::move(pending);
        pending = nullptr;
        if (yes) yes();
        break;
    }
    case QUESTION_NO:
    case Close:
        requestClose(window);
        pending = nullptr;
        break;
    default: break;
    }
    return 0;
}

void askQuestion(const char* newTitle, std::string newText, std::function<void()> yes) {
    if (!screenHost) return;
    forgetUnlessRegistered(window);
    // Replaced even when the same question is already showing, as equal texts can come with a
    // different action.
    pending = std::move(yes);
    if (window && texts[current].title == newTitle && texts[current].text == newText) {
        screenHost->registerWindow(window);  // to the top, over the window it was asked from
        return;
    }
    requestClose(window);
    // build() reads texts[current], so the switch and the new strings must come before it.
    current = 1 - current;
    texts[current] = Texts{newTitle, std::move(newText)};
    build();
}
