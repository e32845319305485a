/*
 * Turns the command tail into options, falling back to a console dialog when the tail is blank.
 * Both paths go through the same parser and then print its cap messages. A blank answer to the
 * dialog also brings up the resulting settings, held on screen until the user responds.
 */
#include "present/option_dialog.h"

#include <string>

#include "core/numfmt.h"
#include "platform/console.h"

namespace zeb {
namespace {

// True for an empty string too, since nothing is found in it; a tab counts as content.
bool blankOnly(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Headings and values use the same print zones, so each value lands under its heading; a blank
// line closes the group.
void settingsGroup(Console& console, const char* a, const char* b, const char* c, const std::string& va,
                   const std::string& vb, const std::string& vc) {
    console.print(a);
    console.zone();
    console.print(b);
    console.zone();
    console.print(c);
    console.newline();
    console.print(va);
    console.zone();
    console.print(vb);
    console.zone();
    console.print(vc);
    console.newline();
    console.newline();
}

std::string num(int v) { return printForm(static_cast<double>(v)); }

void sayCaps(const Options& o, Console& console) {
    for (const std::string& line : capMessages(o)) console.printLine(line);
}

}  // namespace

Options readOptions(std::string_view tail, Console& console) {
    if (!blankOnly(tail)) {
        Options o = parseOptions(tail);
        sayCaps(o, console);
        return o;
    }

    console.clearScreen();
    console.printLine(" Command line was empty. Enter now, and in future on command line");
    console.printLine(" -cg  For color graphics or Hercules monochrome");
    console.printLine(" -hc  For Hercules color");
    console.printLine(" -em  For EGA/VGA monochrome");
    console.printLine(" -ec  For EGA color");
    console.newline();
    std::string answer = console.input("Command line ==>");
    Options o = parseOptions(answer);
    // Set after parsing, because the parser returns a fresh object, and it stays set even when the
    // answer held options.
    o.emptyCommandLine = true;
    sayCaps(o, console);

    if (blankOnly(answer)) {
        const DisplaySettings& d = o.display;
        settingsGroup(console, "Alpha mode", "Backcolor", "Forecolor", num(d.alphaMode), num(d.alphaBack),
                      num(d.alphaFore));
        settingsGroup(console, "Graphics mode", "Backcolor", "Forecolor", num(d.graphicsMode), num(d.graphicsBack),
                      num(d.graphicsFore));
        settingsGroup(console, "Modsize", "Latex", "Text", num(o.modsize), o.typesetting ? "t" : "f",
                      num(o.textDisplay));
        // The reply is discarded; the call only keeps the settings on screen.
        console.input("Press Enter");
    }
    return o;
}

}  // namespace zeb
