// The editor's help and listings: the paged help ("h", F1), the help copy to
// a printer, the console or a file ("H"), the block attribute listing ("P")
// and the memory report ("u", also shown when a table is found full).
#include "editor/help.h"

#include <memory>

#include "base/error.h"
#include "core/model.h"
#include "core/numfmt.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/keymap.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/locations.h"

namespace zeb {

// --- The help text -------------------------------------------------------------
//
// Seven pages; "ff" separates two pages and "END" closes the text. Every page
// opens with a line holding one blank, and so do the lines that look empty,
// except the one empty line of the command-line page.
const std::vector<std::string>& helpText() {
    // Built on the first call and kept for the whole run, so references and iterators into it stay
    // valid. "END" has to remain the very last entry: pagedHelpText() cuts off the final line
    // without looking at it, and writeHelpText() stops at the first line equal to "END".
    static const std::vector<std::string> lines = {
    " ",
    "                      ZEBEDIT  ON-LINE  HELP",
    " ",
    "--KEYS--- Function    ([L], [C], [R] indicate mouse buttons)",
    " ",
    " arrows   Move cursor. 1,3,7,9 move diagonally.",
    "          NumLock or [Shift + arrow] moves fast.",
    " 5        5 or [Shift + center cursor] returns cursor to (0,0)",
    " Space    Snaps cursor to closest grid or mid-grid point.",
    "   bar",
    " a        ATTRIBUTE MODE. Change Txt, Set, Num, Den at cursor.",
    "          Note: h,m,r work at top of loop. Esc exits.",
    " ",
    " A        Toggles AUTOCORNER on/off during wire connecting.",
    " b  [R]   Makes ZEB, G(s) = num/den. ENTER immediately to enter attributes.",
    " B        Creates *.m file for MATLAB to make model. ENTER => screen.",
    " C        CENTERS screen around this point.",
    " c * RET  CORNER during wire routing. (As many as you like).",
    "            Circles show contacts.",
    " d        DELETES links connected to cursor posn.",
    " D        DELETES an element and connecting links.",
    " ",
    "ff",
    " ",
    " e        Numbers ELEMENTS with their internal numbers. Also see P and ?",
    " E        ECONOMIZE MEMORY swaps element nos to lowest available.",
    " f        FILES. Executes DOS's  DIR function for the filespec you supply",
    " F        Changes current FILE directory",
    " g        Shows GRID or hides it on next refresh. Alters cursor sensitivity",
    " G        Moves item to closest GRID POINT.",
    " h  F1    Brings up this HELP file",
    " H        Writes this HELP file to printer (prn) or disk file",
    " i  [LL]  Makes INPUT connector to system",
    " j        Converts a JUNCTION with only one output wire back to a corner.",
    " J        JOINS saved model below existing model on screen. Try M 0.5",
    " k        KILLS screen ( = cls)",
    " K        KILLS model in memory",
    " l        Puts LABEL at position shown. See 'O' and FORMATTING CODES.",
    "             Txt string is displayed on screen",
    "             Set string is used for typesetting by LaTeX or other packages",
    " L  F3    Kills model then LOADS from file with default extension .ZEM",
    " m  [C]   MOVES item or corner.",
    " M        MAGNIFIES display. Mag = 0 sets default size and position",
    " n  N     NUMBERs dynamic blocks with the ZEB number used by MATLAB",
    " ",
    "ff",
    " ",
    " o        OUTPUT connector from system.",
    " O        Toggles text display OPTION On/Off for labels.",
    " P        PRINTS block attributes to file.  ENTER => screen",
    " Q        QUITS back to DOS. Must use twice.",
    " r        REFRESHES display.",
    " R        REFRESHES display, shows signal sources, re-computes contact posns",
    " s        SUMMER with 3 inputs and output in direction of next cursor move",
    " S  F2    SAVES model in file with default extension  .ZEM",
    " t  [CC]  TRANSLATES rectangular area of items.   [CC] [L] [LL]",
    " T        Toggles TYPESETTING attribute On/Off",
    " u        Shows proportion of model memory USED.",
    " w  +  0  WIRE. Push at 1st contact point, then at 2nd contact.  [LL] [L] [LL]",
    " ?  /     ? shows elements' contacts. Wires only possible between these.",
    " Esc      Cancels elastic wire started with `w'.   [LL] far from source.",
    " x        Changes default width of dynamic ZEBs",
    " y        Changes default height of dynamic ZEBs",
    " z        Changes size ( ZOOM! ) of block at cursor to default set by x, y",
    " ",
    " -        Reverses polarity of signal at input to summer",
    " !        Executes specified external program, else DOS. Exit returns.",
    " ",
    "ff",
    " ",
    "                                 FORMATTING CODES",
    " ",
    "          If used, justification codes MUST be first character pair",
    "            \\>    right - justifies text.   Text centred by default",
    "            \\<    left  - justifies text.",
    " ",
    "          Size scaling codes follow immediately and scale size by",
    " ",
    "          \\t   (tiny)          * .687",
    "          \\s   (scriptsize)    * .811    Default size in zeblocal.sty",
    "          \\f   (footnotesize)  * .856",
    "          \\S   (small)         * .938",
    "          \\n   (normalsize)    * 1      (11 pt size)",
    "          \\l   (large)         * 1.1",
    "          \\L   (Large)         * 1.24",
    "          \\h   (huge)          * 1.87",
    "          \\H   (Huge)          * 2.65",
    " ",
    "              ZEBLAT.EXE expands \\t to \\tiny etc.",
    " ",
    "ff",
    " ",
    "                        MOUSE INSTRUCTIONS",
    " ",
    " If mouse.com is loaded and a mouse attached, the following works",
    " ",
    " LEFT  BUTTON :   1 click = c (corner)     2 clicks = w (wire)",
    " ",
    " RIGHT BUTTON :           = b (block)               = s (summer)",
    " ",
    " MID BUTTON   :           = m (move)                = t (translate)",
    " ",
    " TRANSLATE (t): Start with t or mid button [LL]. Then use left button [L].",
    "                2 Left clicks [LL] exits from Translate",
    " ",
    "ff",
    " ",
    "                               SKETCH MODE",
    " ",
    "Function key F10 selects sketch mode for making LaTeX sketches for documents.",
    "Block diagram conventions may be violated, so .M files can no longer be made.",
    " ",
    " Start/end lines :         .      or    Right click on mouse.",
    " Make corner     :     * or RET   or    Left  click on mouse.",
    " Circle          :         @",
    " ",
    " Most functions work as before. Blocks can only be made with   b.",
    " ",
    " Exit sketch mode by erasing model (K), or loading new model.",
    " ",
    "ff",
    " ",
    "                            COMMAND LINE OPTIONS",
    " ",
    "     Follow   ZEBEDIT   with following separated by spaces.",
    " ",
    "     -cg   for CGA or Hercules mono        -hc   for Hercules color",
    "     -em   for EGA/VGA mono                -ec   for EGA/VGA color",
    " ",
    "     -#xxx for model size of xxx elements, links, and contacts",
    "",
    "     -Xxx  for default ZEB width  = xx     -TT   to toggle default `T' status",
    "     -Yxx  for default ZEB height = xx     -OO   to toggle default `O' status",
    " ",
    "    Command   Forces xx as:    (Invalid values will hang system)",
    "     -AMxx    Alpha Mode",
    "     -ABxx    Alpha Background color",
    "     -AFxx    Alpha Foreground color",
    "     -GMxx    Graphics Mode",
    "     -GBxx    Graphics Background color",
    "     -GFxx    Graphics Foreground color",
    " ",
    " END OF HELP FILE",
    "END",
    };
    return lines;
}

// The page after the seven: the keys the editor has gained since, one line
// each as the keymap gives them (a key that needs two lines indents the second
// as the pages above do).
const std::vector<std::string>& newKeysHelpPage() {
    // The lambda runs once, on the first call, so the page shows the keymap as it stood then. Its
    // lines keep the order of the keymap.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> page = {" ", "                               MORE KEYS", " "};
        for (const KeyCommand& command : keymap()) {
            // A null help text keeps a key off this page; it has to be tested before the
            // std::string is made from it, since a string cannot be built from a null pointer.
            if (command.addedKeyHelp == nullptr) continue;
            std::string text = command.addedKeyHelp;
            // Cuts the text at its line feeds, because each entry of a page is one printed line.
            // "a\nb" pushes "a", then the erase removes "a" and the line feed, and the remaining
            // "b" is pushed after the loop. A text without a line feed skips the loop and goes in
            // whole.
            for (size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1))
                page.push_back(text.substr(0, end));
            page.push_back(text);
        }
        // These fixed lines about the window follow the key list. Neither "ff" nor "END" is part
        // of the page, for pagedHelpText() puts both around it.
        page.insert(page.end(),
                    {" ", "          In a window the cursor is where the pointer is. The wheel pans",
                     "          (Shift+wheel across), Ctrl+wheel zooms about the pointer. Drag an",
                     "          item with [L] to MOVE it, drag on empty space to SELECT an area:",
                     "          then D or Del deletes it, Y copies it, t moves it; Esc clears it.",
                     "          The window title shows the model file; * means unsaved changes.", " "});
        return page;
    }();
    return lines;
}

