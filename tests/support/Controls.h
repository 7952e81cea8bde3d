#pragma once
// Screens are driven by their controls' object names, as the original's forms named them.
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace faunora::test {

// The named control of a screen; a missing one fails the test and gives nullptr.
template <typename T = QWidget>
T* child(QWidget* screen, const QString& name)
{
    T* w = screen->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << qPrintable(name);
    return w;
}

} // namespace faunora::test
