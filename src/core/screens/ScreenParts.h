#pragma once
// Small builders for the controls of the staff screens, named as the original controls.
#include "core/screens/TwoModeEditing.h"

#include <QObject>
#include <QPushButton>
#include <QString>
#include <initializer_list>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QTableView;
class QWidget;

namespace faunora {

// A push button that Enter in a box never presses (the screens move between fields with Enter);
// Enter on the button itself, when it has the focus, presses it.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);
// `maxLength` limits typing only (setTypingLimit): a stored value longer than it is shown and kept whole.
QLineEdit* makeBox(QWidget* parent, const QString& name, int maxLength = 0);
QLineEdit* makePasswordBox(QWidget* parent, const QString& name);
QLabel* makeLabel(QWidget* parent, const QString& text, const QString& name = QString());
// The read-only grid `DBGrid1` over `model`: whole rows, one chosen at a time, no editing in cells.
QTableView* makeGrid(QWidget* parent, QAbstractItemModel* model);

// When a button of a two-mode screen is enabled: at rest, while editing, or in both modes.
enum class ButtonMode { Rest, Editing, Always };

template <class Screen>
struct ScreenButton {
    const char* name;
    const char* caption; // UTF-8
    void (Screen::*action)();
    ButtonMode mode;
};

// Makes the screen's buttons in order, each connected to its action and enabled by its mode.
template <class Screen>
QList<QPushButton*> makeButtons(Screen* screen, TwoModeEditing* modes, std::initializer_list<ScreenButton<Screen>> specs)
{
    QList<QPushButton*> made;
    for (const ScreenButton<Screen>& s : specs) {
        QPushButton* button = makeButton(screen, QString::fromLatin1(s.name), QString::fromUtf8(s.caption));
        QObject::connect(button, &QPushButton::clicked, screen, s.action);
        if (s.mode == ButtonMode::Rest)
            modes->addRestButton(button);
        else if (s.mode == ButtonMode::Editing)
            modes->addEditButton(button);
        made << button;
    }
    return made;
}

} // namespace faunora
