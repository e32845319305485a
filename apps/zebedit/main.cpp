// ZEBEDIT, the block-diagram editor.
#include "apps/zebedit/runner.h"

int main(int argc, char** argv) { return zeb::zebeditMain(argc, argv); }
