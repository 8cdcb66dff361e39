// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/MapCheckText.h"

#include "data/Formatted.h"
#include "data/Translation.h"

namespace {

struct FigureWords {
    const char* one;   // after the number 1
    const char* many;  // after any other, and as the heading
};

// The deposit kinds by resource value (0x41.. gold, 0x49.. iron, 0x51.. coal, 0x59.. granite),
// the four kinds the "Rohstoffe" window's markers show.
const FigureWords FIGURE_WORDS[CHECK_FIGURES] = {
    {N_("Bauplatz"), N_("Baupl\xe4tze")}, {N_("Baum"), N_("B\xe4ume")},   {N_("Stein"), N_("Steine")},
    {N_("Wasser"), N_("Wasser")},       {N_("Gold"), N_("Gold")},     {N_("Eisen"), N_("Eisen")},
    {N_("Kohle"), N_("Kohle")},         {N_("Granit"), N_("Granit")},
};

int shown(int player) { return player + 1; }

// The fair share as a decimal of the language shown: "0,8" in German, "0.8" in English (the
// catalogue's one-character text is the decimal separator). The fonts have no multiplication
// sign, so the lines write "x".
std::string fairShareText() {
    std::string text = formatted("%g", double(FAIR_SHARE_NUMERATOR) / FAIR_SHARE_DENOMINATOR);
    const char separator = _(",")[0];
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}

std::string headquartersLine(const MapProblem& p) {
    switch (p.fault) {
    case HeadquartersFault::PlayerCount:
        return formatted(p.largest == 1 ? _("Spielerzahl %d, aber %d Hauptquartier")
                                        : _("Spielerzahl %d, aber %d Hauptquartiere"),
                         p.value, p.largest);
    case HeadquartersFault::RecordWithout:
        return formatted(_("Eintrag von Spieler %d zeigt auf kein Hauptquartier"), shown(p.player));
    case HeadquartersFault::NotRecorded:
        return formatted(_("Hauptquartier von Spieler %d fehlt im Eintrag"), shown(p.player));
    case HeadquartersFault::BeyondRecords:
        return formatted(_("Spieler %d: h\xf6" "chstens %d Spieler in der Karte"), shown(p.player), MAP_PLAYER_SLOTS);
    case HeadquartersFault::Twice: return formatted(_("Spieler %d hat zwei Hauptquartiere"), shown(p.player));
    case HeadquartersFault::NoLargeSite:
        return formatted(_("Hauptquartier von Spieler %d ohne Platz f\xfcr ein gro\xdf" "es Haus"), shown(p.player));
    case HeadquartersFault::None: break;
    }
    return _("Hauptquartiere passen nicht zu den Eintr\xe4gen");
}

}  // namespace

const char* germanFigureName(int figure) {
    return figure >= 0 && figure < CHECK_FIGURES ? _(FIGURE_WORDS[figure].many) : "";
}

std::string germanProblemLine(const MapProblem& p) {
    switch (p.kind) {
    case ProblemKind::Unreachable:
        return formatted(_("Spieler %d erreicht Spieler %d nicht"), shown(p.player), shown(p.other));
    case ProblemKind::Unfair: {
        const bool known = p.figure >= 0 && p.figure < CHECK_FIGURES;
        const char* words = !known ? "" : p.value == 1 ? _(FIGURE_WORDS[p.figure].one) : _(FIGURE_WORDS[p.figure].many);
        return formatted(_("Spieler %d: %d %s, weniger als %s x %d"), shown(p.player), p.value, words,
                         fairShareText().c_str(), p.largest);
    }
    case ProblemKind::Headquarters: break;
    }
    return headquartersLine(p);
}

std::string germanProblemCount(size_t count) {
    if (count == 0) return _("Keine Probleme");
    if (count == 1) return _("Ein Problem");
    return formatted(_("%zu Probleme"), count);
}