const std::vector<std::string>& pagedHelpText() {
    static const std::vector<std::string> lines = [] {
        // Everything but the closing "END" is copied. If it stayed in the middle, cmdHelp() would
        // take page seven for the last one and never reach the page after it. helpText() itself is
        // left unchanged, so the copy made by "H" does not get the additional page.
        std::vector<std::string> all(helpText().begin(), helpText().end() - 1);
        all.push_back("ff");
        // The two calls may supply begin and end of one range only because newKeysHelpPage()
        // returns a reference to the same static vector each time. Returning by value would pair
        // iterators of two different vectors.
        all.insert(all.end(), newKeysHelpPage().begin(), newKeysHelpPage().end());
        all.push_back("END");
        return all;
    }();
    return lines;
}

namespace {

// Both marks are compared with the whole line, so " END OF HELP FILE" is ordinary text and is
// printed.
const std::string HelpPageEnd = "ff";
const std::string HelpEnd = "END";

// The keys of the help command turn its pages over.
bool isHelpKey(const std::string& key) {
    // Compares the command the key runs rather than the key itself, so a key newly bound to
    // cmdHelp in the keymap turns pages without a change here. A key without a command gives null
    // and counts as any other key.
    const KeyCommand* command = findCommand(key);
    return command != nullptr && command->run == cmdHelp;
}

// An element number right-aligned in four columns. Numbers from 10000 on (in
// models of that size) take the room they need rather than losing their
// first digit: "Element 0000" would name another element.
std::string elementField(int i) {
    // 42 becomes "  42" and 12345 stays "12345". The length test also protects the subtraction: 4
    // - size() is unsigned and would wrap to a huge count of blanks for five digits.
    const std::string digits = compactForm(static_cast<double>(i));
    return digits.size() >= 4 ? digits : std::string(4 - digits.size(), ' ') + digits;
}

// The string form keeps a leading blank for the sign, so "ZEB " followed by num(1) reads "ZEB  1"
// with two blanks.
std::string num(int v) { return stringForm(static_cast<double>(v)); }

// A key typed while a listing is written ends it; the key is taken. Only keys
// that have arrived count: a scripted run is not handed its next key here.
bool keyTypedMeanwhile(Platform& platform) {
    platform.discardKeys(0);  // takes in what has arrived, discards nothing
    if (platform.keyboard.empty()) return false;
    platform.keyboard.take();
    return true;
}

}  // namespace

