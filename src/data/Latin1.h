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

inline std::string latin1FromUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t k = 0; k < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[k]);
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool valid = length > 0 && k + size_t(length) <= utf8.size();
        unsigned code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        for (int j = 1; valid && j < length; ++j) {
            const unsigned char next = static_cast<unsigned char>(utf8[k + size_t(j)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {  // a stray byte is taken as Latin-1 already
            out += char(c);
            ++k;
            continue;
        }
        out += code < 0x100 ? char(code) : '?';
        k += size_t(length);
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
