#include <cstdio>

int main() {
    std::puts("hotel: headless front end not built yet");
    return 0;
}
