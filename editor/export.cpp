// The MATLAB/Octave export ("B").
//
// Sections:
//   Script           the text of the .m script
//   Command          the editor's "B": question, output, messages
//
// Data flow: analyseDiagram() (analysis/) fills the feed list (signed sources
// per block and output) and the numbering; matlabScript() turns that into
// lines; the command asks for the name and writes the lines. A diagram the tracing
// cannot make sense of is refused before anything is asked or written, and a
// script that cannot be completed is not written at all, so the user never
// gets a script that builds a different model from the one drawn, and an
// older script of the same name is never replaced by a fragment.
#include "editor/export.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "core/model.h"
#include "core/number_list.h"
#include "core/numfmt.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace zeb {
namespace {

// --- Script ------------------------------------------------------------------

std::string str(int v) { return stringForm(static_cast<double>(v)); }

// Appends v in a matrix column of picture `pic`. A value that fills its
// column ("-100" in "####") or overflows it ("%" would start a comment) gets
// a blank in front instead, so that it never runs into the value before it:
// "5-100" would be read as one value, 5 minus 100.
void appendValue(std::string& row, const char* pic, int v) {
    std::string text = pictureForm(pic, static_cast<double>(v));
    if (text[0] != ' ') text = compactForm(static_cast<double>(v));
    if (!row.empty() && text[0] != ' ') row += ' ';
    row += text;
}

// Every name and text goes onto one line of the script: a line feed or a
// carriage return would end the comment or the string it stands in and start
// a line of code, so every control character becomes a blank.
std::string oneLine(const std::string& text) { return blankedControls(text); }

// Txt goes inside a quoted string: a quote in it is doubled.
std::string quoted(const std::string& text) {
    std::string out;
    for (char c : oneLine(text)) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

// A Num or Den as the script writes it: as typed, but a bare list of numbers
// ("1 -2") inside brackets, for MATLAB reads "n1 = 1 -2;" as -1 and
// "n1 = 1 2;" not at all.
std::string coefficientText(const std::string& text) {
    const std::optional<std::vector<std::string_view>> list = numberListTexts(text);
    const size_t start = text.find_first_not_of(" \t");
    if (!list || list->size() < 2 || text[start] == '[') return oneLine(text);
    const size_t end = text.find_last_not_of(" \t");
    return "[" + oneLine(text.substr(start, end - start + 1)) + "]";
}

class ScriptWriter {
public:
    ScriptWriter(const Model& model, const DiagramAnalysis& a, MatlabScript& s)
        : model_(model), a_(a), s_(s) {}

    void write(const std::string& fileName, const std::string& date, const std::string& time) {
        line("%File : " + oneLine(fileName) + "    Date : " + date + "    Time : " + time);
        line("%Loaded from file : " + oneLine(model_.loadname));
        line("");
        for (int e = 1; e <= model_.modsize(); ++e) {
            const int b = a_.blockNumber[e];
            if (b == 0) continue;
            const Element& el = model_.item(e);
            const std::string nb = compactForm(static_cast<double>(b));
            line("nam" + nb + " = '" + quoted(el.itemtxt) + "';");
            line("n" + nb + " = " + coefficientText(el.itemnum) + ";");
            line("d" + nb + " = " + coefficientText(el.itemden) + ";");
        }
        line("");
        line("nblocks = " + str(a_.nblocks) + ";");
        if (!directFeedThrough() || !inputMatrix() || !outputMatrix()) return;
        line("iu = [" + blockList(a_.inputFed) + "];");
        line("iy = [" + blockList(a_.outputFeeding) + "];");
        interconnection();
        line("zebbuild");
        line("");
    }

private:
    void line(std::string text) { s_.lines.push_back(std::move(text)); }

    bool cancel(const char* text) {
        s_.cancelled = text;
        return false;
    }

    int inputCount() const { return static_cast<int>(a_.inputs.size()); }
    int outputCount() const { return static_cast<int>(a_.outputs.size()); }

    // One row of signed input sums for element e; false when an input number
    // is not in the list.
    bool inputRow(int e, const char* tooMany) {
        std::string row;
        for (int i = 1; i <= inputCount(); ++i) {
            const int in = connectorNumbered(model_, a_.inputs, i);
            if (in == 0) return cancel(tooMany);
            appendValue(row, "#####", signSum(a_, e, in));
        }
        line(row);
        return true;
    }

    bool directFeedThrough() {
        line("dio=[...");
        for (int o = 1; o <= outputCount(); ++o) {
            const int out = connectorNumbered(model_, a_.outputs, o);
            if (out == 0) return cancel("1556 Too many outputs. Cancelling");
            if (!inputRow(out, "1560 Too many inputs. Cancelling")) return false;
        }
        line("];");
        return true;
    }

    bool inputMatrix() {
        line("Tin=[...");
        for (int b : a_.inputFed) {
            if (!inputRow(b, "1575 Too many inputs. Cancelling")) return false;
        }
        line("];");
        return true;
    }

    bool outputMatrix() {
        line("Tout=[...");
        for (int o = 1; o <= outputCount(); ++o) {
            const int out = connectorNumbered(model_, a_.outputs, o);
            if (out == 0) return cancel("1593 Too many outputs. Cancelling");
            std::string row;
            for (int b : a_.outputFeeding) appendValue(row, "#####", signSum(a_, out, b));
            line(row);
        }
        line("];");
        return true;
    }

    // Block numbers in string form: " 7 42 123". Each keeps its leading
    // blank, so numbers from 100 on stay apart as well.
    std::string blockList(const std::vector<int>& blocks) const {
        std::string text;
        for (int b : blocks) text += str(a_.blockNumber[b]);
        return text;
    }

    // One q row per block with a feed range: its number, then the signed
    // numbers of the blocks feeding it (in block-number order), padded with
    // zeros to the common width.
    void interconnection() {
        line("q=[");
        for (int e = 1; e <= model_.modsize(); ++e) {
            if (a_.blockNumber[e] == 0 || a_.feedFirst[e] == 0) continue;
            std::vector<int> sources;  // signed block numbers
            for (int row = a_.feedFirst[e]; row <= a_.feedLast[e]; ++row) {
                const int src = std::abs(a_.feed[row]);
                if (a_.feed[row] != 0 && kindOf(model_, src) == KindBlock) {
                    sources.push_back(signOf(a_.feed[row]) * a_.blockNumber[src]);
                }
            }
            std::stable_sort(sources.begin(), sources.end(),
                             [](int p, int q) { return std::abs(p) < std::abs(q); });
            std::string row;
            appendValue(row, "#####", a_.blockNumber[e]);
            for (int k : sources) appendValue(row, "####", k);
            for (int values = 1 + static_cast<int>(sources.size()); values < a_.qWidth; ++values) {
                row += "   0";
            }
            line(row);
        }
        line("];");
    }

    const Model& model_;
    const DiagramAnalysis& a_;
    MatlabScript& s_;
};

}  // namespace

// --- Public steps --------------------------------------------------------------

MatlabScript matlabScript(const Model& model, const DiagramAnalysis& analysis,
                          const std::string& fileName, const std::string& date,
                          const std::string& time) {
    MatlabScript script;
    ScriptWriter(model, analysis, script).write(fileName, date, time);
    return script;
}

std::string completeScriptName(const std::string& answer) {
    if (answer.empty() || isConsoleName(answer) || hasDotInName(answer)) return answer;
    return answer + ".m";
}


// --- Command -------------------------------------------------------------------

namespace {

// A block without a numerator or denominator would give the script a line
// such as "n1 = ;", which does not run: the export names the first one.
std::string emptyTransferFunction(const Model& model) {
    int zeb = 0;
    for (int i = 1; i <= model.modsize(); ++i) {
        const Element& e = model.item(i);
        if (e.itemt != KindBlock) continue;
        ++zeb;
        const bool noNum = e.itemnum.find_first_not_of(' ') == std::string::npos;
        const bool noDen = e.itemden.find_first_not_of(' ') == std::string::npos;
        if (!noNum && !noDen) continue;
        return "Block ZEB " + compactForm(static_cast<double>(zeb)) + " (El " +
               compactForm(static_cast<double>(i)) + ") has no " + (noNum ? "Num" : "Den") +
               ". Nothing written.";
    }
    return {};
}

}  // namespace

void cmdExportMatlab(Editor& ed) {
    Console& con = ed.platform;
    con.clearScreen();

    std::string empty = emptyTransferFunction(ed.model);
    DiagramAnalysis analysis;
    if (!empty.empty())
        analysis.refusal = std::move(empty);
    else
        analysis = analyseDiagram(ed.model);
    if (!analysis.refusal.empty()) {
        con.locate(1, 1);
        con.print(analysis.refusal);
        ed.beep();
        ed.wait(1.0);
        ed.redraw();
        ed.message(analysis.refusal);
        ed.showPromptAgain();
        return;
    }

    con.locate(1, 1);
    const std::string answer = con.input(".M filename = ");
    const bool onScreen = answer.empty() || isConsoleName(answer);
    const std::string name = answer.empty() ? std::string("con") : completeScriptName(answer);

    const MatlabScript script = matlabScript(ed.model, analysis, name, currentDate(), currentTime());
    if (!script.cancelled.empty()) {
        ed.redraw();
        ed.message(script.cancelled);
        ed.showPromptAgain();
        return;
    }

    if (!mayWriteOver(ed, name)) return;
    if (onScreen) ed.textScreen();
    std::unique_ptr<OutputFile> out = createOutput(name, con);
    bool inQ = false;
    for (const std::string& text : script.lines) {
        if (text == "q=[") inQ = true;
        if (inQ) con.discardKeys(1);  // keys typed while q is written are dropped
        out->writeLine(text);
    }
    out->close();
    if (onScreen) {
        con.print("Press any key");
        con.waitKey(false);
    }
    ed.backToGraphics();
    if (!onScreen) ed.message(name + " written");
    ed.showPromptAgain();
}

}  // namespace zeb
