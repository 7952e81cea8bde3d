// The card control code: user x day x hour x minute x second, at least six digits, and the check
// digit from n's own digits; and the dialog that shows it, which only Esc closes.
#include "core/ProcessContext.h"
#include "packages/CardControlCode.h"
#include "packages/Recebimento_Codigo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace faunora;

TEST(CardControlCode, CodesOfUsersAndMoments)
{
    const struct {
        const char* label;
        int day, hour, minute, second;
        const char* code;
    } cases[] = {
        {"007 - ATENDENTE", 15, 14, 32, 9, "423360-8"},
        {"123 - ANA", 28, 16, 45, 30, "74390400-7"},
        {"999 - MAX", 31, 23, 59, 59, "2479471047-5"}, // beyond 32 bits
        {"", 15, 14, 32, 9, "000000-0"},
        {" - ", 15, 14, 32, 9, "000000-0"},
        {"007 - ATENDENTE", 15, 0, 32, 9, "000000-0"},   // from midnight to 00:59
        {"007 - ATENDENTE", 15, 14, 0, 9, "000000-0"},
        {"007 - ATENDENTE", 15, 14, 32, 0, "000000-0"},
        {"1234 - QUATRO", 1, 1, 1, 1, "000123-6"},      // a four-digit code keeps three
        {"ABC - SEM CODIGO", 15, 14, 32, 9, "000000-0"},
    };
    for (const auto& c : cases) {
        const QDateTime moment(QDate(2026, 1, c.day), QTime(c.hour, c.minute, c.second));
        EXPECT_EQ(CodigoControleCartao(QString::fromLatin1(c.label), moment), QString::fromLatin1(c.code)) << c.label;
    }
    EXPECT_EQ(cardCodeText(423), "000423-9") << "the padding zeros count for nothing";
    EXPECT_EQ(cardCodeText(0), "000000-0");
}

TEST(CardControlCode, DialogShowsTheHandOverAndClosesOnlyOnEsc)
{
    Parametro[8] = QStringLiteral("423360-8");
    Parametro[9] = QStringLiteral("80,00 - CREDITO");
    Recebimento_Codigo dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Controle de Cartão");
    EXPECT_EQ(dialog.findChild<QLabel*>("LBL_CODIGO")->text(), "423360-8");
    EXPECT_EQ(dialog.findChild<QLabel*>("lbl_tipo")->text(), "80,00 - CREDITO");

    dialog.findChild<QPushButton*>("Command1")->click();
    dialog.close();
    EXPECT_TRUE(dialog.isVisible()) << "neither the button nor closing the window leaves it";

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.findChild<QPushButton*>("Command1"), &esc);
    EXPECT_FALSE(dialog.isVisible());
    Parametro.clear();
}
