// Entry point of the program: the application object first, before any window, then the whole
// run inside its start-up.
#include "ZentaQVApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    CZentaQVApp app;
    app.StartUp();
    return 0;
}
