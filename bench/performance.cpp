// The performance table: every figure the tools are held to, in one run.
//
//   converters     ZEBLAT, ZEBPAGE and ZEBPLOT on generated models of 2k, 8k
//                  and 32k elements, each against Graphviz's `neato -n2 -Tps`
//                  drawing the same positioned diagram; the four programs run
//                  by turns, as a user runs them (answers piped in), and the
//                  median of each is taken. Goal: every converter at least 10
//                  times faster than neato.
//   redraw         the editor's full redraw of a 32k-element model with about
//                  60 elements in view, against the redraw of those elements
//                  alone (in tables of the same size). Goal: within 3 times.
//   modern view    the modern view's frame (cairo, 1920x1080) of 2,000
//                  elements all in view, and of a pan and zoom across them,
//                  frame by frame. Goal: 60 frames per second (16.7 ms).
//                  Its redraw of the 32k-element model against those in view
//                  alone, as the redraw row. Goal: within 3 times.
//   window         (only when named; bench/window_frames.sh runs it under
//                  Xvfb) the pan and zoom of the modern rows in a real
//                  window, each frame painted, uploaded and presented by SDL.
//                  Goal: 60 frames per second.
//   model I/O      load + derive contacts + save of 32k elements against the
//                  floor of reading the file's bytes and writing them durably
//                  (read + write + fsync). Goal: within 2 times.
//   scaling        B (a chain of summers; summers fed along a chain of
//                  junctions), E (gaps to close) and orphan removal at 1k,
//                  2k, 4k and 8k: the time ratio per doubling.
//                  Goal: at most 2.5 (linear).
//
// The converter models are rows of groups (input, summer, block, junction,
// feedback corner, output) wired as feedback loops; their pins outnumber the
// contact table, as in a large model loaded with a small -# option. The
// redraw and I/O model adds labels and a circle to each group so that every
// pin has a contact.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/diagram_analysis.h"
#include "base/error.h"
#include "canvas/canvas_renderer.h"
#include "core/contacts.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/options.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/modern_view.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/quiet_console.h"
#include "present/contacts.h"
#include "present/load.h"
#include "present/save.h"
#include "scene/figure.h"
#include "screen/drawing.h"

namespace fs = std::filesystem;
using namespace zeb;

