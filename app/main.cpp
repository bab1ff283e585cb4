// Entry point of the program.
#include "ZentaQVApp.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    CZentaQVApp app;
    std::printf("Vimco: the main window is not built yet; nothing to show.\n");
    return 0;
}
