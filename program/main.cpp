// The program's entry point. Until the client's application object exists it
// only says so; it does not pretend to connect or show anything.
#include <cstdio>

int main(int, char**)
{
    std::fprintf(stderr, "mirolan: the client is not built yet; only the framework libraries and their tests exist.\n");
    return 1;
}
