#pragma once
// Fixture of the screens and routines that read a store's prices (the counter's look-up, the kiosk):
// the catalogue, the promotions and the loyalty table emptied on the test server, the test clock on
// 18/03/2026 (at 10:00 unless the fixture names its own time), and the run's store.
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "support/CoreDbTest.h"

namespace faunora::test {

class StorePricesTest : public CoreDbTest {
protected:
    explicit StorePricesTest(int store, QTime at = QTime(10, 0)) : m_store(short(store)), m_at(at) {}
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtos", "faunoradb2.promocoes", "faunoradb2.tabelaFidelidade"});
        setClockForTests(QDateTime(QDate(2026, 3, 18), m_at));
        numLoja = m_store;
        lojaSelecionada = m_store;
    }
    void TearDown() override
    {
        resetClockForTests();
        CoreDbTest::TearDown();
    }
    // A product row; an unset class or model is stored empty.
    static void product(int codigo, const QString& codAlt, const QString& descr, double preco,
                        const QString& classe = QString(), const QString& modelo = QString(), int inativo = 0,
                        const QString& unidade = QStringLiteral("UN"))
    {
        auto notNull = [](const QString& text) { return text.isNull() ? QStringLiteral("") : text; };
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, CONFIG4, config3, inativo, unidade)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     {codigo, codAlt, descr, preco, notNull(classe), notNull(modelo), inativo, unidade});
    }
    // The central store list with the run's store alone, under these names.
    void onlyStore(const QString& nomeLoja, const QString& nomeLive, const QString& letra) const
    {
        truncateTables({"faunoradb2.nomeLoja"});
        execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja) VALUES (?, ?, ?, ?, ?)",
                     {int(m_store), int(m_store), nomeLoja, nomeLive, letra});
    }
    // The hand-over slots of a price look-up: all marked before it, so a test sees which ones it wrote.
    static void markSlots()
    {
        for (int i = 0; i <= 20; ++i)
            Parametro[i] = QStringLiteral("antes");
    }
    // The slots a look-up hands over (0 to 10).
    static QStringList slotTexts()
    {
        QStringList s;
        for (int i = 0; i <= 10; ++i)
            s << Parametro[i].toString();
        return s;
    }

private:
    short m_store;
    QTime m_at;
};

} // namespace faunora::test
