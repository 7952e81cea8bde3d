#pragma once
// The buttons of a label screen, each at its place and wired to its action, made from one table.
#include "core/screens/ScreenParts.h"

#include <QRect>
#include <initializer_list>

namespace faunora {

template <class Screen>
struct PlacedButton {
    const char* name;
    const char* caption; // UTF-8
    QRect place;
    void (Screen::*action)();
};

template <class Screen>
void placeButtons(Screen* screen, std::initializer_list<PlacedButton<Screen>> buttons)
{
    for (const PlacedButton<Screen>& b : buttons) {
        QPushButton* button = makeButton(screen, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
        button->setGeometry(b.place);
        QObject::connect(button, &QPushButton::clicked, screen, b.action);
    }
}

} // namespace faunora
