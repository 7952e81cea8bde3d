// The behaviours screens share: key preview, select-all on focus and twips.
#include "platform/FormHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

using namespace faunora;

namespace {
void type(QWidget* target, int key, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}
} // namespace

TEST(FormHelpers, TwipsAreTakenToTheNearestPixel)
{
    const int cases[][2] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {22, 1}, {23, 2}, {1950, 130}, {9300, 620}, {-8, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(twips(c[0]), c[1]) << c[0];
    EXPECT_EQ(twipsRect(90, 1080, 3975, 555), QRect(6, 72, 265, 37));
}

TEST(FormHelpers, KeyPreviewSeesKeysOfEveryControlFirstAndMaySwallowThem)
{
    QWidget window;
    auto* early = new QLineEdit(&window);
    QStringList seen;
    installKeyPreview(&window, [&](QKeyEvent* key) {
        seen << key->text();
        return key->key() == Qt::Key_Z; // the window keeps "z" for itself
    });
    auto* later = new QLineEdit(&window); // added after the preview was installed

    type(early, Qt::Key_A, "a");
    type(later, Qt::Key_B, "b");
    type(later, Qt::Key_Z, "z");
    EXPECT_EQ(seen.first(), "a");
    EXPECT_TRUE(seen.contains("b"));
    EXPECT_TRUE(seen.contains("z"));
    EXPECT_EQ(early->text(), "a"); // a key the preview leaves reaches the control
    EXPECT_EQ(later->text(), "b"); // a key it takes does not
}

TEST(FormHelpers, SelectAllOnFocusSelectsTheWholeText)
{
    QLineEdit box("01");
    selectAllOnFocus(&box);
    box.deselect();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &in);
    QApplication::processEvents();
    EXPECT_EQ(box.selectedText(), "01");
}
