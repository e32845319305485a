// Implementation notes. Each character is looked up in the face of its run's
// style; one the Roman faces lack (a Greek letter, an arrow) is taken from
// the math face, then from a serif face with wide coverage. Advances come
// from unhinted metrics, so a layout does not depend on the scale it is
// later drawn at.
#include "canvas/text_layout.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "typeset/figure_text.h"
#include "typeset/modeltext.h"

namespace zeb {
namespace {

// Scaled fonts of one em, unhinted, one per face, kept for the program.
cairo_scaled_font_t* unitFont(FigureFace face) {
    static std::array<cairo_scaled_font_t*, FigureFaceCount> fonts{};
    cairo_scaled_font_t*& f = fonts[static_cast<size_t>(face)];
    if (!f) {
        cairo_matrix_t unit, identity;
        cairo_matrix_init_scale(&unit, 1, 1);
        cairo_matrix_init_identity(&identity);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        f = cairo_scaled_font_create(figureFace(face), &unit, &identity, options);
        cairo_font_options_destroy(options);
        keepUntilExit(f);
    }
    return f;
}

// The glyph of one UTF-8 character in a face, and its advance in ems; index 0 when the face lacks it.
std::pair<unsigned long, double> glyphOf(FigureFace face, const char* utf8, int length) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_scaled_font_t* font = unitFont(face);
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8, length, &glyphs, &count, nullptr, nullptr,
                                         nullptr) != CAIRO_STATUS_SUCCESS ||
        count < 1) {
        return {0, 0};
    }
    const unsigned long index = glyphs[0].index;
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(font, glyphs, 1, &e);
    cairo_glyph_free(glyphs);
    return {index, e.x_advance};
}

// Measures and sets the lines of one text, `em` model units to the em.
class LineSetter {
public:
    LineSetter(TextLayout& layout, double em) : layout_(layout), em_(em) {}

    double width(const TextRuns& runs) const {
        double w = 0;
        forEachGlyph(runs, [&](FigureFace, const TextRun&, unsigned long, double x, double advance) {
            w = std::max(w, x + advance);
        });
        return w * em_;
    }

    void set(const TextRuns& runs, double left, double baseline) {
        forEachGlyph(runs, [&](FigureFace face, const TextRun& r, unsigned long index, double x, double) {
            const double size = r.scale * em_;
            if (layout_.runs.empty() || layout_.runs.back().face != face || layout_.runs.back().size != size)
                layout_.runs.push_back({face, size, {}});
            layout_.runs.back().glyphs.push_back({index, left + x * em_, baseline - r.rise * em_});
        });
    }

private:
    // Calls f(face, run, glyph, x, advance) for every glyph, x and the
    // advance in ems from the line's start.
    template <typename F>
    void forEachGlyph(const TextRuns& runs, F f) const {
        double x = 0;
        for (const TextRun& r : runs) {
            x += r.shift;
            const FigureFace styled = styledFace(r.italic, r.bold);
            for (size_t i = 0; i < r.text.size();) {
                const int n = std::min<int>(utf8SequenceLength(static_cast<unsigned char>(r.text[i])),
                                            int(r.text.size() - i));
                FigureFace face = styled;
                auto [index, advance] = glyphOf(face, &r.text[i], n);
                for (FigureFace other : {FigureFace::Math, FigureFace::Fallback}) {
                    if (index != 0) break;
                    face = other;
                    std::tie(index, advance) = glyphOf(face, &r.text[i], n);
                }
                f(face, r, index, x, advance * r.scale);
                x += advance * r.scale;
                i += size_t(n);
            }
        }
    }

    TextLayout& layout_;
    double em_;
};

}  // namespace

TextLayout layoutText(const FigureText& t, double mmPerUnit) {
    TextLayout layout;
    const double em = t.points() * MillimetresPerPoint / mmPerUnit;
    layout.em = em;
    const TextLines set = figureTextLines(t);
    LineSetter setter(layout, em);
    const Justify justify = set.fraction ? Justify::Centre : t.justify;
    double left = 0, right = 0, longest = 0;
    double top = 0, bottom = 0;
    for (const TextLine& line : set.lines) {
        const double w = setter.width(line.runs);
        longest = std::max(longest, w);
        const double x = justify == Justify::Left ? 0 : justify == Justify::Right ? -w : -w / 2;
        const double baseline = (CapitalMiddleEm - line.raiseEm) * em;
        setter.set(line.runs, x, baseline);
        left = std::min(left, x);
        right = std::max(right, x + w);
        top = std::min(top, baseline - 0.9 * em);
        bottom = std::max(bottom, baseline + 0.3 * em);
    }
    if (set.fraction) {
        const double bar = longest + FractionBarPaddingEm * em;
        layout.rules.push_back({-bar / 2, bar / 2, 0, FractionBarWidthMm / mmPerUnit});
        left = std::min(left, -bar / 2);
        right = std::max(right, bar / 2);
    }
    layout.extent = {left, top, right, bottom};
    return layout;
}

}  // namespace zeb
