// The model file (.zem): writer and reader.
//
// Implementation notes. The writer lays out each element line with the number
// pictures, so columns line up in the file; wires are compact lists. The
// reader is a small state machine over lines: header, version, comments,
// element records (an "El" line and up to four attribute lines), the line that
// ends them, the wire header, then wire lines to the end of the file.
//
// Fields in overflow form ("%123") are read as the number they hold.
//
// The reader trusts nothing in the file. Element numbers and every stored
// value are checked before a row is touched: a number below 1 or one that
// lands beyond modsize stops the load and frees the rows of this load again;
// a value beyond 16 bits is an overflow error, raised after the rows of this
// load have been freed; an element of an unknown kind is skipped; a wire that
// names a free row or a pin the element does not have is dropped. So after any
// file, the tables hold either what the file described or what they held
// before (Join keeps the old model in every case).
#include "core/modelfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "core/model.h"
#include "core/numfmt.h"
#include "core/numvalue.h"
#include "base/file_names.h"

namespace zeb {

namespace {

constexpr std::string_view HeaderLine = "ZEBEDIT Model File. File version";
constexpr std::string_view WireHeaderLine = "WIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.";
constexpr std::string_view CommentLines[] = {
    "% Add comment lines (with leading %) here.",
    "% Element data are:",
    "% El no     X      Y  W  H D T  ( Width/2, Height/2, Dir, Type   )",
    "%                               ( Dir = 1,2,3,4 => East, N, W, S )",
};

// Location numbers reported with errors raised here.
constexpr int LocElementValue = 1201;
constexpr int LocWireValue = 1202;
constexpr int LocJoinShift = 1203;

// ---------------------------------------------------------------- writer

// The text of a save, laid out in place in a buffer and handed to the output
// in pieces of about WritePiece characters rather than a write per line.
constexpr size_t WritePiece = 1 << 18;

class PieceWriter {
public:
    explicit PieceWriter(OutputFile& out) : out_(out), buffer_(2 * WritePiece) {}

