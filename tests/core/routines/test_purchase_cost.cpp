/*
 * Checks how a product's purchase cost is worked out from its components and stored, and how each
 * accepted change adds a purchase row and a sale row to Precos. Single calls, a batch and two
 * recalculations run against a real database, whose rows are read back over connections of their
 * own, so only committed work is seen. The clock is fixed because start days and modification
 * times follow from it. Refusals and server failures are followed by checks that nothing was left
 * half written.
 */
#include "core/routines/PurchaseCost.h"

#include "core/ProcessContext.h"
#include "core/screens/RefusedInput.h"
#include "platform/CentralDb.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "support/CoreDbTest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// 2024-03-13 is a Wednesday: the automatic day is Tuesday 2024-03-19.
const QDateTime kQuarta(QDate(2024, 3, 13), QTime(10, 0, 0));
// A day long past asks for the automatic sale start. The same date is what new rows carry in
// vigenciapadrao and DataSincronia.
const QDate kAntigo(2000, 1, 1);

// One row of Precos, with dates and price as text so that they compare exactly. The order of the
// fields must follow the list built in precos().
struct LinhaPreco {
    QString tabela;
    int tipo;
    QString vigenciaPadrao, regiao;
    int produto;
    QString inicio, preco, sincronia, modificacao;
};

// Returns the rows in order of insertion, which lets the tests address them by index.
QList<LinhaPreco> precos()
{
    CentralDb db(testCnStringProdutos());
    QSqlQuery q = db.query("SELECT tabela, tipopreco, vigenciapadrao, regiao, CodigoProduto, InicioVigencia,"
                           " CAST(Preco AS CHAR), DataSincronia, DataModificacao FROM Precos ORDER BY idPrecos");
    QList<LinhaPreco> linhas;
    auto dt = [&](int i) { return q.value(i).toDateTime().toString("yyyy-MM-dd hh:mm:ss"); };
    while (q.next())
        linhas.append({q.value(0).toString(), q.value(1).toInt(), dt(2), q.value(3).toString(), q.value(4).toInt(),
                       q.value(5).toDate().toString(Qt::ISODate), q.value(6).toString(), dt(7), dt(8)});
    return linhas;
}

// The column name is spliced into the SQL, so an expression works too, as in the check of
// DataModificacao. The cast to text keeps all decimals: "104.1140", not a rounded double.
QString custo(int codigo, const QString& coluna)
{
    CentralDb db(testCnStringProdutos());
    return db.scalar("SELECT CAST(" + coluna + " AS CHAR) FROM produtos WHERE codigo = ?", {codigo}).toString();
}

// Starts each test with empty produtos and Precos tables and the clock on Wednesday 2024-03-13 at
// 10:00.
class AtualizaCustoCompraTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtos", "faunoradb2.Precos"});
        // A trigger left by an interrupted run would make the sale row of every later test fail.
        execProdutos("DROP TRIGGER IF EXISTS faunoradb2.precos_falha");
        setClockForTests(kQuarta);
    }
    void TearDown() override
    {
        execProdutos("DROP TRIGGER IF EXISTS faunoradb2.precos_falha");
        // The fixed clock would otherwise stay in force for the tests that follow.
        resetClockForTests();
        CoreDbTest::TearDown();
    }
    // Cost and base start at 1, so a later "1.0000" shows that a refused call left the product
    // alone. The default registration day is old, which keeps the "registered today" rule out of
    // the way; a null QVariant stores no day at all.
    static void produto(int codigo, const QString& codAlt, const QVariant& cadastro = QDate(2020, 5, 1))
    {
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, PRCOMPRA, prcompra_base, dataCadastro)"
                     " VALUES (?, ?, 'PRODUTO', 10, 1, 1, ?)",
                     {codigo, codAlt, cadastro});
    }
};

