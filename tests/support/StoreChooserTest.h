#pragma once
// Fixture of the service books' store choosers (the grooming book, the clinic diary): the central store
// list as the test fills it, the end of the run held, and each screen shown recorded with the store
// selected when it opened.
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/startup/EndRun.h"
#include "platform/ScreenRegistry.h"
#include "support/CoreDbTest.h"
#include "support/ScriptedUi.h"

#include <QComboBox>
#include <QWidget>
#include <array>
#include <initializer_list>

namespace faunora::test {

class StoreChooserTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        setEndRunHookForTests([] {});
        setScreenShowHook([this](QWidget* w, bool modal) {
            EXPECT_TRUE(modal);
            opened << w->objectName();
            lojaAoAbrir = lojaSelecionada;
            return true;
        });
    }
    void TearDown() override
    {
        setScreenShowHook(nullptr);
        setEndRunHookForTests({});
        setCommandForTests(QString());
        CoreDbTest::TearDown();
    }
    // The store list, each row: idServico, NomeLoja, the store's number for the book (its column
    // `bookColumn`), Ativo.
    static void stores(const char* bookColumn, std::initializer_list<std::array<const char*, 4>> rows)
    {
        truncateTables({"faunoradb4.relacaoLojaServico"});
        const QString insert = QStringLiteral("INSERT INTO relacaoLojaServico (idServico, NomeLoja, %1, Ativo)"
                                              " VALUES (?, ?, ?, ?)")
                                   .arg(QLatin1String(bookColumn));
        for (const auto& r : rows)
            execClientes(insert, {r[0], r[1], r[2], r[3]});
    }
    static QStringList items(QComboBox* combo)
    {
        QStringList all;
        for (int i = 0; i < combo->count(); ++i)
            all << combo->itemText(i);
        return all;
    }

    ScriptedUi ui;
    QStringList opened;
    int lojaAoAbrir = -1;
};

} // namespace faunora::test
