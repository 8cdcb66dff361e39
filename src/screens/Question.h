// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A yes/no question over the screen: yes goes on with what was asked, no (or closing the
// window) leaves everything as it was. One question shows at a time; asking again while one
// shows replaces its text and what yes does, and brings it to the top.
#include <cstdint>
#include <functional>
#include <string>

int32_t questionWindow(int32_t code);
constexpr int32_t QUESTION_YES = 1;
constexpr int32_t QUESTION_NO = 2;

// `title` and `text` are Latin-1; the text may hold newlines, three lines fit.
void askQuestion(const char* title, std::string text, std::function<void()> yes);