TEST_F(AtualizaCustoCompraTest, WorkedExampleStoresComponentsCostAndTwoPendingRows)
{
    produto(1001, "7890001");
    // Blanks and points in the key are dropped, so it finds barcode 7890001. The arguments after
    // it are sale price, base, discount %, IPI %, margin %, freight and sale start. Worked
    // through: 100 less 10% is 90, plus 5% is 94.50. With the 40% margin that is 132.30, of which
    // 18% is 23.814; less 18% of 90, or 16.20, the tax term is 7.614. 94.50 + 7.614 + 2 = 104.114.
    AtualizaCustoCompra(" 789.000 1 ", "12,5", 100, 10, 5, 40, 2, kAntigo);

    EXPECT_EQ(custo(1001, "PRCOMPRA"), "104.1140");
    EXPECT_EQ(custo(1001, "prcompra_base"), "100.0000");
    EXPECT_EQ(custo(1001, "prcompra_DESCONTO"), "10.0000");
    EXPECT_EQ(custo(1001, "prcompra_IPI"), "5.0000");
    EXPECT_EQ(custo(1001, "prcompra_MVA"), "40.0000");
    EXPECT_EQ(custo(1001, "prcompra_FRETE"), "2.0000");

    // The purchase row comes first and starts today; the sale row follows with its own start day.
    // Prices here have two decimals, so the cost of 104.1140 is stored as 104.11.
    const QList<LinhaPreco> linhas = precos();
    ASSERT_EQ(linhas.size(), 2);
    const LinhaPreco& compra = linhas[0];
    EXPECT_EQ(compra.tabela, "TABELA DE PRECO COMPRA");
    EXPECT_EQ(compra.tipo, 0);
    EXPECT_EQ(compra.inicio, "2024-03-13");
    EXPECT_EQ(compra.preco, "104.11");
    const LinhaPreco& venda = linhas[1];
    EXPECT_EQ(venda.tabela, "TABELA DE PRECO VENDA");
    EXPECT_EQ(venda.tipo, 1);
    EXPECT_EQ(venda.inicio, "2024-03-19");
    EXPECT_EQ(venda.preco, "12.50");
    // DataSincronia lies before DataModificacao, which is the fixed clock's moment; that is what
    // makes the rows pending.
    for (const LinhaPreco& l : linhas) {
        EXPECT_EQ(l.produto, 1001);
        EXPECT_EQ(l.vigenciaPadrao, "2000-01-01 00:00:00");
        EXPECT_EQ(l.regiao, "SP");
        EXPECT_EQ(l.sincronia, "2000-01-01 00:00:00");
        EXPECT_EQ(l.modificacao, "2024-03-13 10:00:00");
    }
}

TEST_F(AtualizaCustoCompraTest, WithoutMarginTheTaxTermIsLeftOutAndCommasBecomePoints)
{
    produto(1001, "7890001");
    // With no margin the cost is 90 * 1.05 + 2 = 96.50. A negative margin, as in the next call,
    // counts as none and does not lower the cost.
    AtualizaCustoCompra(1001, 19.9, "100", "10", "5", "0", "2", kAntigo);
    EXPECT_EQ(custo(1001, "PRCOMPRA"), "96.5000");
    AtualizaCustoCompra("1001", "19,90", "100", "10", "5", "-3", "2", kAntigo);
    EXPECT_EQ(custo(1001, "PRCOMPRA"), "96.5000");
    AtualizaCustoCompra("1001", "20", "80,5", "7,5", "0", "0", "0,25", kAntigo);
    EXPECT_EQ(custo(1001, "prcompra_base"), "80.5000");
    EXPECT_EQ(custo(1001, "prcompra_DESCONTO"), "7.5000");
    EXPECT_EQ(custo(1001, "PRCOMPRA"), "74.7125"); // 80.5 - 6.0375 + 0.25

    // Three calls give six rows: a new price is added to the history, not written over the last
    // one. Even indexes are purchase rows, odd ones sale rows.
    const QList<LinhaPreco> linhas = precos();
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas[0].preco, "96.50");
    EXPECT_EQ(linhas[1].preco, "19.90");
    EXPECT_EQ(linhas[3].preco, "19.90");
    EXPECT_EQ(linhas[4].preco, "74.71");
    EXPECT_EQ(linhas[5].preco, "20.00");
}

