// A Set text (the typesetting text of a block or label, written for LaTeX) as
// runs of styled characters: what the SVG figures and the editor's modern
// view can show of it, and nothing else.
//
// Neither has a layout engine for mathematics, so a Set text is shown as
// plain runs of characters: sub- and superscripts as smaller, raised or
// lowered runs; Greek letters and the common symbols named by commands as
// their Unicode characters; letters of a formula in italics; spaces around
// binary operators and relations as LaTeX spaces them; fractions and roots
// written inline ("K/(s + 1)", "√x"); text accents ("\'e") as combining
// marks. A text that holds anything else (a command that is not on the
// figures' allow-list, scene/figure_markup.h; a line break, a control
// character, an unbalanced brace or "$") cannot be shown and has no runs: the
// caller shows the element's Txt instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/polynomial.h"

namespace zeb {

struct TextRun {
    std::string text;    // UTF-8, not yet escaped for XML
    double scale = 1;    // font size relative to the text's size
    double rise = 0;     // baseline above the text's baseline, in ems of the text's size
    double shift = 0;    // ems (of the text's size) the pen moves right before the run
    bool italic = false;
    bool bold = false;
};
using TextRuns = std::vector<TextRun>;

// The runs of a Set text (its label codes already taken off), or nothing when
// it holds something SVG text cannot show.
std::optional<TextRuns> typesetRuns(std::string_view set);

// A text shown as typed: one upright run.
TextRuns plainRuns(std::string_view text);

// What a block or label shows: its Set text when SVG can show it; else its
// Txt (both after their label codes); else, when there is no Txt, the Set
// text as typed (a text shown literally rather than none at all).
TextRuns shownRuns(std::string_view set, std::string_view txt);

// What a block or label shows, line by line: a Set text broken at its line
// breaks ("\\" outside braces and formulas), each line as typesetRuns sets
// it, when every line can be shown; else one line, as shownRuns shows it.
std::vector<TextRuns> shownLines(std::string_view set, std::string_view txt);

// The baselines of a text of `lines` lines are this many ems apart (LaTeX's
// baseline skip of its small sizes).
inline constexpr double LineSpacingEm = 1.15;

// A polynomial in s as a formula: "s² + 2s + 1" with s in italics, the
// powers as superscripts and minus signs as minus signs.
TextRuns polynomialRuns(const TypesetPolynomial& p);

// The width of the runs in ems of the text's size, estimated from the
// widths of a common serif face's characters (no font is at hand to measure
// them): enough to size a fraction's bar.
double estimatedWidthEm(const TextRuns& runs);

// The characters of the runs one after the other (for tests and messages).
std::string runsText(const TextRuns& runs);

}  // namespace zeb
