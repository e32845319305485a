// The Set texts a figure typesets: an allow-list of LaTeX commands.
//
// A Set text is LaTeX markup from the model file, and a figure's TikZ picture
// is \input into the user's own document, where TeX reads it with all its
// powers (files, shell commands). A figure therefore takes a Set text only
// when every command in it is one of a short list of harmless ones: the
// commands the SVG reader shows (Greek letters, symbols, operator names,
// accents, fractions and roots, font and size switches) and the control
// symbols of spacing, escaped characters, text accents and the line break.
// Anything else, TeX's "^^" notation for characters and every control
// character but the tab refuse the whole text, and the figure shows the Txt instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zeb {

// Where a command may stand: TeX stops with an error on a math command in
// text and on a line break in a formula.
enum class MarkupMode { Any, Math, Text };

struct MarkupCommand {
    std::string_view name;  // without the backslash: "alpha", "frac", "'"
    MarkupMode mode;
};

// Every command a figure's Set text may hold, control words and control
// symbols alike.
const std::vector<MarkupCommand>& allowedMarkupCommands();

// The entry of a command by its name (without the backslash); null when the
// command is not allowed.
const MarkupCommand* allowedMarkupCommand(std::string_view name);

// True when a Set text can be typeset as it stands, safely and without
// harming the text around it: only allowed commands, each where it may
// stand; no "^^", no control character but the tab; braces balanced and "$" paired
// within each group; \left and \right paired; no comment, parameter or
// alignment character; "^" and "_" only in a formula; every command and
// script followed by the arguments TeX needs, and no double script.
bool safeMarkup(const std::string& markup);

}  // namespace zeb
