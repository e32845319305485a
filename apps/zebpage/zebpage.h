// ZEBPAGE: the converter dialog with the PostScript writer.
#pragma once

namespace zeb {

struct ConverterProfile;

// Where ZEBPAGE's dialog differs from ZEBLAT's: banner, names, the point size
// as a number, size names without a backslash, block texts kept as typed,
// "Running" before writing, and the PostScript writer.
const ConverterProfile& zebpageProfile();

}  // namespace zeb
