// ZEBLAT: the converter dialog with the LaTeX picture writer.
#pragma once

namespace zeb {

struct ConverterProfile;

// Where ZEBLAT's dialog differs from ZEBPAGE's: banner, names, the point size
// as a document option, size names as LaTeX commands, "^" and "_" in block
// texts rewritten for LaTeX, and the LaTeX writer.
const ConverterProfile& zeblatProfile();

}  // namespace zeb
