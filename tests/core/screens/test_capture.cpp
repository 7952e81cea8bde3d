// Window capture: the client area of a window as a picture saved as a bitmap file.
#include "core/screens/WindowCapture.h"
#include "support/ProgramFolder.h"
#include "support/ScreenPixels.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// A window painted in two colours: blue on the left half, yellow on the right.
struct TwoColourWindow {
    QWidget window;
    TwoColourWindow()
    {
        window.resize(120, 80);
        QPalette p;
        p.setColor(QPalette::Window, Qt::blue);
        window.setPalette(p);
        window.setAutoFillBackground(true);
        auto* right = new QWidget(&window);
        QPalette r;
        r.setColor(QPalette::Window, Qt::yellow);
        right->setPalette(r);
        right->setAutoFillBackground(true);
        right->setGeometry(60, 0, 60, 80);
        window.show();
        QApplication::processEvents();
    }
};

} // namespace

TEST(Capture, FormGivesTheClientAreaAndSavesAsBitmap)
{
    TwoColourWindow w;
    const QImage picture = CapturaForm(&w.window);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(120, 80));
    EXPECT_EQ(picture.pixelColor(10, 40), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(110, 40), QColor(Qt::yellow));
    EXPECT_EQ(picture.colorCount(), 0); // true colour: no palette

    TempProgramFolder folder;
    const QString file = folder.filePath("tela.bmp");
    ASSERT_TRUE(picture.save(file, "BMP"));
    QImage back(file);
    EXPECT_EQ(back.size(), QSize(120, 80));
    EXPECT_EQ(back.pixelColor(110, 70), QColor(Qt::yellow));
}

// A box just closed over the window leaves its pixels on the screen until the window repaints: the
// window's picture is what the window draws.
TEST(Capture, FormIsDrawnByTheWindowNotCopiedFromTheScreen)
{
    TwoColourWindow w;
    leaveOnScreen(&w.window, QRect(0, 0, 120, 80), Qt::red);
    const QImage picture = CapturaForm(&w.window);
    EXPECT_EQ(picture.pixelColor(10, 40), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(110, 40), QColor(Qt::yellow));
}

TEST(Capture, WindowRectangleRelativeToTheClientArea)
{
    TwoColourWindow w;
    const QImage part = CapturaJanela(&w.window, true, 50, 10, 20, 30);
    ASSERT_EQ(part.size(), QSize(20, 30));
    EXPECT_EQ(part.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(part.pixelColor(19, 29), QColor(Qt::yellow));
    EXPECT_TRUE(CapturaJanela(&w.window, true, 0, 0, 0, 10).isNull());

    // A control of the window renders itself, and stays a plain control.
    QWidget* right = w.window.childAt(100, 10);
    ASSERT_NE(right, nullptr);
    const QImage control = CapturaForm(right);
    EXPECT_EQ(control.size(), QSize(60, 80));
    EXPECT_EQ(control.pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_FALSE(right->testAttribute(Qt::WA_NativeWindow));
    EXPECT_TRUE(CapturaForm(nullptr).isNull());
}

TEST(Capture, PictureWithAPaletteKeepsItsColoursThroughIt)
{
    QImage bitmap(4, 1, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    bitmap.setPixel(1, 0, qRgb(0, 255, 0));
    bitmap.setPixel(2, 0, qRgb(0, 0, 255));
    bitmap.setPixel(3, 0, qRgb(250, 5, 5));
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette << qRgb(i == 1 ? 255 : 0, i == 2 ? 255 : 0, i == 3 ? 255 : 0);
    const QImage picture = CriaPicture(bitmap, palette);
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(picture.colorCount(), 256);
    EXPECT_EQ(picture.pixelIndex(0, 0), 1);
    EXPECT_EQ(picture.pixelIndex(2, 0), 3);
    EXPECT_EQ(picture.pixel(3, 0), qRgb(255, 0, 0));
    EXPECT_EQ(CriaPicture(bitmap).format(), QImage::Format_RGB32);
}
