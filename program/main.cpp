// The program's entry point: the command line goes to the framework's
// start-up, which keeps a mirolan:// link or a bookmark file to open; then
// the client runs until it quits.
#include "client/app/CMyApplication.h"
#include "framework/base/UApplication.h"

int main(int argc, char** argv)
{
    UApplication::StartUp(argc, argv);
    return ClientMain();
}
