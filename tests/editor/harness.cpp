// The editor test harness: a scripted back end (virtual clock, one input
// event per poll) under the platform, and the Editor on top. What the user
// was shown is read from the platform's transcript, prompts and echo included.
#include "tests/editor/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "base/error.h"
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "tests/common/files.h"

namespace zeb::test {

// A name the key table does not know comes back as an empty string, and then the argument itself
// is the key, so "Enter" is translated while "x" passes through as typed.
std::string keyNamed(const std::string& name) {
    const std::string key = keyByName(name);
    return key.empty() ? name : key;
}

// The headless back end, noting every distinct text of row 1 at each wait
// (the messages the editor shows for a while and clears again).
class ScriptedBackend : public HeadlessBackend {
public:
    // Neighbouring repeats are merged, later returns are not: texts A, A, B, A leave three
    // entries.
    std::vector<std::string> row1;
    std::vector<std::pair<std::string, double>> waits;  // row 1 during each wait

    // The row is read after the base class has done its wait. If that call throws, this wait
    // leaves no record in row1 or waits.
    void sleep(Platform& platform, double seconds) override {
        HeadlessBackend::sleep(platform, seconds);
        std::string r = platform.display.textRow(1);
        while (!r.empty() && r.back() == ' ') r.pop_back();
        // A blank row is skipped without ending the run, so a message that is cleared and then
        // shown again unchanged is still one entry.
        if (!r.empty() && (row1.empty() || row1.back() != r)) row1.push_back(r);
        // Blank rows are kept here, unlike in row1. Waits of zero length are left out because they
        // add nothing to the times that shownFor() sums.
        if (seconds > 0) waits.emplace_back(r, seconds);
    }
};

namespace {

std::unique_ptr<Platform> makePlatform(bool mouse) {
    auto backend = std::make_unique<ScriptedBackend>();
    backend->setMouseButtons(mouse ? 3 : 0);
    return std::make_unique<Platform>(std::move(backend));
}

}  // namespace

// Members are built in the order the header declares them, so platformPtr must stand before the
// reference bound to it, and both before the editor. The cast holds because makePlatform()
// installs a ScriptedBackend; the platform owns it and backend_ merely borrows it.
Harness::Harness(const std::string& optionTail, bool mouse)
    : options(parseOptions(optionTail)),
      model(options.modsize),
      platformPtr(makePlatform(mouse)),
      platform(*platformPtr),
      editor(model, platform, options),
      backend_(static_cast<ScriptedBackend*>(&platform.backend())) {}

Harness::~Harness() = default;

// Like the other input methods this just queues and returns the harness for chaining; the editor
// sees nothing until run() or at().
Harness& Harness::type(const std::string& characters) {
    backend_->pushText(characters);
    return *this;
}

Harness& Harness::key(const std::string& nameOrKey) {
    backend_->pushKey(keyNamed(nameOrKey));
    return *this;
}

Harness& Harness::keys(std::initializer_list<std::string> namesOrKeys) {
    for (const std::string& k : namesOrKeys) key(k);
    return *this;
}

Harness& Harness::typeahead(const std::string& characters) {
    backend_->pushTypeahead(characters);
    return *this;
}

Harness& Harness::mouseMove(int countsX, int countsY) {
    backend_->pushMotion(countsX, countsY);
    return *this;
}

Harness& Harness::click(MouseButton button) {
    backend_->pushClick(static_cast<int>(button));
    return *this;
}

Harness& Harness::pointer(int x, int y) {
    backend_->pushPointer(x, y);
    return *this;
}

// The conversion happens now, not when the event is delivered. If keys still in the queue change
// the view, run them first, or the pixel belongs to the old view.
Harness& Harness::pointerAt(double x, double y) {
    int px = 0, py = 0;
    platform.display.toDevice(x, y, px, py);
    return pointer(px, py);
}

// Holding and letting up are separate script items, so pointer moves queued between press() and
// release() make a drag.
Harness& Harness::press(MouseButton button) {
    ScriptItem item;
    item.kind = ScriptItem::Kind::Hold;
    item.value = static_cast<int>(button);
    backend_->queue(item);
    return *this;
}

Harness& Harness::release(MouseButton button) {
    ScriptItem item;
    item.kind = ScriptItem::Kind::Release;
    item.value = static_cast<int>(button);
    backend_->queue(item);
    return *this;
}

Harness& Harness::wheel(int dx, int dy, int modifier) {
    ScriptItem item;
    item.kind = ScriptItem::Kind::Wheel;
    item.dx = dx;
    item.dy = dy;
    item.value = modifier;
    backend_->queue(item);
    return *this;
}

Harness& Harness::doubleClick(MouseButton button) {
    backend_->pushDoubleClick(static_cast<int>(button));
    return *this;
}

Harness& Harness::pause(double seconds) {
    backend_->pushWait(seconds);
    return *this;
}

// Input already queued must meet the old cursor position, so it is run before the cursor is set.
// With nothing pending on a started editor, the cursor is simply moved. The status from run() is
// dropped here; a test that needs it calls run() itself.
Harness& Harness::at(float x, float y) {
    if (backend_->pending() > 0 || !started_) run();
    editor.st.cursorX = x;
    editor.st.cursorY = y;
    return *this;
}

// The inner loop has no exit of its own and is left by an exception: EndOfInput when the script is
// used up, ProgramExit when the program ends. After -1 more input can be queued and run() called
// again, which carries on with the same editor.
int Harness::run() {
    try {
        if (!started_) {
            // Set before the call, so that a start sequence cut short by EndOfInput is not begun a
            // second time by the next run().
            started_ = true;
            startEditor(editor);
        }
        for (;;) {
            try {
                loopPass(editor);
            } catch (const ZebError& e) {
                // An editor error is handled inside the loop, which then goes on with the next
                // pass. A ProgramExit thrown from this handler still reaches the outer catch.
                editorTrap(editor, e);
            }
        }
    } catch (const EndOfInput&) {
        return -1;
    } catch (const ProgramExit& e) {
        return e.status();
    }
}

std::string Harness::row(int r) const {
    std::string s = platform.display.textRow(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Harness::messageLine() const {
    std::string s = platform.display.textRow(1).substr(0, 68);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

const std::vector<std::string>& Harness::seenRow1() const { return backend_->row1; }

// The row as it stands now is searched too, because a text written after the last wait is not yet
// in row1.
bool Harness::shown(const std::string& text) const {
    for (const std::string& r : backend_->row1)
        if (r.find(text) != std::string::npos) return true;
    return row(1).find(text) != std::string::npos;
}

// Separate showings add up: a text shown for 2 seconds on two occasions gives 4.
double Harness::shownFor(const std::string& text) const {
    double total = 0;
    for (const auto& [row, seconds] : backend_->waits)
        if (row.find(text) != std::string::npos) total += seconds;
    return total;
}

bool Harness::printed(const std::string& text) const {
    return platform.transcript().find(text) != std::string::npos;
}

int Harness::toneCount(int hz) const {
    int n = 0;
    for (const ToneRecord& t : platform.tones) n += (t.hz == hz);
    return n;
}

int Harness::pixelAt(double x, double y) const {
    int px = 0, py = 0;
    platform.display.toDevice(x, y, px, py);
    return platform.display.pixel(px, py);
}

// The model's tables count from 1, so the loop runs up to and including modsize.
int Harness::countKind(int kind) const {
    int n = 0;
    for (int i = 1; i <= model.modsize(); ++i) n += (model.item(i).itemt == kind);
    return n;
}

int Harness::countLinks() const {
    int n = 0;
    for (int k = 1; k <= model.modsize(); ++k) n += (model.link(k).linkfrom != 0);
    return n;
}

// The sign of linkfrom is ignored, so from = 3 finds links stored with 3 or -3; a negative
// argument finds none. The lowest matching index wins when several links join the same pair.
int Harness::findLink(int from, int to) const {
    for (int k = 1; k <= model.modsize(); ++k) {
        const Link& l = model.link(k);
        if (l.linkfrom != 0 && std::abs(l.linkfrom) == from && l.linkto == to) return k;
    }
    return 0;
}

double Harness::clock() const { return backend_->clock(); }

// The table fields are 16 bits wide, so arguments must stay within -32768 to 32767. Fields not set
// here keep the defaults of Element.
Element element(int kind, int x, int y, int w, int h, int d) {
    Element e;
    e.itemt = static_cast<int16_t>(kind);
    e.itemx = static_cast<int16_t>(x);
    e.itemy = static_cast<int16_t>(y);
    e.itemw = static_cast<int16_t>(w);
    e.itemh = static_cast<int16_t>(h);
    e.itemd = static_cast<int16_t>(d);
    return e;
}

Link wire(int from, int fromPin, int to, int toPin) {
    Link l;
    l.linkfrom = static_cast<int16_t>(from);
    l.linkfrompin = static_cast<int16_t>(fromPin);
    l.linkto = static_cast<int16_t>(to);
    l.linktopin = static_cast<int16_t>(toPin);
    return l;
}

std::string fixturePath(const std::string& name) {
    return std::string(ZEB_TEST_DATA) + "/editor/fixtures/" + name;
}

std::string scratchDir(const std::string& name) {
    const std::filesystem::path dir = testkit::freshFolder("zeb-editor-" + name);
    // The current directory belongs to the whole process, so relative file names typed into the
    // editor land in this folder until another call changes it.
    std::filesystem::current_path(dir);
    return dir.string();
}

// Binary mode keeps the CR LF pairs that the listing tests split on. A file that cannot be opened
// yields an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zeb::test