// --- "h", F1: the paged help ----------------------------------------------------

void cmdHelp(Editor& ed) {
    Console& con = ed.platform;
    const std::vector<std::string>& text = pagedHelpText();
    ed.textScreen();
    // Index of the next line to print. It is not reset between pages, so each round of the outer
    // loop goes on just behind the "ff" that ended the page before.
    size_t next = 0;
    for (;;) {
        // Assumes the end until a mark is met: should the lines run out without one, the page
        // counts as the last and the next key leaves the help.
        std::string ending = HelpEnd;
        while (next < text.size()) {
            const std::string& line = text[next++];
            // The mark is consumed but not printed. Remembering which of the two it was lets the
            // test after the key tell a page with a successor from the last one.
            if (line == HelpPageEnd || line == HelpEnd) {
                ending = line;
                break;
            }
            con.printLine(line);
        }
        con.print("Press  h or F1   for more help, else any key to exit help");
        // Keys typed while the page was shown must not turn it over.
        con.discardKeys(20);
        const std::string key = con.waitKey(false);
        con.clearScreen();
        // Goes on only when a help key was pressed and the page ended in "ff". On the last page
        // even "h" or F1 leaves the help. The screen has been cleared by now in either case, so
        // the next page starts on an empty one.
        if (!isHelpKey(key) || ending != HelpPageEnd) break;
    }
    ed.backToGraphics();
    ed.showPromptAgain();
}

