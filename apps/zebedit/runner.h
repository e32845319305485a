// The zebedit program (apps/zebedit/runner.cpp says how a run goes).
#pragma once

namespace zeb {

// The program: options, model, platform and the loop.
int zebeditMain(int argc, char** argv);

}  // namespace zeb
