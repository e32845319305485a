// The MATLAB/Octave export ("B").
//
// Sections:
//   Tracing          wires followed back to real sources, summers dissolved
//   Numbering        input and output numbers (itemh), block numbers, lists
//   Script           the text of the .m script
//   Command          the editor's "B": question, output, messages
//
// Data flow: analyseDiagram() fills the feed list (signed sources per block
// and output) and the numbering; matlabScript() turns that into lines; the
// command asks for the name and writes the lines. A diagram the tracing
// cannot make sense of is refused before anything is asked or written, and a
// script that cannot be completed is not written at all, so the user never
// gets a script that builds a different model from the one drawn, and an
// older script of the same name is never replaced by a fragment.
#include "editor/export.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/model.h"
#include "core/numfmt.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace zeb {
namespace {

// --- Tracing -----------------------------------------------------------------

int kindOf(const Model& model, int e) {
    if (e < 1 || e > model.modsize()) return KindFree;
    return model.item(e).itemt;
}

int signOf(int v) { return v < 0 ? -1 : 1; }

std::string voidMessage(int element) {
    return "Fatal error. Wire from element " + printForm(static_cast<double>(element)) +
           " ends in a void. Delete it";
}

class Tracer {
public:
    Tracer(const Model& model, ExportAnalysis& a) : model_(model), a_(a) {
        indexLinks();
        findSummerLoops();
    }

    // Traces every block and output; false (with a.refusal) when it fails.
    bool traceAll() {
        const int n = model_.modsize();
        a_.feed.assign(static_cast<size_t>(n), 0);
        a_.feedFirst.assign(static_cast<size_t>(n) + 1, 0);
        a_.feedLast.assign(static_cast<size_t>(n) + 1, 0);
        for (int e = 1; e <= n; ++e) {
            const int t = model_.item(e).itemt;
            if (t != KindBlock && t != KindOutput) continue;
            const int w = lastLinkInto(e);
            if (w == 0) continue;
            const int r = traceBack(w);
            if (r == 0) return false;
            if (used_ + 1 > lastRow()) return refuse("1391 FEED is full");
            const int first = ++used_;
            a_.feed[first] = signOf(model_.link(w).linkfrom) * r;
            int last = first;
            if (kindOf(model_, r) == KindSummer && !dissolveSummers(first, last)) return false;
            a_.feedFirst[e] = first;
            a_.feedLast[e] = last;
        }
        return true;
    }

private:
    int lastRow() const { return model_.modsize() - 1; }

    // The used links that end at each element, in increasing link number:
    // the tracing asks for them again and again, and the tables do not change
    // while it runs.
    void indexLinks() {
        const int n = model_.modsize();
        linksInto_.assign(static_cast<size_t>(n) + 1, {});
        for (int l = 1; l <= n; ++l) {
            const Link& k = model_.link(l);
            if (k.linkfrom != 0 && k.linkto >= 1 && k.linkto <= n) {
                linksInto_[static_cast<size_t>(k.linkto)].push_back(l);
            }
        }
    }

    // The highest-numbered used link that ends at element e, 0 when none.
    int lastLinkInto(int e) const {
        if (e < 1 || e > model_.modsize()) return 0;
        const std::vector<int>& in = linksInto_[static_cast<size_t>(e)];
        return in.empty() ? 0 : in.back();
    }

    bool refuse(const std::string& text) {
        a_.refusal = text;
        return false;
    }

    // Follows wire w back through corners and junctions to its source (only
    // the source's number counts, not the sign of the wires on the way).
    // Returns 0 when the path ends in a void, with `stuck` naming the element
    // where it ended: a corner or junction no wire enters (or a ring of
    // corners), or a deleted element.
    int followBack(int w, int& stuck) const {
        int a = std::abs(model_.link(w).linkfrom);
        for (int steps = 0; kindOf(model_, a) == KindCorner || kindOf(model_, a) == KindJunction;
             ++steps) {
            const int in = lastLinkInto(a);
            // A path longer than the link table goes round in a ring.
            if (in == 0 || steps > model_.modsize()) {
                stuck = a;
                return 0;
            }
            a = std::abs(model_.link(in).linkfrom);
        }
        if (kindOf(model_, a) == KindFree) {
            stuck = a;
            return 0;
        }
        return a;
    }

    // followBack() that reports a void (and returns 0 then).
    int traceBack(int w) {
        int stuck = 0;
        const int r = followBack(w, stuck);
        if (r == 0) refuse(voidMessage(stuck));
        return r;
    }