TEST_F(AtualizaCustoCompraTest, MoneyTextsReadOneWayForPriceAndComponents)
{
    produto(1001, "7890001");
    // In "1.000" the point groups thousands, so the freight is 1000 and not 1.
    AtualizaCustoCompra("1001", "1.234,56", "1.234,56", "0", "0", "0", "1.000", kAntigo);
    EXPECT_EQ(custo(1001, "prcompra_base"), "1234.5600");
    EXPECT_EQ(custo(1001, "prcompra_FRETE"), "1000.0000");
    AtualizaCustoCompra("1001", 12.5, 12.5, 0, 0, 0, 0, kAntigo); // numbers as they are
    EXPECT_EQ(custo(1001, "prcompra_base"), "12.5000");
    AtualizaCustoCompra("1001", "12.50", "12.5", "0", "0", "0", "0", kAntigo); // a point that groups nothing
    EXPECT_EQ(custo(1001, "prcompra_base"), "12.5000");
    const QList<LinhaPreco> linhas = precos();
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas[1].preco, "1234.56");
    EXPECT_EQ(linhas[3].preco, "12.50");
    EXPECT_EQ(linhas[5].preco, "12.50");
}

TEST_F(AtualizaCustoCompraTest, SaleStartDay)
{
    // A day asked for is used when it is today or later. An earlier one gives today for a product
    // registered today, and otherwise the coming Tuesday.
    struct Caso {
        QDate cadastro;
        QVariant pedido;
        QString inicio;
    };
    const QDate hoje = kQuarta.date();
    const Caso casos[] = {
        {QDate(2020, 5, 1), kAntigo, "2024-03-19"},             // automatic: the coming Tuesday
        {QDate(2020, 5, 1), hoje, "2024-03-13"},                // asked for today
        {QDate(2020, 5, 1), QDate(2024, 4, 2), "2024-04-02"},   // a later day asked for
        {QDate(2020, 5, 1), "20/03/2024", "2024-03-20"},        // typed in a text box
        {QDate(2020, 5, 1), hoje.addDays(-1), "2024-03-19"},    // yesterday asks for the automatic day
        {hoje, kAntigo, "2024-03-13"},                          // registered today
        {hoje, QDate(2024, 3, 15), "2024-03-15"},
    };
    int codigo = 1;
    // Each case has its own product and adds two rows, so case n finds its rows at 2n - 2 and 2n -
    // 1: case 3 reads indexes 4 and 5 of six.
    for (const Caso& c : casos) {
        produto(codigo, QString("BAR%1").arg(codigo), c.cadastro);
        AtualizaCustoCompra(codigo, 10, 1, 0, 0, 0, 0, c.pedido);
        const QList<LinhaPreco> linhas = precos();
        ASSERT_EQ(linhas.size(), 2 * codigo);
        EXPECT_EQ(linhas[2 * codigo - 2].inicio, "2024-03-13") << "purchase row starts today, case " << codigo;
        EXPECT_EQ(linhas[2 * codigo - 1].inicio, c.inicio) << "case " << codigo;
        ++codigo;
    }
}

// A key is looked up both as a product's code and as a barcode. "123" matches one product each
// way, and choosing either could change the wrong one, so the call is refused.
TEST_F(AtualizaCustoCompraTest, KeyOfTwoProductsIsRefusedAndChangesNothing)
{
    produto(123, "7890123");
    produto(555, "123"); // its barcode is the other product's code
    EXPECT_THROW(AtualizaCustoCompra("123", 10, 50, 0, 0, 0, 0, kAntigo), RefusedInput);
    EXPECT_EQ(custo(123, "prcompra_base"), "1.0000");
    EXPECT_EQ(custo(555, "prcompra_base"), "1.0000");
    EXPECT_TRUE(precos().isEmpty());

    // The barcode of one product alone is fine.
    AtualizaCustoCompra("7890123", 10, 50, 0, 0, 0, 0, kAntigo);
    EXPECT_EQ(custo(123, "prcompra_base"), "50.0000");
    EXPECT_EQ(custo(555, "prcompra_base"), "1.0000");
}