// --- "H": the help copy -----------------------------------------------------------

void writeHelpText(OutputFile& out) {
    // Takes the seven pages from helpText(), not the paged text. The "ff" lines are written out as
    // they stand, while "END" ends the loop and is not written.
    for (const std::string& line : helpText()) {
        if (line == HelpEnd) break;
        out.writeLine(line);
    }
}

void cmdHelpCopy(Editor& ed) {
    Console& con = ed.platform;
    // The prompt gets a clean line, as the listing's does.
    ed.clearMessageLine();
    const std::string name = con.input("Write helpfile to [prn|con|filename] : ");
    // An empty answer is an error here, whereas the listing of "P" takes it as the console. The
    // throw comes before the output is created and before the screen is switched.
    if (name.empty()) throw ZebError(err::BadFileName, loc::CreateOutput, "no file name");
    // Asked before createOutput(), so a refusal ends the command with no output opened.
    if (!mayWriteOver(ed, name)) return;
    const bool onScreen = isConsoleName(name);
    // On the console the text is shown on the text screen and stays there
    // until a key is pressed; the redraw would wipe it at once otherwise.
    if (onScreen) ed.textScreen();
    std::unique_ptr<OutputFile> out = createOutput(name, con);
    writeHelpText(*out);
    // Closed before the prompt, which goes straight to the console and not through `out`.
    out->close();
    if (onScreen) {
        con.print("Press any key");
        con.waitKey(false);
        ed.backToGraphics();
    } else {
        // A file or printer copy never left the graphics screen, so a redraw is enough;
        // backToGraphics() belongs to the textScreen() call of the console branch.
        ed.redraw();
    }
    ed.showPromptAgain();
}

// --- "P": the attribute listing ---------------------------------------------------