    // Where the next `n` characters go; done() takes the end of what was put there.
    char* room(size_t n) {
        if (used_ + n > buffer_.size()) {
            flush();
            if (n > buffer_.size()) buffer_.resize(n);
        }
        return buffer_.data() + used_;
    }
    void done(const char* end) {
        used_ = static_cast<size_t>(end - buffer_.data());
        if (used_ >= WritePiece) flush();
    }
    void flush() {
        if (used_ > 0) out_.write(std::string_view(buffer_.data(), used_));
        used_ = 0;
    }

private:
    OutputFile& out_;
    std::vector<char> buffer_;
    size_t used_ = 0;
};

char* putText(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// One element line: the columns are the pictures ####, ######, ######, ##,
// ##, #, #, then the kind's name.
void putElementLine(PieceWriter& out, const Element& e, int number, int blockNumber) {
    const std::string_view name = kindName(e.itemt);
    constexpr size_t FieldRoom = IntegerFormRoom + 2;  // overflow form and its blanks
    char* const start = out.room(2 + 7 * FieldRoom + name.size() + 16);
    char* at = start;
    *at++ = 'E';
    *at++ = 'l';
    at = putPictureInteger(at, 4, number);
    *at++ = ' ';
    at = putPictureInteger(at, 6, e.itemx);
    *at++ = ' ';
    at = putPictureInteger(at, 6, e.itemy);
    *at++ = ' ';
    at = putPictureInteger(at, 2, e.itemw);
    *at++ = ' ';
    at = putPictureInteger(at, 2, e.itemh);
    *at++ = ' ';
    at = putPictureInteger(at, 1, e.itemd);
    *at++ = ' ';
    at = putPictureInteger(at, 1, e.itemt);
    *at++ = ' ';
    *at++ = ' ';
    at = putText(at, name);
    if (e.itemt == KindBlock) {
        // The block's running number as the last three characters of its
        // string form.
        char form[IntegerFormRoom];
        const char* end = putStringInteger(form, blockNumber);
        const char* digits = end - form > 3 ? end - 3 : form;
        at = putText(at, " - ZEB ");
        at = putText(at, std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    *at++ = '\r';
    *at++ = '\n';
    out.done(at);
}

// A text may not hold a line break, or it would end its attribute line early
// and shift everything after it; such characters become blanks.
void putAttribute(PieceWriter& out, std::string_view prefix, const std::string& text) {
    if (text.empty()) return;
    char* at = putText(out.room(prefix.size() + text.size() + 2), prefix);
    for (const char c : text) *at++ = (c == '\r' || c == '\n') ? ' ' : c;
    *at++ = '\r';
    *at++ = '\n';
    out.done(at);
}

void putWireLine(PieceWriter& out, const Link& l) {
    char* at = out.room(4 * (IntegerFormRoom + 1) + 2);
    at = putCompactInteger(at, l.linkfrom);
    *at++ = ',';
    at = putCompactInteger(at, l.linkfrompin);
    *at++ = ',';
    at = putCompactInteger(at, l.linkto);
    *at++ = ',';
    at = putCompactInteger(at, l.linktopin);
    *at++ = '\r';
    *at++ = '\n';
    out.done(at);
}

// ---------------------------------------------------------------- reader

bool fitsInt16(double v) { return v >= -32768.0 && v <= 32767.0; }

// A field of plain digits, an optional "-" before them: every field the
// editor writes. Read here without the general number reader, which gives
// the same value for it; false for anything else.
bool plainInteger(std::string_view text, double& value) {
    const size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
    if (digits == 0 || digits > 9) return false;
    int n = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, n);
    if (stop != end || error != std::errc{}) return false;
    value = n;
    return true;
}

// The element line's next field from `pos` on (blanks before it skipped),
// floored, in `field`; `pos` moves past it. A field of plain digits, as the
// editor writes them, is read on the spot. False when the value does not fit
// 16 bits.
bool elementField(std::string_view line, size_t& pos, long& field) {
    const size_t size = line.size();
    while (pos < size && line[pos] == ' ') ++pos;
    size_t at = pos;
    if (at < size && line[at] == '%') ++at;  // the overflow form
    const bool negative = at < size && line[at] == '-';
    if (negative) ++at;
    long n = 0;
    const size_t digitsFrom = at;
    while (at < size && at - digitsFrom < 9 && static_cast<unsigned char>(line[at] - '0') <= 9)
        n = n * 10 + (line[at++] - '0');
    if (at > digitsFrom && (at == size || line[at] == ' ')) {
        pos = at;
        field = negative ? -n : n;
        return field >= -32768 && field <= 32767;
    }
    size_t end = pos;
    while (end < size && line[end] != ' ') ++end;
    std::string_view text = line.substr(pos, end - pos);
    pos = end;
    // A value too wide for its column was written in overflow form, "%" and
    // the full number: read the number, so that element numbers from 10000
    // on and half-sizes from 100 on survive.
    if (!text.empty() && text[0] == '%') text.remove_prefix(1);
    double value = 0;
    if (!plainInteger(text, value)) value = std::floor(numericValue(text));
    if (!fitsInt16(value)) return false;
    field = static_cast<long>(value);
    return true;
}

// An element line: seven blank-separated fields from the third character on
// (the element number, X, Y, W, H, D and the kind), each floored. False when
// one does not fit 16 bits.
bool readElementLine(std::string_view line, long (&field)[7]) {
    size_t pos = 2;
    for (long& f : field)
        if (!elementField(line, pos, f)) return false;
    return true;
}

// True when the whole of a non-empty token is a number: a sign, digits with
// a point, an exponent.
bool isNumberText(std::string_view token) {
    size_t j = 0;
    if (token[j] == '+' || token[j] == '-') ++j;
    bool digits = false;
    for (; j < token.size(); ++j) {
        char c = token[j];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' || ((c == 'E' || c == 'e') && digits && j + 1 < token.size())) {
            if ((c == 'E' || c == 'e') && (token[j + 1] == '+' || token[j + 1] == '-')) ++j;
        } else {
            return false;
        }
    }
    return digits;
}

// A wire line's token: a number, rounded to the nearest integer. A token of
// plain digits, as the editor writes them, is read on the spot; false when
// the token is not a number.
bool wireField(std::string_view token, double& value) {
    if (plainInteger(token, value)) return true;
    // The whole token must be a number (an empty one between two commas reads as 0).
    value = std::nearbyint(numericValue(token));
    return token.empty() || isNumberText(token);
}

// Splits a wire line into its fields (separated by commas or blanks). False
// when the line is not four numbers.
bool parseWire(std::string_view line, long (&value)[4], bool& tooLarge) {
    int count = 0;
    size_t i = 0;
    tooLarge = false;
    auto skipBlanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipBlanks();
    while (i < line.size()) {
        size_t end = i;
        while (end < line.size() && line[end] != ',' && line[end] != ' ' && line[end] != '\t') ++end;
        double v = 0;
        if (!wireField(line.substr(i, end - i), v) || count == 4) return false;
        const bool fits = fitsInt16(v);
        if (!fits) tooLarge = true;
        value[count++] = fits ? static_cast<long>(v) : 0;
        i = end;
        skipBlanks();
        if (i < line.size() && line[i] == ',') {
            ++i;
            skipBlanks();
            if (i == line.size()) return false;  // a trailing comma
        }
    }
    return count == 4;
}

}  // namespace

// One model file being read: the line source, its line number and the report.
class ModelReader::Reader {
public:
    Reader(Model& model, InputFile& file, LoadMode mode, LoadReport& report)
        : m_(model), file_(file), mode_(mode), report_(report) {}

