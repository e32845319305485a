// The installed tool set: `cmake --install` under a prefix (and what it says
// TeX and Octave need there), the Debian package cpack builds (where each
// file lands, its fields, lintian), and, as root, the package installed on
// this machine and used as a user would: kpsewhich, LaTeX from another
// folder, Ghostscript, Octave and man, then removed again.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/files.h"
#include "tests/common/process.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testkit::readFile;
using testkit::runShell;
using testkit::shellQuoted;
using testkit::ShellRun;
using testkit::writeFile;

// Splits the comma-separated list that the build passes in; an empty list gives no names.
std::vector<std::string> programs() {
    std::vector<std::string> names;
    std::istringstream list(ZEB_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

// The names keep their extension, whose last character is the manual section that other helpers
// read off.
std::vector<std::string> manPages() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(ZEB_SOURCE_DIR) / "man")) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".1" || ext == ".5") names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted to make runs comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Where each file of the tool set lands under the prefix.
std::vector<std::string> expectedFiles() {
    // The paths are relative, so the same list serves for a prefix, for a staged tree and for the
    // ./usr/ entries of the package. A page such as zem.5 becomes share/man/man5/zem.5.gz.
    std::vector<std::string> files = {
        "share/texmf/tex/latex/zeb/zeblat.sty", "share/texmf/tex/latex/zeb/zeblocal.sty",
        "share/octave/site/m/zeb/zebbuild.m",   "share/zeb/zebdefns.ps",
        "share/doc/zeb/copyright",              "share/doc/zeb/changelog.gz",
    };
    for (const std::string& p : programs()) files.push_back("bin/" + p);
    for (const std::string& page : manPages())
        files.push_back("share/man/man" + page.substr(page.size() - 1) + "/" + page + ".gz");
    return files;
}

