#pragma once
// What the kiosk's tests share: a clean catalogue and promotions on the test server, the test
// clock, a program folder of their own, scripted boxes, and a record of the screens shown.
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/ProgramFolder.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUi.h"
#include "support/StorePricesTest.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <type_traits>

namespace faunora {
void registerScreens_kiosk();
}

namespace faunora::test {

class KioskTest : public StorePricesTest {
protected:
    KioskTest() : StorePricesTest(5) {}
    void SetUp() override
    {
        StorePricesTest::SetUp();
        if (IsSkipped())
            return;
        nomeLive = QStringLiteral("LOJA5");
        registerScreens_kiosk();
        // Screens of other subsystems that the kiosk opens by name.
        for (const char* name : {"PrecosEspeciais", "EstoqueRapido", "GiroRapido", "CadastroProdutoFoto",
                                 "frm_AgendaLoja", "GONDOLA1", "TOTEM_CADASTRO_PRE", "TOTEM_CELULAR"}) {
            if (!screenExists(QLatin1String(name)))
                registerScreen(QLatin1String(name), [name](QWidget* parent) {
                    auto* d = new QDialog(parent);
                    d->setObjectName(QLatin1String(name));
                    return d;
                });
        }
        setScreenShowHook([this](QWidget* w, bool modal) {
            shown << w->objectName();
            if (whenShown)
                return whenShown(w, modal);
            return true;
        });
    }
    void TearDown() override
    {
        setScreenShowHook(nullptr);
        StorePricesTest::TearDown();
    }
    // A promotion of today for store 05 unless said.
    static void promotion(int codigo, const QString& tipo, const QVariant& arg1 = QVariant(),
                          const QVariant& arg2 = QVariant(), const QVariant& arg3 = QVariant(),
                          const QString& loja = QStringLiteral("05,"), const QString& descr = QString(), int imagem = 0,
                          const QString& inicio = QStringLiteral("2026-03-18"),
                          const QString& fim = QStringLiteral("2026-03-18"))
    {
        execProdutos("INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio,"
                     " DataFinal, Exibe, imagem, loja) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)",
                     {QString::number(codigo), descr.isEmpty() ? QStringLiteral("PROMO %1").arg(codigo) : descr, tipo,
                      arg1, arg2, arg3, inicio, fim, imagem, loja});
    }
    static void touch(QWidget* w, QPoint at = QPoint(2, 2))
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    static void key(QWidget* target, int k, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }

    TempProgramFolder folder;
    ScriptedUi ui;
    QStringList shown;
    // Drives a shown screen; returns whether the show was handled (not shown for real).
    std::function<bool(QWidget*, bool)> whenShown;
};

} // namespace faunora::test