    // Replaces every summer in rows first..last by the signed sources of its
    // inputs, pass after pass until no summer is left. Nested summers
    // multiply their signs. A pass covers the rows that were in the range when
    // it began; rows it adds wait for the next pass. That order of work
    // decides the order of the entries, and so of the Tout columns and iy.
    bool dissolveSummers(int first, int& last) {
        for (bool dissolved = true; dissolved;) {
            dissolved = false;
            const int passEnd = last;
            for (int row = first; row <= passEnd; ++row) {
                const int entry = a_.feed[row];
                const int m = std::abs(entry);
                if (entry == 0 || kindOf(model_, m) != KindSummer) continue;
                if (inSummerLoop_[static_cast<size_t>(m)]) {
                    return refuse("Fatal error. Summers feed each other without a block. "
                                  "Delete a wire");
                }
                dissolved = true;
                a_.feed[row] = 0;
                for (int l : linksInto_[static_cast<size_t>(m)]) {
                    const Link& k = model_.link(l);
                    const int r = traceBack(l);
                    if (r == 0) return false;
                    const int free = firstEmptyRow(first);
                    if (free == 0) return refuse("1391 FEED is full");
                    last = std::max(last, free);
                    used_ = std::max(used_, free);
                    a_.feed[free] = signOf(entry) * signOf(k.linkfrom) * r;
                }
            }
        }
        return true;
    }

    // Marks the summers that lie on a loop of summers with no block in it:
    // dissolving one of them would never end, and such a loop has no model.
    void findSummerLoops() {
        const int n = model_.modsize();
        std::vector<std::vector<int>> feeders(static_cast<size_t>(n) + 1);
        for (int l = 1; l <= n; ++l) {
            const Link& k = model_.link(l);
            if (k.linkfrom == 0 || kindOf(model_, k.linkto) != KindSummer) continue;
            int stuck = 0;  // a void is reported by the trace proper, if it gets there
            const int src = followBack(l, stuck);
            if (kindOf(model_, src) == KindSummer) feeders[static_cast<size_t>(k.linkto)].push_back(src);
        }
        inSummerLoop_.assign(static_cast<size_t>(n) + 1, false);
        for (int m = 1; m <= n; ++m) {
            if (feeders[static_cast<size_t>(m)].empty()) continue;
            // Does m reach itself along the summer-to-summer wires?
            std::vector<bool> seen(static_cast<size_t>(n) + 1, false);
            std::vector<int> todo = feeders[static_cast<size_t>(m)];
            while (!todo.empty() && !inSummerLoop_[static_cast<size_t>(m)]) {
                const int s = todo.back();
                todo.pop_back();
                if (s == m) inSummerLoop_[static_cast<size_t>(m)] = true;
                if (seen[static_cast<size_t>(s)]) continue;
                seen[static_cast<size_t>(s)] = true;
                for (int f : feeders[static_cast<size_t>(s)]) todo.push_back(f);
            }
        }
    }

    int firstEmptyRow(int from) const {
        for (int row = from; row <= lastRow(); ++row) {
            if (a_.feed[row] == 0) return row;
        }
        return 0;
    }

