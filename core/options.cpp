// The option string and the display settings derived from it.
//
// Options are found by plain substring search in the command-line tail with a
// blank added at each end, so their order does not matter and a name inside
// another word counts as well. A value runs from just after the name to the
// next blank.
#include "core/options.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/model.h"
#include "core/numfmt.h"
#include "core/numvalue.h"

namespace zeb {

namespace {

struct AdapterRow {
    const char* option;  // nullptr: the default row
    DisplaySettings settings;
};

// alpha mode/back/fore, graphics mode/back/fore, palette flag (colour flag from -CC)
constexpr AdapterRow Adapters[] = {
    {nullptr, {0, 0, 7, 2, 0, 7, 0, 0}},  // cg: CGA, or Hercules monochrome
    {"-hc", {0, 0, 7, 3, 0, 7, 0, 0}},    // Hercules colour
    {"-em", {0, 0, 7, 10, 0, 7, 0, 0}},   // EGA/VGA monochrome
    {"-ec", {0, 1, 63, 9, 1, 63, 1, 0}},  // EGA colour
};

// Block half-sizes are stored in the 16-bit itemw and itemh columns.
constexpr int MinHalfSize = -32768;
constexpr int MaxHalfSize = 32767;

}  // namespace

bool Options::present(std::string_view name) const { return optionString.find(name) != std::string::npos; }

int Options::value(std::string_view name, int defaultValue) const {
    size_t at = optionString.find(name);
    if (at == std::string::npos) return defaultValue;
    size_t start = at + name.size();
    size_t end = optionString.find(' ', start);
    double v = std::nearbyint(numericValue(std::string_view(optionString).substr(start, end - start)));
    // A number too large for an int is taken as the largest one; the settings
    // that matter clamp it further.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (!(v >= lo)) v = std::isnan(v) ? 0 : lo;
    if (v > hi) v = hi;
    return static_cast<int>(v);
}

Options parseOptions(std::string_view tail) {
    Options o;
    o.optionString = " " + std::string(tail) + " ";

    const AdapterRow* row = &Adapters[0];
    for (const AdapterRow& r : Adapters)
        if (r.option && o.present(r.option)) row = &r;  // the last match wins

    DisplaySettings& d = o.display;
    d = row->settings;
    d.alphaMode = o.value("-AM", d.alphaMode);
    d.alphaFore = o.value("-AF", d.alphaFore);
    d.alphaBack = o.value("-AB", d.alphaBack);
    d.graphicsMode = o.value("-GM", d.graphicsMode);
    d.graphicsFore = o.value("-GF", d.graphicsFore);
    d.graphicsBack = o.value("-GB", d.graphicsBack);
    d.colourFlag = o.present("-CC") ? 1 : 0;

    // Not limited otherwise: the editor's "x" and "y" commands clamp what
    // the user types there.
    o.defaultHalfWidth = std::clamp(o.value("-X", 8), MinHalfSize, MaxHalfSize);
    o.defaultHalfHeight = std::clamp(o.value("-Y", 5), MinHalfSize, MaxHalfSize);
    // Contact rows (modsize + 4) are numbered in 16-bit columns: larger tables
    // are capped, which capMessages() words.
    int modsize = o.value("-#", 200);
    if (modsize < Model::MinModsize) modsize = Model::MinModsize;
    if (modsize > Model::MaxModsize) modsize = Model::MaxModsize;
    o.modsize = modsize;
    o.typesetting = !o.present("-TT");
    o.textDisplay = o.present("-OO") ? -1 : 1;
    return o;
}

std::vector<std::string> capMessages(const Options& o) {
    std::vector<std::string> messages;
    if (o.value("-#", 200) > Model::MaxModsize) {
        const std::string cap = printForm(static_cast<double>(Model::MaxModsize));
        messages.push_back("Modsize above" + cap + "does not fit the tables. Using" + cap);
    }
    for (const char* name : {"-X", "-Y"}) {
        const int asked = o.value(name, 0);
        const int used = std::clamp(asked, MinHalfSize, MaxHalfSize);
        if (asked == used) continue;
        messages.push_back(std::string(name) + " value" + printForm(static_cast<double>(asked)) +
                           "does not fit the tables. Using" + printForm(static_cast<double>(used)));
    }
    return messages;
}

}  // namespace zeb
