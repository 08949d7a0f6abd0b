#include <cstdio>

int main() {
    std::puts("kelvora-server: not built yet");
    return 1;
}