TEST_F(AtualizaCustoCompraTest, UnknownProductMissingDateOrBadNumberChangesNothing)
{
    // The server turns "ABC" into 0 when it compares it with a numeric column, so a careless
    // lookup would find this product.
    produto(0, "ZERO");
    produto(77, "7700", QVariant());
    produto(88, "8800");
    EXPECT_THROW(AtualizaCustoCompra("ABC", 10, 50, 0, 0, 0, 0, kAntigo), RefusedInput); // never matches code 0
    // Without its point and blanks the key " . " is empty, which would equal this product's empty
    // barcode.
    produto(66, "");
    EXPECT_THROW(AtualizaCustoCompra(" . ", 10, 50, 0, 0, 0, 0, kAntigo), RefusedInput); // nor a product without barcode
    // This product has no registration day, which the choice of the sale start depends on.
    EXPECT_THROW(AtualizaCustoCompra("7700", 10, 50, 0, 0, 0, 0, kAntigo), RefusedInput);
    EXPECT_THROW(AtualizaCustoCompra("8800", 10, "", 0, 0, 0, 0, kAntigo), RefusedInput);
    // What is no number, and what does not fit its column, is refused as a price and as a component.
    for (const char* bad : {"nan", "1,2,3", "1.23,4", "R$", "99999999999"}) {
        // "99999999999" is a proper number, refused only because it is too large for its column.
        EXPECT_THROW(AtualizaCustoCompra("8800", 10, bad, 0, 0, 0, 0, kAntigo), RefusedInput) << bad;
        EXPECT_THROW(AtualizaCustoCompra("8800", bad, 50, 0, 0, 0, 0, kAntigo), RefusedInput) << bad;
    }
    EXPECT_THROW(AtualizaCustoCompra("8800", "dez", 50, 0, 0, 0, 0, kAntigo), RefusedInput);
    // Components that fit but give a final cost PRCOMPRA cannot hold.
    try {
        // 99999999 plus 100% IPI is 199999998. Each component passes its own check, so the result
        // needs a check of its own, and the message names "custo final" instead of a component.
        AtualizaCustoCompra("8800", 10, 99999999, 0, 100, 0, 0, kAntigo);
        ADD_FAILURE();
    } catch (const RefusedInput& e) {
        EXPECT_EQ(e.text(), "custo final: valor acima do limite");
    }
    EXPECT_THROW(AtualizaCustoCompra("8800", 10, 50, 0, 0, 0, 0, "amanhã"), RefusedInput);
    // Each refusal above must have come before any write: the products keep their first base and
    // no price row exists.
    for (int codigo : {0, 66, 77, 88})
        EXPECT_EQ(custo(codigo, "prcompra_base"), "1.0000");
    EXPECT_TRUE(precos().isEmpty());
}

