#pragma once
// The grooming book and the package screens it opens, against the central test database: the store
// 6 grooming file with its columns, groomer "A" (ANA), the breed POODLE and a text-message stub.
#include "GroomingTestSupport.h"
#include "support/HttpStub.h"
#include "support/RealEvents.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>

namespace faunora {
void registerScreens_packages();
}

namespace faunora::test {

class GroomingServiceTest : public ScriptedScreensTest {
protected:
    void SetUp() override
    {
        ScriptedScreensTest::SetUp();
        if (!centralDbAvailable())
            GTEST_SKIP() << "no central test database (run through scripts/test)";
        CnStringClientes = testCnStringClientes();
        CnStringProdutos = testCnStringProdutos();
        registerScreens_packages();
        truncateTables({"faunoradb4.pet_racas", "faunoradb4.tabelaPreco"});
        execClientes("INSERT INTO pet_racas (idraca, raca, tipo) VALUES (1, 'POODLE', 'CACHORRO')");
        urlSMS = stub.url("/sms?fone=<CELULAR>&msg=<MSG>");
        numLoja = 6;
        addColumns(6);
        insertRow("FUNCIONARIOS", {{"ID", "A"}, {"NOME", "ANA"}, {"TIPO", "T"}});
    }

    // A screen the grid opens modally, shown and made the active window as it would be.
    static void showActive(QWidget* screen)
    {
        screen->show();
        QApplication::setActiveWindow(screen);
    }
    static QString text(QWidget* screen, const char* box) { return child<QLineEdit>(screen, box)->text(); }
    static void typeInto(QWidget* screen, const char* box, const QString& typed)
    {
        auto* b = child<QLineEdit>(screen, box);
        b->setFocus();
        typeKeys(b, typed);
    }

    HttpStub stub;
};

} // namespace faunora::test
