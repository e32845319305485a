/*
 * Chooses how to read each piece by its kind, then gives every resulting line a height about the
 * anchor. The denominator is tested before the kind, so a fraction's parts are never stacked as
 * several lines.
 */
#include "typeset/figure_text.h"

namespace zeb {

TextRuns pieceRuns(const TextPiece& piece) {
    switch (piece.kind) {
    case TextPiece::Kind::Markup: return shownRuns(piece.text, piece.fallback);
    case TextPiece::Kind::TypesetPolynomial: return polynomialRuns(piece.polynomial);
    case TextPiece::Kind::Plain: break;
    }
    return plainRuns(piece.text);
}

TextLines figureTextLines(const FigureText& t) {
    TextLines out;
    if (t.denominator) {
        out.fraction = true;
        // A Set text is read whole here, so a line break in it makes shownRuns fall back to plain
        // characters.
        out.lines.push_back({pieceRuns(t.content), NumeratorOffsetEm});
        out.lines.push_back({pieceRuns(*t.denominator), -DenominatorOffsetEm});
        return out;
    }
    if (t.content.kind == TextPiece::Kind::Markup) {
        // A Set text of several lines: stacked, the middle of the stack on the anchor.
        std::vector<TextRuns> lines = shownLines(t.content.text, t.content.fallback);
        // Three lines give middle 1 and raises of +1, 0 and -1 spacings; two give +0.5 and -0.5; a
        // single line stays at 0.
        const double middle = (double(lines.size()) - 1) / 2;
        for (size_t i = 0; i < lines.size(); ++i)
            out.lines.push_back({std::move(lines[i]), (middle - double(i)) * LineSpacingEm});
        return out;
    }
    out.lines.push_back({pieceRuns(t.content), 0});
    return out;
}

}  // namespace zeb
