// Running zebedit on a key script for the editor's fuzzers: each run in a
// folder of its own, headless, under the sanitizers' exit codes and a time
// limit; and the check that a model the run saved loads and saves to the
// same bytes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zeb::fuzz {

std::string readAll(const std::filesystem::path& p);
void writeAll(const std::filesystem::path& p, const std::string& bytes);

// A fresh empty folder for run `n` of this process in the temporary folder.
std::filesystem::path runFolder(const std::string& prefix, int n);

// Runs `zebedit --script run.keys ARGS` in `dir` (the script is already
// there) with its output in run.out. Empty when the run ended normally, else
// what went wrong: a crash, a sanitizer report, no end within `timeout` s.
std::string runZebedit(const std::string& zebedit, const std::filesystem::path& dir,
                       const std::string& args, int timeout);

// The run's folder goes when the run went well (`problem` empty); else it
// stays, and the problem says where it is.
std::string removeFolderUnlessFailed(const std::filesystem::path& dir, std::string problem);

// The .keys files of every folder named, and every file named, sorted.
std::vector<std::filesystem::path> scriptsToReplay(const std::vector<std::string>& named);

// A failing script kept as FINDINGS/NAME.keys (nothing without a findings folder).
void keepFinding(const std::string& findings, const std::string& name, const std::string& script);

// Empty when the bytes load completely and save to the same bytes, else why not.
std::string roundTripProblem(const std::string& bytes);

}  // namespace zeb::fuzz
