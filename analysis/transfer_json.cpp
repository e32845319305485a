// ZEBTF --json: the exact transfer functions as one JSON object. Rationals
// are strings ("2/45"), roots are numbers in the readable form (valid JSON
// numbers: "0.5", "-1e-06"), each member of a conjugate pair listed.
#include <string>

#include "analysis/transfer_functions.h"
#include "core/numfmt.h"

namespace zeb {
namespace {

// Escapes only the quote, the backslash and bytes below 0x20, the ones JSON forbids inside a
// string; bytes from 0x80 up pass unchanged, so a UTF-8 label stays whole.
std::string quotedJson(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative, pass the test below 0x20
        // and index `hex` out of range.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string integer(int v) { return compactForm(static_cast<double>(v)); }

std::string connectors(const std::vector<Connector>& list) {
    std::string out = "[";
    for (size_t k = 0; k < list.size(); ++k) {
        out += (k > 0 ? ", " : "") + std::string("{\"number\": ") + integer(list[k].number) +
               ", \"label\": " + (list[k].label.empty() ? "null" : quotedJson(list[k].label)) + "}";
    }
    return out + "]";
}

// The zero function has no numerator coefficients, so `ifEmpty` stands in and the reader gets
// ["0"] rather than an empty array.
std::string rationals(const std::vector<ExactNumber>& c, const char* ifEmpty) {
    if (c.empty()) return std::string("[\"") + ifEmpty + "\"]";
    std::string out = "[";
    for (size_t k = 0; k < c.size(); ++k) out += (k > 0 ? ", " : "") + quotedJson(c[k].exact);
    return out + "]";
}

std::string roots(const std::vector<CertifiedRoot>& list) {
    std::string out = "[";
    for (size_t k = 0; k < list.size(); ++k) {
        out += (k > 0 ? ", " : "") + std::string("{\"re\": ") + readableForm(list[k].re) +
               ", \"im\": " + readableForm(list[k].im) + ", \"multiplicity\": " + integer(list[k].multiplicity) + "}";
    }
    return out + "]";
}

}  // namespace

std::string transferJson(const DiagramTransfer& t, const std::function<std::string(size_t)>& moreMembers) {
    std::string out = "{\n";
    out += "  \"inputs\": " + connectors(t.inputs) + ",\n";
    out += "  \"outputs\": " + connectors(t.outputs) + ",\n";
    out += "  \"functions\": [";
    for (size_t k = 0; k < t.functions.size(); ++k) {
        const TransferFunction& f = t.functions[k];
        // The comma goes before each entry but the first, so none trails. JSON has no infinity, so
        // the gain is a string throughout; "inf" and "0" are chosen before `gain.exact` is read.
        out += std::string(k > 0 ? "," : "") + "\n    {\"input\": " + integer(f.input) +
               ", \"output\": " + integer(f.output) + ",\n     \"num\": " + rationals(f.num, "0") +
               ",\n     \"den\": " + rationals(f.den, "1") + ",\n     \"poles\": " + roots(f.poles) +
               ",\n     \"zeros\": " + roots(f.zeros) + ",\n     \"gain\": " +
               quotedJson(f.gainInfinite ? "inf" : f.isZero() ? "0" : f.gain.exact);
        // Calling an empty std::function throws, hence the test. The text goes in unescaped after
        // a comma, so it must be complete JSON members without a leading comma.
        const std::string more = moreMembers ? moreMembers(k) : std::string();
        out += (more.empty() ? "" : ",\n     " + more) + "}";
    }
    // With no functions the array closes on its own line as [].
    out += t.functions.empty() ? "],\n" : "\n  ],\n";
    out += "  \"hidden_poles\": " + roots(t.hiddenPoles) + ",\n";
    out += std::string("  \"stable\": ") + (t.stable ? "true" : "false") + "\n}\n";
    return out;
}

}  // namespace zeb
