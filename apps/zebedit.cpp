#include <cstdio>

int main() {
    std::fprintf(stderr, "zebedit: not built yet\n");
    return 1;
}