    const Model& model_;
    ExportAnalysis& a_;
    int used_ = 0;  // last feed row in use
    std::vector<std::vector<int>> linksInto_;
    std::vector<bool> inSummerLoop_;
};

// --- Numbering ---------------------------------------------------------------

// Numbers the connectors from the top: 1 + the number of others whose y is
// greater than this one's y - x/100. That rule can give two connectors at one
// height the same number; such ties go to the higher one first, then the one
// further left, then the lower element number, so the numbers are always
// 1..n without gaps or repeats.
void numberFromTop(Model& model, const std::vector<int>& connectors) {
    struct Rank {
        int element;
        int byRule;
    };
    std::vector<Rank> ranks;
    for (int k : connectors) {
        const Element& ek = model.item(k);
        const double level = ek.itemy - ek.itemx / 100.0;
        int above = 0;
        for (int j : connectors) {
            if (j != k && model.item(j).itemy > level) ++above;
        }
        ranks.push_back({k, 1 + above});
    }
    std::stable_sort(ranks.begin(), ranks.end(), [&](const Rank& p, const Rank& q) {
        const Element& a = model.item(p.element);
        const Element& b = model.item(q.element);
        if (p.byRule != q.byRule) return p.byRule < q.byRule;
        if (a.itemy != b.itemy) return a.itemy > b.itemy;
        if (a.itemx != b.itemx) return a.itemx < b.itemx;
        return p.element < q.element;
    });
    for (size_t i = 0; i < ranks.size(); ++i) {
        model.item(ranks[i].element).itemh = static_cast<int16_t>(i + 1);
    }
}

bool rangeNames(const Model& model, const ExportAnalysis& a, int e, int kind) {
    for (int row = a.feedFirst[e]; row != 0 && row <= a.feedLast[e]; ++row) {
        if (a.feed[row] != 0 && kindOf(model, std::abs(a.feed[row])) == kind) return true;
    }
    return false;
}

void buildLists(Model& model, ExportAnalysis& a) {
    const int n = model.modsize();
    const size_t capacity = ConnectorListSize;

    // Inputs in order of first occurrence in the feed list.
    for (int row = 1; row < static_cast<int>(a.feed.size()); ++row) {
        const int src = std::abs(a.feed[row]);
        if (a.feed[row] == 0 || kindOf(model, src) != KindInput) continue;
        if (std::find(a.inputs.begin(), a.inputs.end(), src) != a.inputs.end()) continue;
        if (a.inputs.size() < capacity) a.inputs.push_back(src);
    }
    for (int e = 1; e <= n; ++e) {
        if (model.item(e).itemt == KindOutput && a.outputs.size() < capacity) a.outputs.push_back(e);
    }

    for (int e = 1; e <= n; ++e) {
        const int t = model.item(e).itemt;
        if (t == KindInput || t == KindOutput) model.item(e).itemh = 0;
    }
    numberFromTop(model, a.inputs);
    numberFromTop(model, a.outputs);

    a.blockNumber.assign(static_cast<size_t>(n) + 1, 0);
    for (int e = 1; e <= n; ++e) {
        if (model.item(e).itemt == KindBlock) a.blockNumber[e] = ++a.nblocks;
    }
    for (int e = 1; e <= n; ++e) {
        if (model.item(e).itemt == KindBlock && rangeNames(model, a, e, KindInput)) {
            a.inputFed.push_back(e);
        }
    }
    std::vector<bool> feedsOutput(static_cast<size_t>(n) + 1, false);
    for (int e = 1; e <= n; ++e) {
        if (model.item(e).itemt != KindOutput || a.feedFirst[e] == 0) continue;
        for (int row = a.feedFirst[e]; row <= a.feedLast[e]; ++row) {
            const int src = std::abs(a.feed[row]);
            if (a.feed[row] == 0 || kindOf(model, src) != KindBlock) continue;
            if (!feedsOutput[static_cast<size_t>(src)]) a.outputFeeding.push_back(src);
            feedsOutput[static_cast<size_t>(src)] = true;
        }
    }
    for (int e = 1; e <= n; ++e) {
        if (model.item(e).itemt != KindBlock || a.feedFirst[e] == 0) continue;
        int values = 1;
        for (int row = a.feedFirst[e]; row <= a.feedLast[e]; ++row) {
            if (a.feed[row] != 0 && kindOf(model, std::abs(a.feed[row])) == KindBlock) ++values;
        }
        a.qWidth = std::max(a.qWidth, values);
    }
}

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

// The sum of the signs of e's feed entries that name `source`.
int signSum(const ExportAnalysis& a, int e, int source) {
    int sum = 0;
    for (int row = a.feedFirst[e]; row != 0 && row <= a.feedLast[e]; ++row) {
        if (a.feed[row] != 0 && std::abs(a.feed[row]) == source) sum += signOf(a.feed[row]);
    }
    return sum;
}

// The connector carrying `number`, looked for in all list rows but the last;
// 0 when it is not there.
int connectorNumbered(const Model& model, const std::vector<int>& list, int number) {
    const size_t searched = std::min(list.size(), static_cast<size_t>(ConnectorListSize - 1));
    for (size_t i = 0; i < searched; ++i) {
        if (model.item(list[i]).itemh == number) return list[i];
    }
    return 0;
}

// Txt goes inside a quoted string: a quote in it is doubled.
std::string quoted(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

class ScriptWriter {
public:
    ScriptWriter(const Model& model, const ExportAnalysis& a, MatlabScript& s)
        : model_(model), a_(a), s_(s) {}

    void write(const std::string& fileName, const std::string& date, const std::string& time) {
        line("%File : " + fileName + "    Date : " + date + "    Time : " + time);
        line("%Loaded from file : " + model_.loadname);
        line("");
        for (int e = 1; e <= model_.modsize(); ++e) {
            const int b = a_.blockNumber[e];
            if (b == 0) continue;
            const Element& el = model_.item(e);
            const std::string nb = compactForm(static_cast<double>(b));
            line("nam" + nb + " = '" + quoted(el.itemtxt) + "';");
            line("n" + nb + " = " + el.itemnum + ";");
            line("d" + nb + " = " + el.itemden + ";");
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
    const ExportAnalysis& a_;
    MatlabScript& s_;
};

}  // namespace

// --- Public steps --------------------------------------------------------------

ExportAnalysis analyseDiagram(Model& model) {
    ExportAnalysis a;
    Tracer tracer(model, a);
    if (!tracer.traceAll()) {
        const std::string refusal = a.refusal;
        a = ExportAnalysis{};
        a.refusal = refusal;
        return a;
    }
    buildLists(model, a);
    return a;
}

MatlabScript matlabScript(const Model& model, const ExportAnalysis& analysis,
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

void cmdExportMatlab(Editor& ed) {
    if (!ed.blockDiagramMode()) return;
    Console& con = ed.platform;
    con.clearScreen();

    const ExportAnalysis analysis = analyseDiagram(ed.model);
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
    ed.showPromptAgain();
}

}  // namespace zeb
