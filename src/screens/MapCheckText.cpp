// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/MapCheckText.h"

#include "data/Formatted.h"

namespace {

// Turns the map check's numeric results into Latin-1 German text. germanProblemLine chooses the
// sentence by problem kind and leaves headquarters faults to headquartersLine; the column headings
// and the unfair lines share one word table, indexed by figure number. Nothing is kept between
// calls: lines come back as new strings, headings as pointers to literals.
struct FigureWords {
    const char* one;   // after the number 1
    const char* many;  // after any other, and as the heading
};

// The deposit kinds by resource value (0x41.. gold, 0x49.. iron, 0x51.. coal, 0x59.. granite),
// the four kinds the "Rohstoffe" window's markers show.
const FigureWords FIGURE_WORDS[CHECK_FIGURES] = {
    {"Bauplatz", "Baupl\xe4tze"}, {"Baum", "B\xe4ume"}, {"Stein", "Steine"}, {"Wasser", "Wasser"},
    {"Gold", "Gold"},             {"Eisen", "Eisen"},  {"Kohle", "Kohle"},  {"Granit", "Granit"},
};

int shown(int player) { return player + 1; }

// The fair share as a German decimal: "0,8". The fonts have no multiplication sign, so the
// lines write "x".
std::string fairShareText() {
    // %g drops trailing zeros, so a share of 4/5 gives "0.8", which the loop turns into "0,8".
    std::string text = formatted("%g", double(FAIR_SHARE_NUMERATOR) / FAIR_SHARE_DENOMINATOR);
    for (char& c : text)
        if (c == '.') c = ',';
    return text;
}

std::string headquartersLine(const MapProblem& p) {
    switch (p.fault) {
    case HeadquartersFault::PlayerCount:
        // Here value is the stated player count and largest the number of headquarters; a largest
        // of 1 takes the singular, 0 takes "Hauptquartiere".
        return formatted("Spielerzahl %d, aber %d Hauptquartier%s", p.value, p.largest, p.largest == 1 ? "" : "e");
    case HeadquartersFault::RecordWithout:
        return formatted("Eintrag von Spieler %d zeigt auf kein Hauptquartier", shown(p.player));
    case HeadquartersFault::NotRecorded:
        return formatted("Hauptquartier von Spieler %d fehlt im Eintrag", shown(p.player));
    case HeadquartersFault::BeyondRecords:
        return formatted("Spieler %d: h\xf6" "chstens %d Spieler in der Karte", shown(p.player), MAP_PLAYER_SLOTS);
    case HeadquartersFault::Twice: return formatted("Spieler %d hat zwei Hauptquartiere", shown(p.player));
    case HeadquartersFault::NoLargeSite:
        return formatted("Hauptquartier von Spieler %d ohne Platz f\xfcr ein gro\xdf" "es Haus", shown(p.player));
    case HeadquartersFault::None: break;
    }
    // None and values without a case end here, so the problem still gets a readable line.
    return "Hauptquartiere passen nicht zu den Eintr\xe4gen";
}

}  // namespace

const char* germanFigureName(int figure) {
    // An index outside the table gives an empty string, not null, so the result can be measured or
    // drawn unchecked.
    return figure >= 0 && figure < CHECK_FIGURES ? FIGURE_WORDS[figure].many : "";
}

std::string germanProblemLine(const MapProblem& p) {
    switch (p.kind) {
    case ProblemKind::Unreachable:
        return formatted("Spieler %d erreicht Spieler %d nicht", shown(p.player), shown(p.other));
    case ProblemKind::Unfair: {
        const bool known = p.figure >= 0 && p.figure < CHECK_FIGURES;
        // Exactly 1 takes the singular, so 0 reads "0 B\xe4ume"; an unknown figure gets no word
        // rather than a read past the table.
        const char* words = !known ? "" : p.value == 1 ? FIGURE_WORDS[p.figure].one : FIGURE_WORDS[p.figure].many;
        return formatted("Spieler %d: %d %s, weniger als %s x %d", shown(p.player), p.value, words,
                         fairShareText().c_str(), p.largest);
    }
    case ProblemKind::Headquarters: break;
    }
    return headquartersLine(p);
}

std::string germanProblemCount(size_t count) {
    if (count == 0) return "Keine Probleme";
    if (count == 1) return "Ein Problem";
    return formatted("%zu Probleme", count);
}
