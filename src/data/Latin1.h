// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's texts are Latin-1 bytes (the fonts draw them); file names and the desktop's
// window titles are UTF-8. Characters Latin-1 lacks become '?'.
#include <string>

inline std::string utf8FromLatin1(const std::string& latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The character of the UTF-8 sequence at `k` and the bytes it takes; 0 bytes for a stray byte
// that begins no whole sequence.
inline size_t utf8SequenceAt(const std::string& utf8, size_t k, unsigned& code) {
    const unsigned char c = static_cast<unsigned char>(utf8[k]);
    const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || k + size_t(length) > utf8.size()) return 0;
    code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (int j = 1; j < length; ++j) {
        const unsigned char next = static_cast<unsigned char>(utf8[k + size_t(j)]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    return size_t(length);
}

inline std::string latin1FromUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t k = 0; k < utf8.size();) {
        unsigned code = 0;
        const size_t length = utf8SequenceAt(utf8, k, code);
        if (length == 0) {  // a stray byte is taken as Latin-1 already
            out += utf8[k++];
            continue;
        }
        out += code < 0x100 ? char(code) : '?';
        k += length;
    }
    return out;
}

// Text for the desktop (the window title), which takes well-formed UTF-8 alone: UTF-8 stays as
// it is, a byte that begins no well-formed character (a file name written in Latin-1) is taken
// as Latin-1, and a control character (below 0x20, 0x7F..0x9F) shows as '?', as the program's
// own fonts show it.
inline std::string desktopUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size();) {
        unsigned code = 0;
        size_t length = utf8SequenceAt(text, k, code);
        // Overlong forms, surrogates and characters past U+10FFFF are not UTF-8 either.
        const unsigned shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
        if (length == 0 || code < shortest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            code = static_cast<unsigned char>(text[k]);
            length = 1;
        }
        if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            out += '?';
        else if (code >= 0x80 && length == 1)
            out += utf8FromLatin1(std::string(1, text[k]));
        else
            out.append(text, k, length);
        k += length;
    }
    return out;
}

// The text with every control byte (below 0x20, 0x7F, 0x80..0x9F) shown as '?': a map's
// header or a file name may hold any byte, and the fonts would draw a newline as the start of
// another line over the next one.
inline std::string printableLatin1(std::string text) {
    for (char& c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F)) c = '?';
    }
    return text;
}
