// Model file input and output at the largest table size.
//
// Generates a model of Model::MaxModsize elements with a wire per element,
// then times: saving it, loading it back, and deriving its contacts. Each
// time is printed with its ratio to a plain read of the same file's bytes,
// the floor for any reader. Best of several runs.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/contacts.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/numfmt.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/quiet_console.h"

namespace {

using namespace zeb;

// Every fourth element a label with texts (no pins); the others one-pin kinds,
// so the contact table holds all pins. Wires run between pin-bearing elements.
void generate(Model& m) {
    const int n = m.modsize();
    const Kind onePin[] = {KindInput, KindCorner, KindJunction, KindOutput};
    std::vector<int> pinned;
    for (int i = 1; i <= n; ++i) {
        Element& e = m.item(i);
        e.itemx = static_cast<int16_t>((i % 200) * 10 - 1000);
        e.itemy = static_cast<int16_t>((i / 200) * 10 - 800);
        if (i % 4 == 0) {
            e.itemt = KindLabel;
            e.itemw = 6;
            e.itemh = 1;
            e.itemtxt = "label " + std::to_string(i);
            e.itemset = "$x_{" + std::to_string(i) + "}$";
        } else {
            e.itemt = onePin[i % 4];
            e.itemw = 2;
            e.itemh = 2;
            e.itemd = East;
            pinned.push_back(i);
        }
    }
    const int p = static_cast<int>(pinned.size());
    // A load keeps up to modsize - 1 wires.
    for (int k = 1; k < n; ++k) {
        Link& l = m.link(k);
        l.linkfrom = static_cast<int16_t>(pinned[static_cast<size_t>(k % p)] * (k % 7 == 0 ? -1 : 1));
        l.linkfrompin = 1;
        l.linkto = static_cast<int16_t>(pinned[static_cast<size_t>((k + 1) % p)]);
        l.linktopin = 1;
    }
}

// Collects the text in memory: the writer's own share of a save.
class MemoryOutput : public OutputFile {
public:
    std::string text;
    void write(std::string_view t) override { text += t; }
    void close() override {}
};

double bestSeconds(int runs, const std::function<void()>& f) {
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

}  // namespace

int main() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zeb-bench-model-io-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string name = (dir / "large.zem").string();
    QuietConsole console;
    constexpr int Runs = 5;

    Model source(Model::MaxModsize);
    generate(source);

    const double save = bestSeconds(Runs, [&] { saveModel(source, name, console); });
    const auto bytes = std::filesystem::file_size(name);
    const double format = bestSeconds(Runs, [&] {
        MemoryOutput out;
        out.text.reserve(bytes);
        writeModel(source, out);
    });

    std::string sink;
    const double plain = bestSeconds(Runs, [&] {
        std::FILE* f = std::fopen(name.c_str(), "rb");
        sink.resize(bytes);
        sink.resize(std::fread(sink.data(), 1, bytes, f));
        std::fclose(f);
    });

    // The line reader alone, to tell the file layer's share of a load from the parser's.
    const double lines = bestSeconds(Runs, [&] {
        auto in = openInput(name);
        std::string line;
        while (in->readLine(line)) {
        }
        in->close();
    });

    Model loaded(Model::MaxModsize);
    LoadResult result;
    const double load = bestSeconds(Runs, [&] {
        loaded.clear();
        auto in = openInput(name);
        result = readModel(loaded, *in, LoadMode::Load, console);
    });

    bool contactsOk = false;
    const double contacts = bestSeconds(Runs, [&] { contactsOk = deriveContacts(loaded, console); });

    std::printf("model_io: %d elements, %d wires, %d contacts, file %ju bytes%s\n", loaded.highestElement(),
                loaded.highestLink(), loaded.highestContact(), static_cast<uintmax_t>(bytes),
                result.complete && contactsOk ? "" : " (load or contacts incomplete!)");
    auto row = [&](const char* what, double s) {
        std::printf("  %-18s %10.3f ms  %8.2f x plain read\n", what, s * 1e3, s / plain);
    };
    row("plain read", plain);
    row("read lines only", lines);
    row("save", save);
    row("save to memory", format);
    row("load", load);
    row("derive contacts", contacts);
    std::printf("  (plain read read %zu bytes)\n", sink.size());

    std::filesystem::remove_all(dir);
    return result.complete && contactsOk ? 0 : 1;
}
