#pragma once
// The order list and the order dialog as a store uses them: the screens registered (the printer
// chooser and the delivery label too), a clicked cell, and every screen shown recorded and handed to
// its `onShow` entry (the dialog driven there with real clicks) instead of waiting for a person.
#include "OnlineOrdersTest.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/RealEvents.h"

#include <QKeyEvent>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

namespace faunora {
void registerScreens_core();
void registerScreens_labels();
void registerScreens_online_orders();
} // namespace faunora

namespace faunora::test {

// A key as a person presses it, sent straight to the widget through the application object (key
// previews and hooks see it first).
inline void pressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

class OrderScreensTest : public OnlineOrdersTest {
protected:
    void SetUp() override
    {
        OnlineOrdersTest::SetUp();
        if (IsSkipped())
            return;
        registerScreens_core();
        registerScreens_labels();
        registerScreens_online_orders();
        // The catalogue's stock view is another subsystem's: a dialog of its name stands in.
        if (!screenExists("EstoqueRapido"))
            registerScreen("EstoqueRapido", [](QWidget* parent) {
                auto* d = new QDialog(parent);
                d->setObjectName("EstoqueRapido");
                return d;
            });
        produto(2001, "7891000100103", "RACAO X 15KG");
        produto(2002, "7891000100202", "AREIA GATO 4KG");
        setScreenShowHook([this](QWidget* w, bool modal) {
            const QString name = w->objectName();
            shown << name;
            slot0 << Parametro[0].toString();
            if (onShow.contains(name))
                return onShow[name](w);
            return modal;
        });
    }
    void TearDown() override
    {
        setScreenShowHook(nullptr);
        OnlineOrdersTest::TearDown();
    }

    // Clicks the named button of the window.
    static void clica(QWidget* tela, const char* botao) { pressAndReleaseOn(child<QPushButton>(tela, botao)); }
    // Clicks (or double-clicks) the middle of a cell, as a person does.
    static void clickCell(QTableWidget* grid, int row, int column, bool twice = false)
    {
        const QPoint at = grid->visualItemRect(grid->item(row, column)).center();
        if (twice)
            doubleClickAt(grid->viewport(), at);
        else
            pressAndReleaseOn(grid->viewport(), QPointF(at));
    }
    static QStringList cells(const QTableWidget* grid, int row)
    {
        QStringList texts;
        for (int c = 0; c < grid->columnCount(); ++c)
            texts << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
        return texts;
    }
    static QStringList column(const QTableWidget* grid, int column)
    {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->item(r, column)->text();
        return texts;
    }
    // The colour a person sees in the middle of the widget's left edge (its background).
    static QColor background(QWidget* w) { return w->grab().toImage().pixelColor(1, w->height() / 2); }

    QStringList shown, slot0;
    // What happens when a screen is shown; true: handled (the screen is not shown for real).
    QMap<QString, std::function<bool(QWidget*)>> onShow;
};

} // namespace faunora::test