// The process id keeps test programs that run at the same time out of each other's folders.
fs::path scratch(const std::string& name) {
    return testkit::freshFolder("zeb-package-" + name + "-" + std::to_string(::getpid()));
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The answers after the two names on zeblat's and zebpage's command line.
constexpr const char* kRestOfDialog = "printf '\\n\\n\\ny\\n\\n\\n\\n' | ";

TEST(Install, UnderAPrefixEveryFileLandsAndTheLinesItPrintsServeTexAndOctave) {
    const fs::path dir = scratch("prefix");
    const fs::path prefix = dir / "pfx";
    const ShellRun install = runShell(dir, "cmake --install " + shellQuoted(ZEB_BUILD_DIR) + " --prefix " +
                                               shellQuoted(prefix.string()));
    ASSERT_EQ(install.status, 0) << install.output;
    for (const std::string& file : expectedFiles()) EXPECT_TRUE(fs::exists(prefix / file)) << file;
    for (const std::string& page : manPages()) {
        const std::string section = page.substr(page.size() - 1);
        const ShellRun unzipped = runShell(dir, "zcat " + shellQuoted((prefix / ("share/man/man" + section) / (page + ".gz")).string()));
        EXPECT_EQ(unzipped.output, readFile(fs::path(ZEB_SOURCE_DIR) / "man" / page)) << page;
    }

    // The two lines a user copies, used exactly as printed.
    const std::string texLine = "export TEXINPUTS=" + prefix.string() + "/share/texmf/tex/latex/zeb//:";
    const std::string octaveLine = "addpath('" + prefix.string() + "/share/octave/site/m/zeb')";
    ASSERT_TRUE(contains(install.output, texLine + "\n")) << install.output;
    ASSERT_TRUE(contains(install.output, octaveLine + "\n")) << install.output;

    fs::copy_file(fs::path(ZEB_SOURCE_DIR) / "examples" / "loop.zem", dir / "loop.zem");
    const std::string bin = (prefix / "bin").string() + "/";
    const ShellRun lat = runShell(dir, kRestOfDialog + shellQuoted(bin + "zeblat") + " loop.zem loop.tex -cg");
    ASSERT_EQ(lat.status, 0) << lat.output;
    const ShellRun tex = runShell(dir, texLine + " && pdflatex -interaction=nonstopmode -halt-on-error loop.tex");
    EXPECT_EQ(tex.status, 0) << tex.output;
    EXPECT_TRUE(fs::exists(dir / "loop.pdf"));
    // The prefix's copy, not one TeX finds elsewhere on the machine.
    std::string texLog = readFile(dir / "loop.log");
    std::erase(texLog, '\n');  // TeX breaks its log lines at 79 characters
    EXPECT_TRUE(contains(texLog, prefix.string() + "/share/texmf/tex/latex/zeb/zeblat.sty")) << texLog;
    const ShellRun octave =
        runShell(dir, "octave-cli --no-gui --norc -q --eval " + shellQuoted(octaveLine + "; which zebbuild"));
    EXPECT_TRUE(contains(octave.output, prefix.string() + "/share/octave/site/m/zeb/zebbuild.m")) << octave.output;
    // The export's manual names that folder.
    const std::string manual = readFile(fs::path(ZEB_SOURCE_DIR) / "docs" / "matlab-export.md");
    EXPECT_TRUE(contains(manual, "`make install` puts it in\n   `share/octave/site/m/zeb`")) << manual;
}

TEST(Install, DestdirStagesTheTreeAndAUsrPrefixNeedsNoExtraLines) {
    const fs::path dir = scratch("destdir");
    // DESTDIR is put in front of the prefix when files are copied, so /usr/bin ends up as
    // stage/usr/bin while the install still takes its prefix to be /usr.
    const ShellRun install =
        runShell(dir, "DESTDIR=" + shellQuoted((dir / "stage").string()) + " cmake --install " +
                          shellQuoted(ZEB_BUILD_DIR) + " --prefix /usr");
    ASSERT_EQ(install.status, 0) << install.output;
    for (const std::string& file : expectedFiles()) EXPECT_TRUE(fs::exists(dir / "stage/usr" / file)) << file;
    // TeX and Octave search these folders under /usr by themselves, so the lines for the user must
    // not be printed.
    EXPECT_FALSE(contains(install.output, "TEXINPUTS")) << install.output;
    EXPECT_FALSE(contains(install.output, "addpath")) << install.output;
}

// Builds the package into `dir` with the build's own CPack settings; the
// name of the .deb, or "" when cpack failed.
std::string buildPackage(const fs::path& dir, std::string& log) {
    // The output goes to the caller through log whether or not cpack succeeds, so that a failed
    // check can show it.
    const ShellRun cpack = runShell(dir, "cpack --config " + shellQuoted(std::string(ZEB_BUILD_DIR) + "/CPackConfig.cmake") +
                                             " -G DEB -B " + shellQuoted(dir.string()));
    log = cpack.output;
    const ShellRun arch = runShell(dir, "dpkg --print-architecture");
    std::string a = arch.output;
    while (!a.empty() && a.back() == '\n') a.pop_back();
    // The file name follows Debian's pattern of name, version and architecture, the last as dpkg
    // reports it for this machine.
    const fs::path deb = dir / ("zeb_" + std::string(ZEB_VERSION) + "_" + a + ".deb");
    // Both conditions count: a package built under another name also gives the empty string.
    return cpack.status == 0 && fs::exists(deb) ? deb.string() : std::string();
}

// Asks for one control field. A field the package does not have gives an empty string, which then
// fails the comparison or search made with it.
std::string field(const std::string& deb, const std::string& name) {
    std::string value = runShell("/", "dpkg-deb -f " + shellQuoted(deb) + " " + name).output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

TEST(Package, PutsEveryFileWhereItsToolLooksAndPassesLintian) {
    ASSERT_TRUE(testkit::haveTool("cpack") && testkit::haveTool("dpkg-deb") && testkit::haveTool("lintian"))
        << "cpack (cmake), dpkg-deb (dpkg) and lintian are needed";
    const fs::path dir = scratch("deb");
    std::string log;
    const std::string deb = buildPackage(dir, log);
    ASSERT_FALSE(deb.empty()) << log;

    const std::string listing = runShell(dir, "dpkg-deb -c " + shellQuoted(deb)).output;
    for (const std::string& file : expectedFiles()) EXPECT_TRUE(contains(listing, " ./usr/" + file + "\n")) << file;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(contains(line, " ./usr/")) << "outside /usr: " << line;
        EXPECT_TRUE(line.rfind("-rw-r--r-- root/root", 0) == 0 || line.rfind("-rwxr-xr-x root/root", 0) == 0 ||
                    line.rfind("drwxr-xr-x root/root", 0) == 0)
            << line;
    }

    EXPECT_EQ(field(deb, "Package"), "zeb");
    // The description tells what each program does, not only their list.
    const std::string description = field(deb, "Description");
    const std::string prose = description.substr(0, description.find("Programs:"));
    for (const std::string& p : programs()) EXPECT_TRUE(contains(prose, p)) << p << " in " << description;
    EXPECT_EQ(field(deb, "Version"), ZEB_VERSION);
    const std::string depends = field(deb, "Depends");
    for (const char* p : {"libsdl2-2.0-0", "libpng16-16", "zlib1g", "console-setup-linux"})
        EXPECT_TRUE(contains(depends, p)) << depends;
    const std::string suggests = field(deb, "Suggests");
    for (const char* p : {"texlive-latex-base", "ghostscript", "octave"}) EXPECT_TRUE(contains(suggests, p)) << suggests;
    for (const char* script : {"postinst", "postrm"}) {
        const std::string text = runShell(dir, "dpkg-deb -I " + shellQuoted(deb) + " " + script).output;
        EXPECT_TRUE(contains(text, "mktexlsr /usr/share/texmf")) << script << ": " << text;
    }

    // The programs in the package run and tell the package's version.
    const ShellRun unpack = runShell(dir, "dpkg-deb -x " + shellQuoted(deb) + " root");
    ASSERT_EQ(unpack.status, 0) << unpack.output;
    for (const std::string& p : programs()) {
        const ShellRun version = runShell(dir, "root/usr/bin/" + p + " --version");
        EXPECT_EQ(version.output, p + " " + ZEB_VERSION + "\n");
    }

    // No errors, and no hardening tag among the informational ones either:
    // the programs are built with the hardening of dpkg-buildflags (all but
    // the sanitizer build, which has instrumentation of its own).
    // lintian leaves a file of its own (mldbm-elf-*) in its temporary folder:
    // that is this test's folder, not the system's.
    const ShellRun lintian = runShell(dir, "TMPDIR=" + shellQuoted(dir.string()) +
                                               " lintian --tag-display-limit 0 --display-info " + shellQuoted(deb));
    std::istringstream tags(lintian.output);
    for (std::string tag; std::getline(tags, tag);) {
        EXPECT_NE(tag.rfind("E: ", 0), 0u) << tag;
        if (ZEB_HARDENED) {
            EXPECT_FALSE(contains(tag, " hardening-")) << tag;
        }
    }
}

// Holds an exclusive lock on a file for as long as it lives: test runs of
// several build trees on one machine take turns at installing the package.
class MachineLock {
public:
    // Waits until no other process holds the lock. When the file cannot be opened nothing is
    // locked, and held() tells the caller so.
    explicit MachineLock(const char* path) : fd_(::open(path, O_CREAT | O_RDWR, 0644)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    // Closing the file releases the lock. The file itself stays: if it were deleted, one process
    // could lock a new file while another still waited on the old one.
    ~MachineLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

// apt and dpkg wait for each other's lock instead of failing at once.
const std::string kApt = "DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 ";

TEST(Package, InstalledOnThisMachineServesTexOctaveGhostscriptAndManAndLeavesNothingWhenPurged) {
    if (::geteuid() != 0) GTEST_SKIP() << "installs a package on this machine: runs as root only";
    const fs::path dir = scratch("installed");
    std::string log;
    const std::string deb = buildPackage(dir, log);
    ASSERT_FALSE(deb.empty()) << log;

    // Taken after the package is built, so that just the installation has to wait its turn, and
    // kept to the end of the test, past the purge.
    MachineLock lock("/tmp/zeb-package-install.lock");
    ASSERT_TRUE(lock.held());
    // The package is given as a path with a slash in it, which makes apt install that file instead
    // of looking for a package of that name.
    const ShellRun install = runShell(dir, kApt + "install --no-install-recommends " + shellQuoted(deb));
    ASSERT_EQ(install.status, 0) << install.output;
    // Asked for now, because dpkg no longer knows the list once the package is purged.
    const std::string owned = runShell(dir, "dpkg -L zeb").output;

    // Every check runs with the user's plain environment: nothing set for TeX.
    const std::string plain = "env -u TEXINPUTS -u ZEB_FONT_DIR PATH=/usr/sbin:/usr/bin:/sbin:/bin ";
    EXPECT_EQ(runShell(dir, plain + "kpsewhich zeblat.sty").output, "/usr/share/texmf/tex/latex/zeb/zeblat.sty\n");
    EXPECT_EQ(runShell(dir, plain + "kpsewhich zeblocal.sty").output, "/usr/share/texmf/tex/latex/zeb/zeblocal.sty\n");
    EXPECT_EQ(runShell(dir, plain + "man -w zem").output, "/usr/share/man/man5/zem.5.gz\n");
    EXPECT_EQ(runShell(dir, plain + "man -w zeblat").output, "/usr/share/man/man1/zeblat.1.gz\n");
    const ShellRun octave = runShell(dir, plain + "octave-cli --no-gui --norc -q --eval 'which zebbuild'");
    EXPECT_TRUE(contains(octave.output, "/usr/share/octave/site/m/zeb/zebbuild.m")) << octave.output;

    // A picture made by the installed programs in a folder of its own.
    fs::copy_file(fs::path(ZEB_SOURCE_DIR) / "examples" / "loop.zem", dir / "loop.zem");
    // env applies to a single command, not to a pipeline. Wrapped in sh -c, the program after the
    // pipe gets the plain environment too, and its name is looked up in the plain PATH.
    const ShellRun lat = runShell(dir, plain + "sh -c " + shellQuoted(std::string(kRestOfDialog) + "zeblat loop.zem loop.tex -cg"));
    ASSERT_EQ(lat.status, 0) << lat.output;
    // The same picture in a LaTeX2e document that loads the packages by name.
    std::string body = readFile(dir / "loop.tex");
    const std::string style = "\\documentstyle[zeblat,zeblocal]{report}";
    // Must hold before the replacement below, which would throw if the line were not found.
    ASSERT_NE(body.find(style), std::string::npos) << body;
    body.replace(body.find(style), style.size(), "\\documentclass{report}\\usepackage{zeblat,zeblocal}");
    writeFile(dir / "modern.tex", body);
    for (const char* doc : {"loop.tex", "modern.tex"}) {
        const ShellRun tex = runShell(dir, plain + "pdflatex -interaction=nonstopmode -halt-on-error " + doc);
        EXPECT_EQ(tex.status, 0) << doc << ": " << tex.output;
    }
    const ShellRun page = runShell(dir, plain + "sh -c " + shellQuoted(std::string(kRestOfDialog) + "zebpage loop.zem loop.ps -cg"));
    ASSERT_EQ(page.status, 0) << page.output;
    // The installed zebdefns.ps is run before the picture in the same Ghostscript session, so its
    // definitions are in place when loop.ps starts.
    const ShellRun gs =
        runShell(dir, plain + "gs -q -dSAFER -dBATCH -sDEVICE=png16m -o loop.png /usr/share/zeb/zebdefns.ps loop.ps");
    EXPECT_EQ(gs.status, 0) << gs.output;
    // An absent file counts as size 0, so it fails the comparison instead of making file_size()
    // throw.
    EXPECT_GT(fs::exists(dir / "loop.png") ? fs::file_size(dir / "loop.png") : 0, 1000u);

    const ShellRun purge = runShell(dir, kApt + "purge zeb");
    ASSERT_EQ(purge.status, 0) << purge.output;
    std::istringstream paths(owned);
    int files = 0;
    for (std::string path; std::getline(paths, path);) {
        // dpkg lists folders as well as files, and /usr is among them. A folder that went with the
        // package is no longer a folder here, so it is counted and checked like a file.
        if (path.empty() || fs::is_directory(path)) continue;  // shared folders stay
        ++files;
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    // Keeps the loop from passing on an empty or short list. It is a lower bound because removed
    // folders are counted too.
    EXPECT_GE(files, static_cast<int>(expectedFiles().size()));
    // Checked by name, since the loop skips a folder that is still there.
    EXPECT_FALSE(fs::exists("/usr/share/texmf/tex/latex/zeb"));
    // kpsewhich ends with a status other than 0 when it finds nothing.
    EXPECT_NE(runShell(dir, plain + "kpsewhich zeblat.sty").status, 0) << "TeX's database refreshed on removal";
    EXPECT_NE(runShell(dir, plain + "man -w zem").status, 0);
}

}  // namespace
}  // namespace zeb
