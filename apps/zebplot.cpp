#include <cstdio>

int main() {
    std::fprintf(stderr, "zebplot: not built yet\n");
    return 1;
}
