/*
 * Describes one converter as data: the dialog's texts, its switches, and two functions, one for
 * block texts and one that writes the output. The shared runConverter takes the profile, so
 * nothing here runs a conversion.
 */
#include "apps/zeblat/zeblat.h"

#include "converter/converter.h"
#include "latex/latexwriter.h"

namespace zeb {

const ConverterProfile& zeblatProfile() {
    // Built on the first call and kept until the program ends, so callers may hold the reference;
    // const, because every caller shares the one object.
    static const ConverterProfile profile = [] {
        ConverterProfile p;
        p.info = converterProgramInfo("zeblat", "a LaTeX picture document (.tex)");
        p.program = "ZEBLAT";
        p.banner = "Welcome to ZEBLAT  version 2.0";
        p.quitOnEmptyName = true;
        p.outputQuestion = "Enter TEX output filename if different.          ==> ";
        p.defaultAnnouncement = "TEX output filename defaulting to  ==> ";
        p.extension = "tex";
        p.styleFileLine = "Default image sizes are defined in the style file ZEBLAT.STY";
        p.pointSizeLine = "\\documentstyle sets overall document fontsize to 10pt";
        p.pointSizePrompt = "                                         Enter  = 10pt         PT ==> ";
        p.numericPointSize = false;
        p.sizeWithoutBackslash = false;
        p.blockText = latexBlockText;
        p.announceRunning = false;
        p.farewell = "Bye from ZEBLAT";
        p.outputKind = "TEX";
        p.writer = writeLatex;
        return p;
    }();
    return profile;
}

}  // namespace zeb