// Many pedidos at once: the rows of a call for each, in their order; a refused pedido writes nothing and
// the others are written.
TEST_F(AtualizaCustoCompraTest, BatchWritesWhatEachCallWould)
{
    produto(123, "7890123");
    produto(555, "123");           // its barcode is the other product's code
    produto(1001, "7890001 ");     // stored with a trailing space: still found by "7890001"
    produto(1002, "abc");          // letters: found in any case
    produto(1003, "7890003", kQuarta.date());
    produto(1004, "7890004");
    // The pedido for 1004 repeats the components already stored, base 1 and the rest 0, while the
    // cost is 7. Skipping products whose components are unchanged would leave that 7 in place; the
    // cost has to become 1.
    execProdutos("UPDATE produtos SET PRCOMPRA = 7 WHERE codigo = 1004"); // components as given below, cost not
    QStringList recusas;
    {
        // The batch works on the connection it is given, here inside the caller's transaction. The
        // commit must come before the checks, as precos() and custo() read over other connections.
        CentralDb db(testCnStringProdutos());
        Transaction t(db);
        recusas = AtualizaCustoCompraLote(db, {{"7890001", 12, 100, 10, 5, 40, 2, kAntigo},
                                               {"123", 10, 50, 0, 0, 0, 0, kAntigo},
                                               {"ABC", 11, "20,5", 0, 0, 0, 0, kAntigo},
                                               {"7890001", 13, 200, 0, 0, 0, 0, kAntigo},
                                               {"9999", 10, 50, 0, 0, 0, 0, kAntigo},
                                               {"7890003", "dez", 50, 0, 0, 0, 0, kAntigo},
                                               {"7890003", 15, 30, 0, 0, 0, 0, kAntigo},
                                               {"7890004", 9, "1,0000", 0, 0, 0, 0, kAntigo}});
        t.commit();
    }
    // One answer for each pedido, at the same index: empty when it was written, otherwise the
    // reason for its refusal.
    ASSERT_EQ(recusas.size(), 8);
    EXPECT_TRUE(recusas[0].isEmpty() && recusas[2].isEmpty() && recusas[3].isEmpty() && recusas[6].isEmpty()
                && recusas[7].isEmpty());
    EXPECT_TRUE(recusas[1].contains("identifica mais de um produto")) << recusas[1].toStdString();
    EXPECT_EQ(recusas[4], QString::fromUtf8("Produto não encontrado: 9999"));
    EXPECT_FALSE(recusas[5].isEmpty());

    QStringList linhas;
    for (const LinhaPreco& l : precos())
        linhas << QString("%1|%2|%3|%4").arg(l.produto).arg(l.tipo).arg(l.inicio, l.preco);
    // Product 1001 comes twice and gets rows for both pedidos, in the order given. 1003 was
    // registered today, so its sale price starts on the 13th instead of the 19th.
    EXPECT_EQ(linhas, (QStringList{"1001|0|2024-03-13|104.11", "1001|1|2024-03-19|12.00", "1002|0|2024-03-13|20.50",
                                   "1002|1|2024-03-19|11.00", "1001|0|2024-03-13|200.00", "1001|1|2024-03-19|13.00",
                                   "1003|0|2024-03-13|30.00", "1003|1|2024-03-13|15.00", "1004|0|2024-03-13|1.00",
                                   "1004|1|2024-03-19|9.00"}));
    EXPECT_EQ(custo(1004, "PRCOMPRA"), "1.0000");
    // The last pedido for a product decides what it keeps: cost 200, and the earlier IPI of 5
    // replaced by 0.
    EXPECT_EQ(custo(1001, "PRCOMPRA"), "200.0000");
    EXPECT_EQ(custo(1001, "prcompra_IPI"), "0.0000");
    for (int codigo : {123, 555})
        EXPECT_EQ(custo(codigo, "prcompra_base"), "1.0000");
}

// Past a statement's share of pedidos, each still finds its own product.
TEST_F(AtualizaCustoCompraTest, BatchOfHundredsOfPedidos)
{
    // seq_1_to_600 is a table of MariaDB's Sequence engine, which makes the 600 products in one
    // statement.
    execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, dataCadastro) SELECT seq, CONCAT('789', seq), 'P',"
                 " '2020-05-01' FROM seq_1_to_600");
    QList<PedidoCustoCompra> pedidos;
    // The base equals the product's code and nothing is added to it, so a pedido matched to the
    // wrong product shows as a cost that differs from the code.
    for (int i = 1; i <= 600; ++i)
        pedidos.append({QString("789%1").arg(i), 10, i, 0, 0, 0, 0, kAntigo});
    CentralDb db(testCnStringProdutos());
    // A list of 600 empty texts: no pedido was refused.
    EXPECT_EQ(AtualizaCustoCompraLote(db, pedidos), QStringList(600));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM produtos WHERE PRCOMPRA = codigo AND prcompra_base = codigo").toInt(), 600);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Precos p JOIN produtos d ON d.codigo = p.CodigoProduto"
                        " WHERE p.tipopreco = 0 AND p.Preco = d.codigo").toInt(),
              600);
}

