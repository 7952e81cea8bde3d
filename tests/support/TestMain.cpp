// Every test program runs inside a QApplication on the offscreen platform, so screens can be built
// and driven without a display, under the same failure rule as the program.
#include "imaging/ImageHelpers.h"
#include "platform/Failure.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    faunora::FaunoraApplication app(argc, argv);
    faunora::ImageHelpers::allowQtReadsUpToPixelCap(); // as the program does at start-up
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
