// The transfer functions on the text screen ("V"): the diagram analysed as
// for "B", then every output's transfer function from every input with its
// poles, zeros and gain, and whether the diagram is stable; after them each
// function's step metrics and margins, and the keys of the plots. Long
// results are shown a screenful at a time; Esc at a page end returns to the
// drawing, S, I, B or N shows a plot (editor/response_plots.cpp).
#include <string>
#include <vector>

#include "analysis/transfer_functions.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "plot/zebtf_plots.h"

namespace zeb {

namespace {

// Lines of a page: the text screen's rows but the one for "Press any key".
constexpr size_t PageLines = 24;

// What "B" does with a refusal: the message on the cleared screen, the tone,
// a second to read it, then the drawing with the message on its message line.
void showRefusal(Editor& ed, const std::string& text) {
    Console& con = ed.platform;
    con.locate(1, 1);
    con.print(text);
    ed.beep();
    ed.wait(1.0);
    ed.redraw();
    ed.message(text);
}

// "Press any key" and the key; keys typed while the page was being shown
// do not count.
std::string pageEnd(Console& con) {
    con.print("Press any key");
    con.discardKeys(20);
    return con.waitKey(false);
}

// The metrics of every function that is not 0, and the plots' keys.
void appendResponses(const std::vector<ShownPair>& pairs, std::vector<std::string>& text) {
    const std::vector<std::string> lines = responseLines(pairs, 79);
    text.insert(text.end(), lines.begin(), lines.end());
    if (!lines.empty()) text.push_back("Plots: S step, I impulse, B Bode, N Nyquist; + - another pair; Esc the drawing");
}

}  // namespace

void cmdTransferFunctions(Editor& ed) {
    Console& con = ed.platform;
    con.clearScreen();
    // A diagram of some hundred blocks takes seconds: say what the editor is doing.
    con.locate(1, 1);
    con.print("Computing the transfer functions ...");
    ed.platform.wait(0.0);  // shows the notice in a window before the work starts
    const DiagramTransfer transfer = diagramTransfer(ed.model);
    std::vector<std::string> text = transferText(transfer, TextForm::Ascii);
    con.clearScreen();
    if (!transfer.refusal.empty()) {
        showRefusal(ed, text.front());
        return;
    }
    const std::vector<ShownPair> pairs = responsePairs(transfer);
    appendResponses(pairs, text);
    ed.textScreen();
    std::string key;
    for (size_t k = 0; k < text.size(); ++k) {
        if (k > 0 && k % PageLines == 0) {
            key = pageEnd(con);
            if (key == "\x1b" || isPlotKey(key)) break;
            con.clearScreen();
        }
        con.printLine(text[k]);
        if (k + 1 == text.size()) key = pageEnd(con);
    }
    if (isPlotKey(key)) {
        showResponsePlots(ed, pairs, key);
        return;
    }
    ed.backToGraphics();
}

}  // namespace zeb
