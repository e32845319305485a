#include <cstdio>

int main() {
    std::fprintf(stderr, "zeblat: not built yet\n");
    return 1;
}
