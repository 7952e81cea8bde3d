// The reference of the start-up benchmark: a bare Qt window, as small as a Qt Widgets program gets,
// with the same first-window probe as the program.
#include "platform/StartupProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    faunora::installStartupProbe(app);
    QWidget window;
    window.resize(640, 480);
    window.show();
    return app.exec();
}