// Every product's cost follows its components again; the ones that already did are left alone.
TEST_F(AtualizaCustoCompraTest, RecalculationOfEveryProduct)
{
    for (int codigo : {0, 1, 2})
        produto(codigo, QString("BAR%1").arg(codigo));
    execProdutos("UPDATE produtos SET prcompra_base = 50, prcompra_IPI = 10, DataModificacao = '2020-01-01'");
    // 50 plus 10% IPI is 55, so product 1 already has its cost. Its old DataModificacao must
    // survive the recalculation, which shows that the row was not written again.
    execProdutos("UPDATE produtos SET PRCOMPRA = 55, DataModificacao = '2020-01-01' WHERE codigo = 1");
    CentralDb db(testCnStringProdutos());
    RecalculaCustoCompra(db);
    EXPECT_EQ(custo(2, "PRCOMPRA"), "55.0000");
    EXPECT_EQ(custo(0, "PRCOMPRA"), "1.0000"); // codes above 0 only
    EXPECT_EQ(custo(1, "CAST(DataModificacao AS DATE)"), "2020-01-01");
}

// The products named follow their components; one whose cost PRCOMPRA cannot hold is named and kept.
TEST_F(AtualizaCustoCompraTest, RecalculationOfNamedProducts)
{
    for (int codigo : {1, 2, 3, 4})
        produto(codigo, QString("BAR%1").arg(codigo));
    execProdutos("UPDATE produtos SET prcompra_base = 100, prcompra_IPI = 10, prcompra_MVA = 40, prcompra_FRETE = 2");
    execProdutos("UPDATE produtos SET prcompra_MVA = 0 WHERE codigo = 2");
    // 99999999 with 9000% IPI comes to about 9.1 billion, more than PRCOMPRA holds.
    execProdutos("UPDATE produtos SET prcompra_base = 99999999, prcompra_IPI = 9000 WHERE codigo = 3");
    CentralDb db(testCnStringProdutos());
    // Only product 3 is returned. Code 99 does not exist and is passed over without being
    // reported.
    EXPECT_EQ(RecalculaCustoDosProdutos(db, {1, 2, 3, 99}), QList<qint64>({3}));
    // 100 plus 10% is 110; with the margin 154, of which 18% is 27.72, less 18 on the base leaves
    // 9.72. 110 + 9.72 + 2 = 121.72. Product 2 has no margin and stops at 112.
    EXPECT_EQ(custo(1, "PRCOMPRA"), "121.7200");
    EXPECT_EQ(custo(2, "PRCOMPRA"), "112.0000");
    EXPECT_EQ(custo(3, "PRCOMPRA"), "1.0000");
    EXPECT_EQ(custo(4, "PRCOMPRA"), "1.0000") << "a product not named stays";
}

TEST_F(AtualizaCustoCompraTest, FailureAfterThePurchaseRowUndoesEveryWrite)
{
    produto(1001, "7890001");
    // Only the sale row, tipopreco 1, fails. The purchase row is already in by then, so an empty
    // Precos afterwards shows that it was rolled back along with the product's new values.
    execProdutos("CREATE TRIGGER faunoradb2.precos_falha BEFORE INSERT ON faunoradb2.Precos FOR EACH ROW"
                 " BEGIN IF NEW.tipopreco = 1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha'; END IF; END");
    // A failure of the server comes out as DbError, apart from the RefusedInput raised for bad
    // values.
    EXPECT_THROW(AtualizaCustoCompra("1001", 12, 100, 10, 5, 40, 2, kAntigo), DbError);
    EXPECT_EQ(custo(1001, "prcompra_base"), "1.0000");
    EXPECT_EQ(custo(1001, "PRCOMPRA"), "1.0000");
    EXPECT_TRUE(precos().isEmpty());
}

} // namespace