bool writeAttributeListing(const Model& model, OutputFile& out, const std::string& date,
                           const std::string& time, Platform* stopOnKey) {
    // Control characters in the stored file name become blanks, which keeps the heading on a
    // single line.
    out.writeLine("Attributes from : " + blankedControls(model.loadname) + "  Date : " + date + "  Time : " + time);
    out.writeLine("");
    // Counts blocks in element order, so the ZEB number depends on the blocks before it: with
    // blocks at elements 3 and 7 only, element 7 is ZEB 2. emptyTransferFunction() in
    // editor/export.cpp counts the same way for its message; keep the two in step.
    int k = 0;
    // Elements are numbered from 1 and modsize() is itself a valid number, hence the <=. The whole
    // table is gone through, because blocks may lie anywhere among other kinds of element.
    for (int i = 1; i <= model.modsize(); ++i) {
        const Element& e = model.item(i);
        if (e.itemt != KindBlock) continue;
        ++k;
        out.writeLine("---------- Element " + elementField(i) + ",      ZEB " + num(k));
        // An empty attribute gets no line at all, so a block with none of the four shows just its
        // heading.
        if (!e.itemset.empty()) out.writeLine("Set  : " + e.itemset);
        if (!e.itemtxt.empty()) out.writeLine("Txt  : " + e.itemtxt);
        if (!e.itemnum.empty()) out.writeLine("Num  : " + e.itemnum);
        if (!e.itemden.empty()) out.writeLine("Den  : " + e.itemden);
        // Looked at once per block, after its last line, so a key never cuts a block in half. The
        // false result says that the listing was ended early, even if the key came at the last
        // block. A null `stopOnKey` writes the listing without looking at the keyboard.
        if (stopOnKey != nullptr && keyTypedMeanwhile(*stopOnKey)) return false;
    }
    return true;
}

void cmdListAttributes(Editor& ed) {
    Console& con = ed.platform;
    ed.clearMessageLine();
    std::string name = con.input("Attributes to filename : ");
    // Replaced before the name is used, so plain RETURN takes the same path as a typed "con" and
    // shows the listing on the screen, as the help text says.
    if (name.empty()) name = "con";
    if (!mayWriteOver(ed, name)) return;
    const bool onScreen = isConsoleName(name);
    if (onScreen) ed.textScreen();
    std::unique_ptr<OutputFile> out = createOutput(name, con);
    // The result is not needed: after a key the output is finished and closed just as after a full
    // listing, and a file keeps the blocks written up to then.
    writeAttributeListing(ed.model, *out, currentDate(), currentTime(), &ed.platform);
    if (onScreen) {
        // This prompt goes through `out`, unlike the one in cmdHelpCopy(), so the output may be
        // closed only after it.
        out->writeLine("Press any key");
        con.waitKey(true);
    }
    out->close();
    ed.backToGraphics();
    ed.showPromptAgain();
}

// --- "u": the memory report ---------------------------------------------------------

bool storageFull(const Model& model) {
    // Full means that at least one of the three tables has its highest used number within five of
    // the size. With a size of 100, 94 still passes (99 < 100) and 95 counts as full. The highest
    // number is what matters, not how many entries are in use, so gaps lower down do not help
    // until the entries are renumbered.
    const int n = model.modsize();
    return !(model.highestElement() + 5 < n && model.highestLink() + 5 < n &&
             model.highestContact() + 5 < n);
}

void cmdMemoryReport(Editor& ed) {
    Console& con = ed.platform;
    const Model& model = ed.model;
    // One size applies to all three tables, so the "Available" row prints the same figure three
    // times.
    const double capacity = model.modsize();
    ed.clearMessageLine();
    // Moving on a zone before the first heading leaves the first column free for the row names
    // "Available" and "Used".
    con.zone();
    con.print("Elements");
    con.zone();
    con.print("Wires");
    con.zone();
    con.print("Contacts");
    con.newline();
    con.print("Available");
    for (int t = 0; t < 3; ++t) {
        con.zone();
        con.print(printForm(capacity));
    }
    con.newline();
    con.print("Used");
    // The order has to match the headings above: elements, wires (the links of the model),
    // contacts. The figures are the highest numbers in use, the same ones storageFull() tests.
    for (int used : {model.highestElement(), model.highestLink(), model.highestContact()}) {
        con.zone();
        con.print(printForm(static_cast<double>(used)));
    }
    con.newline();
    // With room left the report ends after the table; the advice below appears only when
    // storageFull() holds.
    if (!storageFull(model)) return;
    con.newline();
    con.printLine("Storage full. Use `E', `R', or save model `S'and then restart ZEBEDIT");
    con.printLine("with increased modsize. See command line options in help (Use `h')");
}

}  // namespace zeb
