#pragma once
// Shared by the payment tests: the central database with empty payment and coupon tables, a program
// folder of its own (for the contingency file), scripted boxes, the clock at a fixed moment, and
// helpers that drive the dialogs by control name.
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "support/CoreDbTest.h"
#include "support/QtPrinters.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <memory>


namespace faunora::test {

// The 15th at 14:32:09: user 7 gets the card code 423360-8.
inline const QDateTime kPaymentMoment(QDate(2026, 3, 15), QTime(14, 32, 9));

class PaymentDbTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.recebimentoAntigo", "faunoradb4.cupons"});
        setClockForTests(kPaymentMoment);
        numLoja = 12;
        Acesso[3] = QStringLiteral("007 - ATENDENTE");
    }
    void TearDown() override
    {
        resetClockForTests();
        CoreDbTest::TearDown();
    }

    static QLineEdit* box(QWidget* screen, const char* name)
    {
        auto* found = screen->findChild<QLineEdit*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void type(QWidget* screen, const char* name, const QString& text) { box(screen, name)->setText(text); }
    static void click(QWidget* screen, const char* name)
    {
        auto* button = screen->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    static void enter(QLineEdit* target)
    {
        target->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &press);
    }
    // "TIPO valor codigo autorizacao" of every payment row, in the order written.
    static QStringList paymentRows()
    {
        CentralDb db(testCnStringClientes());
        QSqlQuery q = db.query(QStringLiteral("SELECT tipo, valor, codigoFinal, Autorizacao FROM recebimentoAntigo"
                                              " ORDER BY idrecebimento"));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(q.value(0).toString(), QString::number(q.value(1).toDouble()), q.value(2).toString(),
                             q.value(3).toString())
                        .trimmed();
        return rows;
    }
    static void addPayment(const QString& funcionario, int loja, double valor, const QString& tipo, int minutesAgo)
    {
        execClientes(QStringLiteral("INSERT INTO recebimentoAntigo (loja, funcionario, valor, tipo, baixado, obs, codigoFinal,"
                                    " Autorizacao, TIPOSERVICO, data) VALUES (?, ?, ?, ?, 0, 'nota', '', ' ', 'VET',"
                                    " NOW() - INTERVAL ? MINUTE)"),
                     {loja, funcionario, valor, tipo, minutesAgo});
    }

    TempProgramFolder folder;
    ScriptedUi ui;
};

} // namespace faunora::test
