/*
 * Supplies the wording, switches and PostScript writer with which the shared converter dialog
 * runs, as a single profile built on demand. It only fills in fields; the dialog itself lives in
 * the converter.
 */
#include "apps/zebpage/zebpage.h"

#include "converter/converter.h"
#include "postscript/pswriter.h"

namespace zeb {

const ConverterProfile& zebpageProfile() {
    // The lambda fills a mutable local once, on the first call; later calls return the same
    // constant object.
    static const ConverterProfile profile = [] {
        ConverterProfile p;
        p.info = converterProgramInfo("zebpage", "a PostScript program (.ps)");
        p.program = "ZEBPAGE";
        p.banner = "Welcome to ZEBPAGE  version 1.0";
        p.quitOnEmptyName = false;
        p.outputQuestion = "Enter POSTSCRIPT output filename if different.   ==> ";
        p.defaultAnnouncement = ".PS output filename defaulting to  ==> ";
        p.extension = "ps";
        p.styleFileLine = "Default image sizes are defined in the style file ZEBDEFNS.PS";
        p.pointSizeLine = "Default size of \\normalsize text is 10pt";
        p.pointSizePrompt = "                                         Enter  = 10           PT ==> ";
        p.numericPointSize = true;
        p.sizeWithoutBackslash = true;
        p.announceRunning = true;
        p.farewell = "Bye from ZEBPAGE";
        p.outputKind = "PostScript";
        // No blockText is assigned in this profile, so that field keeps whatever ConverterProfile
        // gives it by default.
        p.writer = writePostScript;
        return p;
    }();
    return profile;
}

}  // namespace zeb
