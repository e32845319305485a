// The one-line text editor (editLine) and the save dialog.
//
// editLine edits a line in place on the text rows (typing stops at 73
// characters), starting at the text position where the caller's prompt
// ended. Positions
// are kept as offsets into the line and turned into row and column here, so a
// line that runs past the right edge continues on the next row as printing
// does.
#include <string>

#include "core/model.h"
#include "core/modelfile.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/rebuild.h"
#include "platform/files.h"
#include "present/save.h"

namespace zeb {

namespace {

constexpr size_t kMaxLine = 73;
constexpr double kBlink = 0.033;

class LineOnScreen {
public:
    LineOnScreen(Editor& ed) : ed_(ed), row_(ed.display.row()), col_(ed.display.column()) {}

    // Text position of offset `i` from the start of the line.
    void locate(size_t i) {
        const int cols = ed_.display.columns();
        const int linear = col_ - 1 + static_cast<int>(i);
        int row = row_ + linear / cols;
        if (row > ed_.display.rows()) row = ed_.display.rows();
        ed_.platform.locate(row, linear % cols + 1);
    }
    void show(const std::string& line, size_t from = 0) {
        locate(from);
        ed_.platform.print(line.substr(from));
    }
    void blank(size_t length) {
        locate(0);
        ed_.platform.print(std::string(length, ' '));
    }

private:
    Editor& ed_;
    int row_, col_;
};

bool printable(const std::string& key) {
    return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
           static_cast<unsigned char>(key[0]) <= 126;
}

}  // namespace

std::string editLine(Editor& ed, std::string& line, const std::string& restore,
                     const std::string& below, const std::string& above) {
    Platform& p = ed.platform;
    LineOnScreen screen(ed);
    // The 73-character limit is on typing only: a longer line handed in (a
    // long path as the model's name, a long Num read from a file) is kept
    // whole, so accepting it with RETURN or restoring it with Esc never cuts
    // off its end.
    screen.show(line);
    size_t cursor = line.size();  // C - A; the end E - A is line.size()

    auto replace = [&](const std::string& with) {
        screen.blank(line.size());
        line = with;
        screen.show(line);
        cursor = line.size();
    };

    std::string key;
    for (;;) {
        // Blink: "_" at the cursor, then the line's own character again.
        const double d = p.keyboard.empty() ? kBlink : 0.0;
        screen.locate(cursor);
        p.print("_");
        p.wait(d);
        screen.locate(cursor);
        p.print(cursor < line.size() ? line.substr(cursor) : std::string(" "));
        p.wait(d);
        screen.locate(cursor);

        if (isExtended(key)) {
            switch (key[1]) {
                case scan::Left:
                    if (cursor > 0) --cursor;
                    break;
                case scan::Right:
                    if (cursor < line.size()) ++cursor;
                    break;
                case scan::Home: cursor = 0; break;
                case scan::End: cursor = line.size(); break;
                case scan::Del:
                    if (cursor < line.size()) {
                        line.erase(cursor, 1);
                        screen.blank(line.size() + 1);
                        screen.show(line);
                    }
                    break;
                case scan::PgUp: replace(below); break;
                case scan::PgDn: replace(above); break;
                default: break;
            }
        } else if (key == KeyBackspace) {
            if (cursor >= 1) {
                line.erase(cursor - 1, 1);
                --cursor;
                screen.blank(line.size() + 1);
                screen.show(line);
            }
        } else if (key == KeyEsc) {
            replace(restore);
        } else if (printable(key)) {
            if (line.size() < kMaxLine) {
                line.insert(cursor, key);
                screen.show(line);
                ++cursor;
            }
        }
        if (key == KeyEnter || key == KeyEsc) break;
        key = p.inkey();
    }
    screen.locate(line.size());
    p.newline();
    return key;
}

std::string editLine(Editor& ed, std::string& text, int row, int col) {
    ed.platform.locate(row, col);
    const std::string original = text;
    return editLine(ed, text, original, "", original);
}

std::string saveFileName(const std::string& answer) { return completeSaveName(answer); }

namespace {

// The save dialog's question for a name that is there already; true when it
// is answered with RETURN.
bool overwriteConfirmed(Editor& ed, const std::string& name) {
    Platform& p = ed.platform;
    p.tone(2000, 0.2);
    p.print("File " + name + " already exists. RETURN to overwrite, else ESC.");
    return p.waitKey(false) == KeyEnter;
}

}  // namespace

bool mayWriteOver(Editor& ed, const std::string& name) {
    if (isConsoleName(name) || isPrinterName(name)) return true;
    std::string refusal;
    if (sameFile(name, ed.model.loadname)) {
        refusal = "File " + name + " is the model file. Nothing written.";
        ed.platform.print(refusal);
        ed.beep();
        ed.wait(1.0);
    } else if (!fileExists(name) || overwriteConfirmed(ed, name)) {
        return true;
    }
    ed.backToGraphics();
    if (!refusal.empty()) ed.message(refusal);
    ed.showPromptAgain();
    return false;
}

bool saveDialog(Editor& ed) {
    Model& model = ed.model;
    Platform& p = ed.platform;
    for (;;) {
        tidyForSave(model);
        // A wire being drawn from a free corner that has no wire yet loses its
        // start to the tidying: it ends here, or its next corner would be
        // linked from whatever element takes that corner's number next.
        keepWireInProgress(ed);

        p.clearScreen();
        p.locate(1, 1);
        p.printLine("RETURN to accept savefilename, else edit name, or ESC.");
        p.print("Savefilename =>");
        std::string name = model.loadname;
        const std::string key = editLine(ed, name, model.loadname, "", model.loadname);
        if (key == KeyEsc) {
            ed.redraw();
            return false;
        }
        name = saveFileName(name);

        const bool console = isConsoleName(name);
        if (!console && fileExists(name) && !overwriteConfirmed(ed, name)) continue;
        // Showing the model on the screen or sending it to the printer is no
        // save under a new name: the model keeps the name it is saved under.
        const bool device = console || isPrinterName(name);
        const std::string modelName = model.loadname;
        if (console) {
            ed.textScreen();
            saveModel(model, name, p);
            model.loadname = modelName;
            ed.backToGraphics();
        } else {
            saveModel(model, name, p);
            if (device) {
                model.loadname = modelName;
            } else {
                ed.history.markSaved(model);
                ed.st.savedAs = name;
            }
            ed.redraw();
        }
        return true;
    }
}

}  // namespace zeb
