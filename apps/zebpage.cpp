#include <cstdio>

int main() {
    std::fprintf(stderr, "zebpage: not built yet\n");
    return 1;
}
