// tervala-tool: the companion command-line program for modders.
#include <cstdio>

int main(int, char**) {
    std::fprintf(stderr, "usage: tervala-tool COMMAND ...\n");
    return 2;
}
