// ZEBEDIT, the block-diagram editor.
#include "editor/commands.h"

int main(int argc, char** argv) { return zeb::zebeditMain(argc, argv); }