namespace {

// ------------------------------------------------------------ diagrams

struct Node {
    int kind, x, y, w, h, d;
    std::string txt, num, den;
};
struct Wire {
    int from, frompin, to, topin;  // from < 0: sign-inverted
};
struct Diagram {
    std::vector<Node> nodes;
    std::vector<Wire> wires;
};

// Groups of a feedback loop in rows; with `labelled`, three labels and a
// circle join each group (10 elements, 10 pins: every pin finds a contact).
Diagram feedbackRows(int groups, bool labelled) {
    Diagram d;
    const int perRow = 60;
    for (int g = 0; g < groups; ++g) {
        const int ox = -14400 + (g % perRow) * 480;
        const int oy = 14000 - (g / perRow) * 100;
        const int base = static_cast<int>(d.nodes.size());  // element numbers start at base + 1
        d.nodes.push_back({KindInput, ox, oy, 2, 2, 1, "", "", ""});
        d.nodes.push_back({KindSummer, ox + 60, oy, 4, 4, 1, "", "", ""});
        d.nodes.push_back({KindBlock, ox + 160, oy, 16, 8, 1, "G(s)", "1", "s^2+2s+1"});
        d.nodes.push_back({KindJunction, ox + 260, oy, 1, 1, 0, "", "", ""});
        d.nodes.push_back({KindCorner, ox + 260, oy - 40, 0, 0, 0, "", "", ""});
        d.nodes.push_back({KindOutput, ox + 360, oy, 2, 2, 1, "", "", ""});
        if (labelled) {
            d.nodes.push_back({KindLabel, ox + 160, oy + 20, 6, 1, 0, "Loop", "", ""});
            d.nodes.push_back({KindLabel, ox + 20, oy + 10, 6, 1, 0, "\\<r(t)", "", ""});
            d.nodes.push_back({KindLabel, ox + 380, oy + 10, 6, 1, 0, "\\>y(t)", "", ""});
            d.nodes.push_back({KindCircle, ox + 420, oy - 30, 0, 10, 0, "", "", ""});
        }
        const int in = base + 1, sum = base + 2, block = base + 3, jun = base + 4, cor = base + 5,
                  out = base + 6;
        d.wires.push_back({in, 1, sum, 3});
        d.wires.push_back({sum, 1, block, 2});
        d.wires.push_back({block, 1, jun, 1});
        d.wires.push_back({jun, 1, out, 1});
        d.wires.push_back({jun, 1, cor, 1});
        d.wires.push_back({-cor, 1, sum, 4});
    }
    return d;
}

void writeZem(const fs::path& path, const Diagram& d) {
    std::ofstream f(path, std::ios::binary);
    f << "ZEBEDIT Model File. File version\r\n1.0\r\n";
    int zeb = 0;
    char line[128];
    for (size_t i = 0; i < d.nodes.size(); ++i) {
        const Node& n = d.nodes[i];
        std::snprintf(line, sizeof line, "El%4d %6d %6d %2d %2d %1d %1d  %s", static_cast<int>(i + 1), n.x,
                      n.y, n.w, n.h, n.d, n.kind, kindName(n.kind));
        f << line;
        if (n.kind == KindBlock) f << " - ZEB " << std::to_string(++zeb % 1000);
        f << "\r\n";
        if (!n.txt.empty()) f << " t " << n.txt << "\r\n";
        if (!n.num.empty()) f << " n " << n.num << "\r\n";
        if (!n.den.empty()) f << " d " << n.den << "\r\n";
    }
    f << "\r\nWIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\r\n";
    for (const Wire& w : d.wires) f << w.from << "," << w.frompin << "," << w.to << "," << w.topin << "\r\n";
}

const char* dotShape(int kind) {
    switch (kind) {
    case KindBlock: return "box";
    case KindSummer:
    case KindCircle: return "circle";
    case KindLabel: return "plaintext";
    default: return "point";
    }
}

// The same nodes at the same positions (points, as neato -n2 takes them) and
// the same wires as edges.
void writeDot(const fs::path& path, const Diagram& d) {
    std::ofstream f(path, std::ios::binary);
    f << "digraph zeb {\n  node [fixedsize=true, width=0.2, height=0.2, label=\"\"];\n";
    for (size_t i = 0; i < d.nodes.size(); ++i) {
        const Node& n = d.nodes[i];
        f << "  n" << i + 1 << " [pos=\"" << n.x << "," << n.y << "\", shape=" << dotShape(n.kind);
        if (n.kind == KindBlock) f << ", width=0.44, height=0.22, label=\"" << n.txt << "\"";
        f << "];\n";
    }
    for (const Wire& w : d.wires) {
        f << "  n" << std::abs(w.from) << " -> n" << w.to;
        if (w.from < 0) f << " [taillabel=\"-\"]";
        f << ";\n";
    }
    f << "}\n";
}

void fillModel(Model& m, const Diagram& d) {
    for (size_t i = 0; i < d.nodes.size() && static_cast<int>(i) < m.modsize(); ++i) {
        const Node& n = d.nodes[i];
        Element& e = m.item(static_cast<int>(i + 1));
        e.itemt = static_cast<int16_t>(n.kind);
        e.itemx = static_cast<int16_t>(n.x);
        e.itemy = static_cast<int16_t>(n.y);
        e.itemw = static_cast<int16_t>(n.w);
        e.itemh = static_cast<int16_t>(n.h);
        e.itemd = static_cast<int16_t>(n.d);
        e.itemtxt = n.txt;
        e.itemnum = n.num;
        e.itemden = n.den;
    }
    for (size_t k = 0; k < d.wires.size() && static_cast<int>(k) + 1 < m.modsize(); ++k) {
        Link& l = m.link(static_cast<int>(k + 1));
        l.linkfrom = static_cast<int16_t>(d.wires[k].from);
        l.linkfrompin = static_cast<int16_t>(d.wires[k].frompin);
        l.linkto = static_cast<int16_t>(d.wires[k].to);
        l.linktopin = static_cast<int16_t>(d.wires[k].topin);
    }
}

// ------------------------------------------------------------ timing

double secondsOf(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each run, which times itself, by turns, `rounds` times; the median of each.
// By turns, so that the machine's changes of speed fall on every run alike.
std::vector<double> mediansByTurns(int rounds, const std::vector<std::function<double()>>& runs) {
    std::vector<std::vector<double>> times(runs.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t k = 0; k < runs.size(); ++k) times[k].push_back(runs[k]());
    std::vector<double> medians;
    for (auto& t : times) medians.push_back(median(t));
    return medians;
}

// Runs the tasks by turns, `rounds` times; the median time of each.
// `settle`, when given, runs untimed before each task.
std::vector<double> alternately(int rounds, const std::vector<std::function<void()>>& tasks,
                                const std::function<void()>& settle = {}) {
    std::vector<std::function<double()>> runs;
    for (const auto& task : tasks)
        runs.push_back([&task, &settle] {
            if (settle) settle();
            return secondsOf(task);
        });
    return mediansByTurns(rounds, runs);
}

int failures = 0;

// `alsoFine` is a second exit status the command may end with.
void run(const std::string& command, int alsoFine = 0) {
    const int raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || (WEXITSTATUS(raw) != 0 && WEXITSTATUS(raw) != alsoFine)) {
        std::printf("FAILED: %s\n", command.c_str());
        ++failures;
    }
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string readText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

// ------------------------------------------------------------ converters

void convertersTable(const fs::path& dir) {
    std::printf("%-26s %10s %10s %12s  %s\n", "converter, model", "time (s)", "neato (s)", "x faster", "goal >= 10");
    const fs::path bin = ZEB_BIN_DIR;
    for (int size : {2000, 8000, 32000}) {
        const int groups = (size - 2) / 6;
        const Diagram d = feedbackRows(groups, false);
        const fs::path sub = dir / ("conv" + std::to_string(size));
        fs::create_directories(sub);
        writeZem(sub / "big.zem", d);
        writeDot(sub / "big.dot", d);
        std::ofstream(sub / "dialog.txt") << "big\n" << std::string(12, '\n');
        std::ofstream(sub / "plot.txt") << "big\n\n";
        const std::string cd = "cd " + quoted(sub) + " && ZEB_HEADLESS=1 ";
        const std::string options = " -cg -#" + std::to_string(size);
        const char* names[] = {"zeblat", "zebpage", "zebplot"};
        const std::vector<std::string> commands = {
            cd + quoted(bin / "zeblat") + options + " < dialog.txt > zeblat.log 2>&1",
            cd + quoted(bin / "zebpage") + options + " < dialog.txt > zebpage.log 2>&1",
            cd + quoted(bin / "zebplot") + options + " < plot.txt > zebplot.log 2>&1",
            cd + "neato -n2 -Tps big.dot -o big_neato.ps > neato.log 2>&1",
        };
        // The rows hold more pins than the contact table: the converters
        // write the picture without the wires that found no contact, and end
        // with status 1 for it.
        std::vector<std::function<void()>> tasks;
        for (const std::string& c : commands) tasks.push_back([c] { run(c, 1); });
        // Each program pays for its own writes only: what the one before it
        // left unwritten (neato does not sync its output) goes to the disk
        // first, or the next sync, the journal's, would wait for it too.
        const std::vector<double> t = alternately(size >= 32000 ? 5 : 7, tasks, [] { ::sync(); });
        for (int i = 0; i < 3; ++i) {
            const std::string what = std::string(names[i]) + ", " + std::to_string(d.nodes.size()) + " el.";
            std::printf("%-26s %10.3f %10.3f %12.1f  %s\n", what.c_str(), t[i], t[3], t[3] / t[i],
                        verdict(t[3] / t[i] >= 10));
        }
    }
}

// ------------------------------------------------------------ capacity

// The tables grow as they fill: a 2,000-element conversion costs the same
// whatever the capacity asked for (the labelled rows, whose every pin finds
// a contact at -#2000), and writes the same bytes.
void capacityRows(const fs::path& dir) {
    const fs::path bin = ZEB_BIN_DIR;
    const Diagram d = feedbackRows(199, true);
    for (const char* program : {"zeblat", "zebpage", "zebplot"}) {
        std::vector<std::function<void()>> tasks;
        std::vector<fs::path> outputs;
        for (const int capacity : {2000, 32000}) {
            const fs::path sub = dir / ("capacity" + std::to_string(capacity));
            fs::create_directories(sub);
            writeZem(sub / "big.zem", d);
            std::ofstream(sub / "dialog.txt") << "big\n" << std::string(12, '\n');
            std::ofstream(sub / "plot.txt") << "big\n\n";
            const std::string answers = std::string(program) == "zebplot" ? " < plot.txt" : " < dialog.txt";
            const std::string c = "cd " + quoted(sub) + " && ZEB_HEADLESS=1 " + quoted(bin / program) + " -cg -#" +
                                  std::to_string(capacity) + answers + " > /dev/null 2>&1";
            tasks.push_back([c] { run(c); });
            const char* extension = std::string(program) == "zeblat" ? "big.tex"
                                    : std::string(program) == "zebpage" ? "big.ps"
                                                                        : "big.hpg";
            outputs.push_back(sub / extension);
        }
        const std::vector<double> t = alternately(15, tasks, [] { ::sync(); });
        const bool same = readText(outputs[0]) == readText(outputs[1]);
        const double ratio = t[1] / t[0];
        const std::string what = std::string(program) + ", " + std::to_string(d.nodes.size()) + " el.";
        std::printf("%-26s -#2000 %.4f s, -#32000 %.4f s: %.2f x  (goal <= 1.10: %s)%s\n", what.c_str(), t[0], t[1],
                    ratio, verdict(ratio <= 1.10), same ? "" : "  OUTPUTS DIFFER");
        if (!same) ++failures;
    }
}

// ------------------------------------------------------------ redraw

struct RedrawFigures {
    double full = 0, alone = 0;
    int visible = 0;
};

bool inView(const Element& e, const View& v) {
    return e.itemt != KindFree && e.itemx >= v.left && e.itemx <= v.right && e.itemy >= v.bottom &&
           e.itemy <= v.top;
}

// The redraw rows' model: 31,990 elements, a view of about 60 of them, and
// the same tables holding only what is in view and the wires between it.
struct RedrawModels {
    Model full{Model::MaxModsize};
    Model alone{Model::MaxModsize};
    View view;
    int visible = 0;
};

std::unique_ptr<RedrawModels> redrawModels(Display& display) {
    QuietConsole console;
    auto r = std::make_unique<RedrawModels>();
    const Diagram d = feedbackRows((Model::MaxModsize - 10) / 10, true);
    fillModel(r->full, d);
    present(console, deriveContacts(r->full));
    present(console, resolveAllWires(r->full));

    display.setMode(9);
    r->view.m = 0.4f;
    r->view.cx = -14400 + 3 * 480 + 200;
    r->view.cy = 14000 - 10 * 100;
    setView(r->view, display);

    for (int i = 1; i <= r->full.modsize(); ++i) {
        if (!inView(r->full.item(i), r->view)) continue;
        r->alone.item(i) = r->full.item(i);
        ++r->visible;
    }
    for (int k = 1, next = 1; k <= r->full.modsize(); ++k) {
        const Link& l = r->full.link(k);
        if (l.linkfrom == 0) continue;
        if (r->alone.item(std::abs(l.linkfrom)).itemt == KindFree || r->alone.item(l.linkto).itemt == KindFree) continue;
        r->alone.link(next++) = l;
    }
    present(console, deriveContacts(r->alone));
    present(console, resolveAllWires(r->alone));
    return r;
}

void redrawRow() {
    QuietConsole console;
    Display display;
    const std::unique_ptr<RedrawModels> models = redrawModels(display);
    Model& full = models->full;
    Model& alone = models->alone;
    const View& view = models->view;
    const int reps = 200;
    const std::vector<double> t = alternately(
        15, {[&] {
                 for (int r = 0; r < reps; ++r) fullRedraw(full, view, display, console);
             },
             [&] {
                 for (int r = 0; r < reps; ++r) fullRedraw(alone, view, display, console);
             }});
    const double ratio = t[0] / t[1];
    std::printf("%-26s %10.3f ms, %d elements in view alone %.3f ms: %.2f x  (goal <= 3: %s)\n",
                "redraw, 31990 el.", t[0] / reps * 1e3, models->visible, t[1] / reps * 1e3, ratio,
                verdict(ratio <= 3));
}

// ------------------------------------------------------------ modern view

// A cairo image the modern view draws its frames into.
class FrameImage {
public:
    FrameImage(int w, int h)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)), cr_(cairo_create(surface_)) {}
    ~FrameImage() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    FrameImage(const FrameImage&) = delete;
    FrameImage& operator=(const FrameImage&) = delete;
    cairo_t* cr() { return cr_; }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

constexpr double FrameBudgetMs = 1000.0 / 60;

// The model of the modern view's rows: 2,000 elements in feedback loops.
std::unique_ptr<Model> modernViewModel() {
    QuietConsole console;
    const int groups = 200;
    const Diagram d = feedbackRows(groups, true);
    auto model = std::make_unique<Model>(static_cast<int>(d.nodes.size()) + 10);
    fillModel(*model, d);
    present(console, deriveContacts(*model));
    return model;
}

// A view of `width` x `height` pixels with the whole figure in it.
CanvasView showingAll(const Figure& figure, int width, int height) {
    const Bounds b = figureBounds(figure, CanvasMillimetresPerUnit);
    CanvasView all;
    all.width = width;
    all.height = height;
    all.centreX = (b.left + b.right) / 2;
    all.centreY = (b.bottom + b.top) / 2;
    all.pixelsPerUnit = std::min(width / b.width(), height / b.height());
    return all;
}

// Zoom in eight times about a point, then pan back across, a frame a step.
std::vector<CanvasView> panAndZoom(const CanvasView& all) {
    std::vector<CanvasView> views;
    CanvasView v = all;
    for (int i = 0; i < 90; ++i) views.push_back(v = zoomedAbout(v, {all.width * 0.3, all.height * 0.4}, 1.024));
    for (int i = 0; i < 90; ++i) views.push_back(v = pannedBy(v, 24, -6));
    return views;
}

void modernViewRows() {
    const std::unique_ptr<Model> model = modernViewModel();
    CanvasRenderer renderer;
    const double layoutMs = secondsOf([&] { renderer.setFigure(buildFigure(*model, FigureOptions{})); }) * 1e3;
    const CanvasView all = showingAll(renderer.figure(), 1920, 1080);
    FrameImage image(all.width, all.height);
    const CanvasStyle style;
    const Overlays overlays;

    std::vector<double> frames;
    for (int i = 0; i < 31; ++i)
        frames.push_back(secondsOf([&] { renderer.draw(image.cr(), all, style, overlays); }) * 1e3);
    const size_t drawn = renderer.lastDrawnItems();
    const double still = median(frames);
    std::printf("%-26s %10.3f ms a frame, %zu items in view, figure built in %.1f ms  (goal <= %.1f: %s)\n",
                "modern frame, 2000 el.", still, drawn, layoutMs, FrameBudgetMs, verdict(still <= FrameBudgetMs));

    frames.clear();
    for (const CanvasView& v : panAndZoom(all))
        frames.push_back(secondsOf([&] { renderer.draw(image.cr(), v, style, overlays); }) * 1e3);
    const double moving = median(frames);
    const double worst = *std::max_element(frames.begin(), frames.end());
    std::printf("%-26s %10.3f ms a frame (median of %zu), worst %.3f ms  (goal <= %.1f: %s)\n",
                "modern pan/zoom, 2000 el.", moving, frames.size(), worst, FrameBudgetMs,
                verdict(worst <= FrameBudgetMs));
}

// The modern view in a real window (run by bench/window_frames.sh under
// Xvfb): the editor's own painter, the 2,000-element model all in view, then
// the pan and zoom of the modern rows, each frame painted, uploaded to the
// window's texture and presented by SDL before the next begins.
void windowFramesRow() {
    std::unique_ptr<Model> start = modernViewModel();
    Model model(start->modsize());
    Options options = parseOptions("-ec -#" + std::to_string(start->modsize()));
    std::unique_ptr<Backend> backend;
    try {
        backend = makeSdlBackend("ZEB window frames");
    } catch (const ZebError& e) {
        std::printf("window frames: no window (%s)\n", e.what());
        ++failures;
        return;
    }
    Platform platform(std::move(backend));
    Editor ed(model, platform, options);
    ed.model = *start;
    ed.st.modernView = true;
    ModernView view(ed);
    platform.setPainter(&view);
    ed.graphicsScreen();
    ed.redraw();
    platform.wait(0.3);   // the window opens and shows its first frame
    CanvasView& canvas = ed.st.canvas;
    if (!platform.painted() || platform.display.isTextMode() || canvas.width <= 0) {
        std::printf("window frames: the modern view did not paint\n");
        ++failures;
        return;
    }
    const CanvasView all = showingAll(buildFigure(ed.model, FigureOptions{}), canvas.width, canvas.height);
    std::vector<double> frames;
    const auto t0 = std::chrono::steady_clock::now();
    for (const CanvasView& v : panAndZoom(all)) {
        canvas = v;
        frames.push_back(secondsOf([&] { platform.wait(0); }) * 1e3);
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The same frames painted alone, into memory: the rest is SDL's.
    std::vector<double> painting;
    std::vector<uint32_t> pixels(static_cast<size_t>(all.width) * all.height);
    for (const CanvasView& v : panAndZoom(all)) {
        canvas = v;
        painting.push_back(secondsOf([&] { view.paintFrame(pixels.data(), all.width, all.height, all.width * 4, 1); }) * 1e3);
    }
    const double worst = *std::max_element(frames.begin(), frames.end());
    const double fps = static_cast<double>(frames.size()) / total;
    std::printf("%-26s %10.3f ms a frame (median of %zu), worst %.3f ms, %.1f frames/s, %dx%d, "
                "painting alone %.3f ms  (goal >= 60: %s)\n",
                "window pan/zoom, 2000 el.", median(frames), frames.size(), worst, fps, all.width, all.height,
                median(painting), verdict(fps >= 60));
}

void modernRedrawRow() {
    Display display;
    const std::unique_ptr<RedrawModels> models = redrawModels(display);
    CanvasRenderer full, alone;
    // What an edit costs the modern view of a large model: the figure built again.
    const double buildMs = secondsOf([&] { full.setFigure(buildFigure(models->full, FigureOptions{})); }) * 1e3;
    alone.setFigure(buildFigure(models->alone, FigureOptions{}));
    const CanvasView v = showing(models->view, 1280, 960);
    FrameImage image(v.width, v.height);
    const CanvasStyle style;
    const Overlays overlays;
    const int reps = 20;
    const std::vector<double> t = alternately(
        15, {[&] {
                 for (int r = 0; r < reps; ++r) full.draw(image.cr(), v, style, overlays);
             },
             [&] {
                 for (int r = 0; r < reps; ++r) alone.draw(image.cr(), v, style, overlays);
             }});
    const double ratio = t[0] / t[1];
    std::printf("%-26s %10.3f ms, %d elements in view alone %.3f ms: %.2f x  (goal <= 3: %s); "
                "its figure built in %.0f ms\n",
                "modern redraw, 31990 el.", t[0] / reps * 1e3, models->visible, t[1] / reps * 1e3, ratio,
                verdict(ratio <= 3), buildMs);
}

// ------------------------------------------------------------ model I/O

// Rounds of the model I/O row: its figures are a few milliseconds each, where
// a shared machine's noise is large; more rounds steady the medians.
constexpr int IoRounds = 21;

void modelIoRow(const fs::path& dir) {
    QuietConsole console;
    const Diagram d = feedbackRows((Model::MaxModsize - 10) / 10, true);
    Model source(Model::MaxModsize);
    fillModel(source, d);
    const std::string name = (dir / "large.zem").string();
    const std::string saved = (dir / "saved.zem").string();
    const std::string copy = (dir / "copy.zem").string();
    saveModel(source, name, console);
    const auto bytes = fs::file_size(name);

    std::string buffer;
    Model loaded(Model::MaxModsize);
    bool ok = true;
    const std::vector<double> t = alternately(
        IoRounds, {[&] {
                std::FILE* f = std::fopen(name.c_str(), "rb");
                buffer.resize(bytes);
                buffer.resize(std::fread(buffer.data(), 1, bytes, f));
                std::fclose(f);
                const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                const bool written = ::write(fd, buffer.data(), buffer.size()) == static_cast<ssize_t>(buffer.size());
                ok = ok && written;
                ::fsync(fd);
                ::close(fd);
            },
            [&] {
                loaded.clear();
                auto in = openInput(name);
                const LoadReport r = loadModel(loaded, *in, LoadMode::Load, console);
                const bool contacts = present(console, deriveContacts(loaded));
                ok = ok && r.complete && contacts;
                saveModel(loaded, saved, console);
            }});
    ok = ok && fs::file_size(saved) == bytes;

    // The same work in its three steps, and the floor's two, to show where
    // the time goes.
    const std::vector<double> part = alternately(
        IoRounds, {[&] {
                loaded.clear();
                auto in = openInput(name);
                ok = loadModel(loaded, *in, LoadMode::Load, console).complete && ok;
            },
            [&] { ok = present(console, deriveContacts(loaded)) && ok; },
            [&] { saveModel(loaded, saved, console); },
            [&] {
                std::FILE* f = std::fopen(name.c_str(), "rb");
                buffer.resize(bytes);
                buffer.resize(std::fread(buffer.data(), 1, bytes, f));
                std::fclose(f);
            },
            [&] {
                const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ok = ::write(fd, buffer.data(), buffer.size()) == static_cast<ssize_t>(buffer.size()) && ok;
                ::fsync(fd);
                ::close(fd);
            }});
    const double ratio = t[1] / t[0];
    std::printf("%-26s %10.3f ms, floor (read+write+fsync of %ju bytes) %.3f ms: %.2f x  (goal <= 2: %s)%s\n",
                "load+derive+save, 31990", t[1] * 1e3, static_cast<uintmax_t>(bytes), t[0] * 1e3, ratio,
                verdict(ratio <= 2), ok ? "" : "  LOAD OR SAVE INCOMPLETE");
    std::printf("%-26s load %.3f, derive %.3f, save %.3f ms; read %.3f, write+fsync %.3f ms\n", "  in steps", part[0] * 1e3,
                part[1] * 1e3, part[2] * 1e3, part[3] * 1e3, part[4] * 1e3);
    if (!ok) ++failures;
}

// ------------------------------------------------------------ scaling

// n summers in a chain, each with an input of its own; the last feeds a block.
Model summerChain(int n) {
    Model m(std::min(Model::MaxModsize, 2 * n + 10));
    int e = 0, k = 0;
    auto add = [&](int kind, int x, int y) {
        Element& el = m.item(++e);
        el.itemt = static_cast<int16_t>(kind);
        el.itemx = static_cast<int16_t>(x);
        el.itemy = static_cast<int16_t>(y);
        el.itemw = el.itemh = 4;
        el.itemd = East;
        return e;
    };
    auto wire = [&](int from, int fromPin, int to, int toPin) {
        Link& l = m.link(++k);
        l.linkfrom = static_cast<int16_t>(from);
        l.linkfrompin = static_cast<int16_t>(fromPin);
        l.linkto = static_cast<int16_t>(to);
        l.linktopin = static_cast<int16_t>(toPin);
    };
    int previous = add(KindInput, -30000, 0);
    for (int i = 0; i < n; ++i) {
        const int s = add(KindSummer, -29000 + 6 * i, 0);
        const int in = add(KindInput, -29000 + 6 * i, -100);
        wire(previous, 1, s, 3);
        wire(-in, 1, s, 4);
        previous = s;
    }
    const int block = add(KindBlock, 30000, 0);
    const int out = add(KindOutput, 30500, 0);
    m.item(block).itemnum = "1";
    m.item(block).itemden = "s+1";
    wire(previous, 1, block, 2);
    wire(block, 1, out, 1);
    return m;
}

// The chain of summers, each one's second input taken from a chain of n
// junctions that hands one input's signal along: the path back from the
// i-th summer runs through i junctions.
Model junctionChain(int n) {
    Model m = summerChain(n);
    Model wide(std::min(Model::MaxModsize, 3 * n + 10));
    for (int i = 1; i <= m.highestElement(); ++i) wide.item(i) = m.item(i);
    int k = m.highestLink();
    for (int i = 1; i <= k; ++i) wide.link(i) = m.link(i);
    // Each summer's own input (rows 3, 5, 7, ...) becomes a junction fed by
    // the one before it; the first is fed by the chain's input (row 1).
    int previous = 1;
    for (int i = 0; i < n; ++i) {
        const int j = 3 + 2 * i;
        wide.item(j).itemt = KindJunction;
        Link& l = wide.link(++k);
        l.linkfrom = static_cast<int16_t>(previous);
        l.linkfrompin = 1;
        l.linkto = static_cast<int16_t>(j);
        l.linktopin = 1;
        previous = j;
    }
    return wide;
}

// n elements (input, block, output chains) in the upper half of the tables,
// the lower half free: E moves every one of them into a gap.
Model gappy(int n) {
    Model m(2 * n + 2);
    int k = 0;
    for (int i = 1; i <= n; ++i) {
        Element& el = m.item(n + 2 + i);
        const int kind = i % 3 == 1 ? KindInput : i % 3 == 2 ? KindBlock : KindOutput;
        el.itemt = static_cast<int16_t>(kind);
        el.itemx = static_cast<int16_t>(-16000 + (i % 100) * 300);
        el.itemy = static_cast<int16_t>(-16000 + (i / 100) * 300);
        el.itemw = kind == KindBlock ? 16 : 2;
        el.itemh = kind == KindBlock ? 8 : 2;
        el.itemd = East;
        if (kind != KindInput) {
            Link& l = m.link(++k);
            l.linkfrom = static_cast<int16_t>(n + 1 + i);
            l.linkfrompin = 1;
            l.linkto = static_cast<int16_t>(n + 2 + i);
            l.linktopin = static_cast<int16_t>(kind == KindBlock ? 2 : 1);
        }
    }
    return m;
}

// n corners without wires among as many wired elements: n orphans.
Model orphans(int n) {
    Model m(2 * n + 2);
    for (int i = 1; i <= 2 * n; ++i) {
        Element& el = m.item(i);
        el.itemt = static_cast<int16_t>(i % 2 ? KindCorner : KindInput);
        el.itemx = static_cast<int16_t>(-16000 + (i % 100) * 300);
        el.itemy = static_cast<int16_t>(-16000 + (i / 100) * 300);
        el.itemw = el.itemh = 2;
        el.itemd = East;
    }
    for (int i = 2, k = 1; i + 2 <= 2 * n; i += 4) {
        Link& l = m.link(k++);
        l.linkfrom = static_cast<int16_t>(i);
        l.linkfrompin = 1;
        l.linkto = static_cast<int16_t>(i + 2);
        l.linktopin = 1;
    }
    QuietConsole console;
    present(console, deriveContacts(m));
    return m;
}

// One timed run of `work` on a fresh copy of `model` (the copying not
// timed), averaged over `batch` runs where one is too short to time alone.
std::function<double()> onFreshCopies(Model model, std::function<void(Model&)> work, int batch = 1) {
    return [model = std::move(model), work = std::move(work), batch] {
        Model copy = model;
        double sum = 0;
        for (int b = 0; b < batch; ++b) {
            copy = model;
            sum += secondsOf([&] { work(copy); });
        }
        return sum / batch;
    };
}

void scalingRows() {
    constexpr int Rounds = 15;
    const int sizes[] = {1000, 2000, 4000, 8000};
    // `runAt(n)` makes what one timed run at size n does.
    auto row = [&](const char* what, const std::function<std::function<double()>(int)>& runAt) {
        std::vector<std::function<double()>> runs;
        for (int n : sizes) runs.push_back(runAt(n));
        // The sizes by turns: measured one after the other, a slower minute
        // during the last size alone showed as a step of 2.7 where the others
        // were 2.0.
        const std::vector<double> t = mediansByTurns(Rounds, runs);
        double worst = 0;
        std::string steps;
        for (size_t i = 1; i < t.size(); ++i) {
            const double r = t[i] / t[i - 1];
            worst = std::max(worst, r);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s%.2f", i > 1 ? " " : "", r);
            steps += buf;
        }
        std::printf("%-26s %8.3f ms at 1k, %8.3f ms at 8k; per doubling %s  (goal <= 2.5: %s)\n", what,
                    t.front() * 1e3, t.back() * 1e3, steps.c_str(), verdict(worst <= 2.5));
    };

    // B's analysis of the diagram `build` makes of n groups.
    auto analysisAt = [](Model (*build)(int)) {
        return [build](int n) {
            return onFreshCopies(build(n), [](Model& c) {
                const DiagramAnalysis a = analyseDiagram(c);
                if (!a.refusal.empty()) {
                    std::printf("B refused: %s\n", a.refusal.c_str());
                    ++failures;
                }
            });
        };
    };
    row("B, chain of summers", analysisAt(summerChain));
    row("B, chain of junctions", analysisAt(junctionChain));

    // An editor for each size, kept for the whole row.
    struct EditorAt {
        Model model, edited;
        Options options;
        Platform platform;
        Editor editor;
        explicit EditorAt(Model m)
            : model(std::move(m)),
              edited(model.modsize()),
              options(parseOptions("-ec -#" + std::to_string(model.modsize()))),
              platform(makeHeadlessBackend()),
              editor(edited, platform, options) {}
    };
    std::vector<std::unique_ptr<EditorAt>> editors;
    row("E, gaps to close", [&](int n) {
        editors.push_back(std::make_unique<EditorAt>(gappy(n)));
        EditorAt* at = editors.back().get();
        return std::function<double()>([at, n] {
            at->editor.model = at->model;
            const double t = secondsOf([&] { dispatch(at->editor, "E"); });
            if (at->editor.model.item(n).itemt == KindFree) {
                std::printf("E left a gap\n");
                ++failures;
            }
            return t;
        });
    });

    row("orphan removal",
        [](int n) { return onFreshCopies(orphans(n), [](Model& c) { removeOrphans(c); }, 64000 / n); });
}

}  // namespace

// With arguments, only the parts named: converters capacity redraw modern io scaling
// (and window, which only runs when named).
int main(int argc, char** argv) {
    auto wanted = [&](const char* part) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]) == part) return true;
        return false;
    };
    const fs::path dir = fs::temp_directory_path() / ("zeb-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::printf("ZEB tools performance (medians; %ld cores)\n", ::sysconf(_SC_NPROCESSORS_ONLN));
    if (wanted("converters")) convertersTable(dir);
    if (wanted("capacity")) capacityRows(dir);
    if (wanted("redraw")) redrawRow();
    if (wanted("modern")) {
        modernViewRows();
        modernRedrawRow();
    }
    // Only when asked: it needs a display (bench/window_frames.sh).
    if (argc >= 2 && wanted("window")) windowFramesRow();
    if (wanted("io")) modelIoRow(dir);
    if (wanted("scaling")) scalingRows();
    if (failures == 0 && std::getenv("ZEB_BENCH_KEEP") == nullptr) fs::remove_all(dir);
    if (failures) std::printf("%d runs failed (files kept in %s)\n", failures, dir.c_str());
    return failures ? 1 : 0;
}
