#include <cstdio>

int main(int, char**) {
    std::puts("nightgrab");
    return 0;
}