    bool header();
    void rows();

private:
    static int8_t pinsOfKind(int kind) { return kind == KindFree ? FreeRow : static_cast<int8_t>(pinCount(kind)); }
    bool next(std::string_view& line) {
        if (!file_.nextLine(line)) return false;
        ++lineNo_;
        return true;
    }
    std::string lineRef() const { return lineName(lineNo_); }
    static std::string lineName(int n) { return "line " + compactForm(static_cast<double>(n)); }
    void say(std::string text) { report_.messages.push_back({LoadMessage::Kind::Line, std::move(text), 0}); }
    void stop() {
        report_.complete = false;
        report_.rejected = true;
    }

    // Runs a step; a line too long to be a model line stops the load.
    template <typename Step>
    bool guarded(Step step);
    [[noreturn]] void overflow(int location, const char* what);
    void freeRowsOfThisLoad();
    void freeLinksOfThisLoad();
    bool readElements(std::string_view& line, bool& haveLine);
    bool readWires(std::string_view& line, bool pending);
    void shiftJoinedElements();

    Model& m_;
    InputFile& file_;
    LoadMode mode_;
    LoadReport& report_;
    int lineNo_ = 0;
    int offset_ = 0;
    int firstLink_ = 1;
    int nextLink_ = 1;
    int lastElement_ = 0;
    bool skippedElement_ = false;
    bool linkRoomExceeded_ = false;
    int wiresNotLoaded_ = 0;  // unreadable, or naming a pin the element lacks
    int wiresToMissing_ = 0;  // naming an element the file does not have
    int firstMissingLine_ = 0;
    Element unloaded_;          // where an element of an unknown kind is read
    // Each row's pin count, FreeRow for a row not in use, as the model's rows hold them.
    static constexpr int8_t FreeRow = -1;
    std::vector<int8_t> pins_;
};

void ModelReader::Reader::overflow(int location, const char* what) {
    std::string msg = std::string("Number out of range in ") + what + " on " + lineRef() + " of the model file";
    say(msg);
    freeRowsOfThisLoad();
    freeLinksOfThisLoad();
    throw ZebError(err::Overflow, location, msg);
}

void ModelReader::Reader::freeRowsOfThisLoad() {
    for (int i = offset_ + 1; i <= m_.modsize(); ++i) m_.freeElement(i);
}

void ModelReader::Reader::freeLinksOfThisLoad() {
    for (int k = firstLink_; k < nextLink_ && k <= m_.modsize(); ++k) m_.link(k) = Link{};
    nextLink_ = firstLink_;
}

// Element records. `line` holds the current line on entry (when haveLine);
// on return it holds the line that ended the records. False when the load
// stopped (message shown, rows of this load freed).
bool ModelReader::Reader::readElements(std::string_view& line, bool& haveLine) {
    while (haveLine && line.size() >= 2 && line[0] == 'E' && line[1] == 'l') {
        const int elementLineNo = lineNo_;
        long field[7];
        if (!readElementLine(line, field)) overflow(LocElementValue, "an element line");
        const int number = static_cast<int>(field[0]);
        const int kind = static_cast<int>(field[6]);

        if (number < 1) {
            say("Terminating LOAD. Element number " + compactForm(static_cast<double>(field[0])) +
                               " on " + lineName(elementLineNo) + " is below 1");
            freeRowsOfThisLoad();
            return false;
        }
        const int target = number + offset_;
        if (target > m_.modsize()) {
            say("Terminating LOAD. No space to load El " + printForm(static_cast<double>(number)) +
                               " into El " + printForm(static_cast<double>(target)));
            freeRowsOfThisLoad();
            return false;
        }
        const bool knownKind = kind >= KindFree && kind <= KindCircle;
        if (!knownKind) {
            skippedElement_ = true;
            say("El " + compactForm(static_cast<double>(field[0])) + " on " +
                               lineName(elementLineNo) + " has unknown type " +
                               compactForm(static_cast<double>(field[6])) + " and is not loaded");
        }

        // The row is written in place (a load that stops later frees it
        // again); an element of an unknown kind only has its lines read.
        Element& row = knownKind ? m_.item(target) : unloaded_;
        if (knownKind) pins_[static_cast<size_t>(target)] = pinsOfKind(kind);
        row.itemx = static_cast<int16_t>(field[1]);
        row.itemy = static_cast<int16_t>(field[2]);
        row.itemw = static_cast<int16_t>(field[3]);
        row.itemh = static_cast<int16_t>(field[4]);
        row.itemd = static_cast<int16_t>(field[5]);
        row.itemt = static_cast<int16_t>(kind);
        row.itemcon = 0;
        // The editor writes elements in increasing order, so this is the last
        // one read; a file edited by hand may list them in any order, and the
        // Join shift and the converters' block numbering must still reach all.
        lastElement_ = std::max(lastElement_, number);

        // Attribute lines, each optional, in the order s (or l), t, n, d.
        haveLine = next(line);
        // An attribute line starts " x ", x its letter.
        auto take = [&](char letter, char alt, std::string& text) {
            if (haveLine && line.size() >= 3 && line[0] == ' ' && line[2] == ' ' &&
                (line[1] == letter || line[1] == alt)) {
                text.assign(line.data() + 3, line.size() - 3);
                haveLine = next(line);
            } else {
                text.clear();
            }
        };
        take('s', 'l', row.itemset);
        take('t', 't', row.itemtxt);
        take('n', 'n', row.itemnum);
        take('d', 'd', row.itemden);
    }
    return true;
}

// Wire lines to the end of the file; when `pending`, `line` is the first one.
bool ModelReader::Reader::readWires(std::string_view& line, bool pending) {
    int unreadable = 0, badPins = 0, firstBadLine = 0;
    bool roomLeft = true;
    for (;;) {
        // Blank lines (a trailing line end, say) and a repeated wire header
        // hold no wire.
        bool haveLine = pending;
        pending = false;
        if (!haveLine) haveLine = next(line);
        auto holdsNoWire = [](std::string_view l) {
            // A wire line as the editor writes it starts with a digit or a sign.
            if (!l.empty() && (static_cast<unsigned char>(l[0] - '0') <= 9 || l[0] == '-')) return false;
            return l.find_first_not_of(" \t") == std::string_view::npos || l.starts_with("WIRES");
        };
        while (haveLine && holdsNoWire(line)) haveLine = next(line);
        if (!haveLine) break;
        if (nextLink_ >= m_.modsize()) {
            say("LINK memory exceeded. See help file for COMMAND LINE OPTIONS");
            roomLeft = false;
            linkRoomExceeded_ = true;
            break;
        }
        long v[4] = {};
        bool tooLarge = false;
        if (!parseWire(line, v, tooLarge)) {
            if (unreadable++ == 0 && firstBadLine == 0) firstBadLine = lineNo_;
            continue;
        }
        if (tooLarge) overflow(LocWireValue, "a wire line");
        const int from = static_cast<int>(v[0]), fromPin = static_cast<int>(v[1]);
        const int to = static_cast<int>(v[2]), toPin = static_cast<int>(v[3]);
        // Element 0 names no element; without this test it would become the
        // old element `offset` after the shift below.
        if (from == 0 || to <= 0) continue;
        const int fromElement = std::abs(from) + offset_;
        const int toElement = to + offset_;
        auto pinsOf = [&](int e) { return e >= 1 && e <= m_.modsize() ? pins_[static_cast<size_t>(e)] : FreeRow; };
        const int fromPins = pinsOf(fromElement), toPins = pinsOf(toElement);
        if (fromPins == FreeRow || toPins == FreeRow) {
            if (wiresToMissing_++ == 0) firstMissingLine_ = lineNo_;
            continue;
        }
        if (fromPin < 1 || fromPin > fromPins || toPin < 1 || toPin > toPins) {
            if (badPins++ == 0 && firstBadLine == 0) firstBadLine = lineNo_;
            continue;
        }
        Link& l = m_.link(nextLink_++);
        l = Link{};
        l.linkfrom = static_cast<int16_t>(from < 0 ? -fromElement : fromElement);
        l.linkfrompin = static_cast<int16_t>(fromPin);
        l.linkto = static_cast<int16_t>(toElement);
        l.linktopin = static_cast<int16_t>(toPin);
    }
    wiresNotLoaded_ = unreadable + badPins;
    if (unreadable + badPins > 0) {
        std::string msg = "Wires not loaded:";
        if (unreadable) msg += printForm(static_cast<double>(unreadable)) + "unreadable";
        if (unreadable && badPins) msg += ",";
        if (badPins) msg += printForm(static_cast<double>(badPins)) + "naming a pin the element lacks";
        msg += " (first on " + lineName(firstBadLine) + ")";
        say(msg);
    }
    return roomLeft && unreadable + badPins == 0;
}

void ModelReader::Reader::shiftJoinedElements() {
    int low = 30000, high = -30000;
    for (int i = 1; i <= offset_; ++i) low = std::min(low, static_cast<int>(m_.item(i).itemy));
    const int last = offset_ + lastElement_;
    for (int i = offset_ + 1; i <= last; ++i) high = std::max(high, static_cast<int>(m_.item(i).itemy));
    int shift = high - low + 50;
    if (std::abs(shift) > 1000) {
        report_.messages.push_back({LoadMessage::Kind::JoinShift, {}, shift});
        shift = 200;
    }
    for (int i = offset_ + 1; i <= last; ++i) {
        int y = m_.item(i).itemy - shift;
        if (!fitsInt16(y)) overflow(LocJoinShift, "the joined model's position");
    }
    for (int i = offset_ + 1; i <= last; ++i)
        m_.item(i).itemy = static_cast<int16_t>(m_.item(i).itemy - shift);
    report_.joinShift = shift;
}

template <typename Step>
bool ModelReader::Reader::guarded(Step step) {
    try {
        return step();
    } catch (const LineTooLong&) {
        // Model lines are short: this is a damaged file (or not a file at all).
        say("Terminating LOAD. Model file " + lineName(lineNo_ + 1) + " is longer than " +
            compactForm(static_cast<double>(MaxLineLength)) + " characters");
        freeRowsOfThisLoad();
        freeLinksOfThisLoad();
        report_.offset = offset_;
        report_.lastElementRead = lastElement_;
        stop();
        return false;
    }
}

bool ModelReader::Reader::header() {
    offset_ = m_.highestElement();
    // The pin counts of the rows in use, for the wires' checks: rows above the
    // highest one in use are free until this load fills them.
    pins_.assign(static_cast<size_t>(m_.modsize()) + 1, FreeRow);
    for (int i = 1; i <= offset_; ++i) pins_[static_cast<size_t>(i)] = pinsOfKind(m_.item(i).itemt);
    if (offset_ == 0) mode_ = LoadMode::Load;
    if (mode_ == LoadMode::Load) {
        offset_ = 0;
    } else {
        firstLink_ = m_.highestLink() + 1;
    }
    nextLink_ = firstLink_;
    report_.offset = offset_;

    return guarded([&] {
        std::string_view line;
        if (!next(line) || line != HeaderLine) {
            say("ERROR in file. Top line should be");
            say(std::string(HeaderLine));
            stop();
            return false;
        }
        const bool haveLine = next(line);
        const double version = haveLine ? std::nearbyint(numericValue(line)) : 0.0;
        if (std::fabs(version) != 1.0) {
            say("Version on file line 2 should be 1 or -1");
            stop();
            return false;
        }
        if (version < 0) {
            m_.sketch = true;
            report_.sketch = true;
            report_.messages.push_back(
                {LoadMessage::Kind::Sketch, "File tagged as a SKETCH. ( line 2<0 )    Changing to SKETCH MODE.", 0});
        }
        return true;
    });
}

void ModelReader::Reader::rows() {
    guarded([&] {
        std::string_view line;
        bool haveLine;
        do {
            haveLine = next(line);
        } while (haveLine && !line.empty() && line[0] == '%');

        const bool stored = readElements(line, haveLine);
        report_.lastElementRead = lastElement_;
        if (!stored) {
            stop();
            return false;
        }

        // The line that ended the element records is dropped, and so is the wire
        // header after it. When that line is not the header, it is taken as the
        // first wire line: a file without its header loses no wire.
        bool pending = false;
        if (haveLine && !line.starts_with("WIRES")) {
            haveLine = next(line);
            pending = haveLine && !line.starts_with("WIRES");
        }
        if (!haveLine) {
            say("File ends before the WIRES line (" + lineRef() + "): no wires loaded");
            report_.complete = false;
        } else if (!readWires(line, pending)) {
            report_.complete = false;
        }
        if (skippedElement_) report_.complete = false;
        report_.wiresNotLoaded = wiresNotLoaded_;
        report_.wiresToMissingElements = wiresToMissing_;
        report_.firstWireToMissingLine = firstMissingLine_;

        // A joined file without elements has nothing to move (and would otherwise
        // compute a shift from the start value -30000).
        if (offset_ > 0 && lastElement_ > 0) shiftJoinedElements();
        return true;
    });
    if (linkRoomExceeded_) report_.rejected = true;
}

ModelReader::ModelReader(Model& model, InputFile& file, LoadMode mode, LoadReport& report)
    : reader_(std::make_unique<Reader>(model, file, mode, report)), file_(file) {}

// The file is closed on every way out, errors included.
ModelReader::~ModelReader() { file_.close(); }

bool ModelReader::readHeader() {
    if (reader_->header()) return true;
    file_.close();
    return false;
}

void ModelReader::readRows() {
    struct CloseOnExit {
        InputFile& f;
        ~CloseOnExit() { f.close(); }
    } closer{file_};
    reader_->rows();
}

// ---------------------------------------------------------------- writer

void writeModel(const Model& model, OutputFile& out) {
    PieceWriter piece(out);
    auto putLine = [&](std::string_view text) {
        char* at = putText(piece.room(text.size() + 2), text);
        *at++ = '\r';
        *at++ = '\n';
        piece.done(at);
    };
    putLine(HeaderLine);
    putLine(model.sketch ? "-1.0" : "1.0");
    for (std::string_view c : CommentLines) putLine(c);

    const int elements = model.highestElement();
    int blockNumber = 0;
    for (int i = 1; i <= elements; ++i) {
        const Element& e = model.item(i);
        if (e.itemt == KindFree) continue;
        if (e.itemt == KindBlock) ++blockNumber;
        putElementLine(piece, e, i, blockNumber);
        if (e.itemt == KindBlock || e.itemt == KindLabel) {
            putAttribute(piece, " s ", e.itemset);
            putAttribute(piece, " t ", e.itemtxt);
        }
        if (e.itemt == KindBlock) {
            putAttribute(piece, " n ", e.itemnum);
            putAttribute(piece, " d ", e.itemden);
        }
    }

    putLine("");
    putLine(WireHeaderLine);
    const int links = model.highestLink();
    for (int k = 1; k <= links; ++k) {
        const Link& l = model.link(k);
        if (l.linkfrom != 0) putWireLine(piece, l);
    }
    piece.flush();
}

bool isConsoleSaveName(const std::string& name, const OutputFile& out) {
    return name == "con.zem" || out.isConsole();
}

std::string completeModelName(const std::string& answer) {
    if (answer.empty()) return "zebedit.zem";
    return hasDotInName(answer) ? answer : answer + ".zem";
}

std::string completeSaveName(const std::string& answer) {
    if (answer.empty()) return "con.zem";
    if (!hasDotInName(answer)) return completeModelName(answer);
    // The extension is cut to three characters after the name's first ".".
    const size_t nameStart = answer.size() - lastComponent(answer).size();
    const size_t dot = answer.find('.', nameStart);
    return answer.substr(0, dot + 4);
}

void readModel(Model& model, InputFile& file, LoadMode mode, LoadReport& report) {
    ModelReader reader(model, file, mode, report);
    if (reader.readHeader()) reader.readRows();
}

LoadReport readModel(Model& model, InputFile& file, LoadMode mode) {
    LoadReport report;
    readModel(model, file, mode, report);
    return report;
}

}  // namespace zeb
