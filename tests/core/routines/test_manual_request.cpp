/*
 * Checks that a manual order for a store replaces what that store still has pending for the
 * product. GravaPedidoManual resolves the store by number or name and the product by code or
 * barcode, removes the pending lines and writes one new line unless the quantity is zero or less.
 * Each test seeds pedidos through linhaExistente, makes the call and reads the table back through
 * linhas. Refusals come in two forms: a bad quantity shows a message and returns false, while an
 * unknown store or product throws RefusedInput. In both cases, and when the insert fails, the old
 * lines must survive.
 */
#include "core/routines/ManualRequestLine.h"

#include "core/ProcessContext.h"
#include "core/screens/RefusedInput.h"
#include "platform/CentralDb.h"
#include "platform/DbError.h"
#include "support/CoreDbTest.h"
#include "support/ScriptedUi.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// One row of pedidos with every column as text, so a null column and an empty one both read as "".
struct Linha {
    QString quantidade, produto, peso, codigo, codigobarra, departamento, grupo, modelo, status, usuario, loja,
        codigoloja, urgente;
};

class GravaPedidoManualTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.pedidos", "faunoradb2.produtos", "faunoradb2.nomeLoja"});
        // Truncating a table leaves its triggers in place. One left by an interrupted run would
        // make every insert into pedidos fail, including the seeding ones.
        execProdutos("DROP TRIGGER IF EXISTS faunoradb2.pedidos_falha");
        // Orders carry nomeLive ("PET CENTRO") in loja and numLoja (5) in codigoloja; nomeLoja is
        // not what they are matched by.
        execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja) VALUES"
                     " (1, 5, 'LOJA CENTRO', 'PET CENTRO', 'C'), (2, 8, 'LOJA SUL', 'PET SUL', 'S')");
        // The barcode is cod_alt. The second product's "0099" differs from its code 99, which
        // shows whether the leading zeros are kept.
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, config1, config2, config3, peso) VALUES"
                     " (4321, '7891112223334', 'RACAO CAO 15KG', 'ALIMENTOS', 'RACAO SECA', 'ROYAL', 1.5),"
                     " (99, '0099', 'AREIA', 'HIGIENE', 'AREIA', 'PIPICAT', 4)");
    }
    void TearDown() override
    {
        execProdutos("DROP TRIGGER IF EXISTS faunoradb2.pedidos_falha");
        CoreDbTest::TearDown();
    }
    // Seeds a line directly, without going through the routine under test. The product name is a
    // dummy, because linhas finds lines by store and code.
    static void linhaExistente(const QString& codigo, const QString& status, const QString& loja, int quantidade,
                               const QString& usuario)
    {
        execProdutos("INSERT INTO pedidos (quantidade, produto, codigo, status, usuario, loja, codigoloja)"
                     " VALUES (?, 'X', ?, ?, ?, ?, '0')",
                     {quantidade, codigo, status, usuario, loja});
    }
    static QList<Linha> linhas(const QString& loja, const QString& codigo)
    {
        CentralDb db(testCnStringProdutos());
        // The cast makes the quantity read as "12" whatever decimals the column holds. Ordering by
        // idpedidos puts a newly written line after the older ones.
        QSqlQuery q = db.query("SELECT CAST(quantidade AS SIGNED), produto, peso, codigo, codigobarra, departamento,"
                               " grupo, modelo, status, usuario, loja, codigoloja, urgente FROM pedidos"
                               " WHERE loja = ? AND codigo = ? ORDER BY idpedidos",
                               {loja, codigo});
        QList<Linha> out;
        while (q.next()) {
            Linha l;
            // Must stay in the order of the SELECT list, since the thirteen values are assigned by
            // position.
            QString* campos[] = {&l.quantidade, &l.produto, &l.peso, &l.codigo, &l.codigobarra, &l.departamento,
                                 &l.grupo, &l.modelo, &l.status, &l.usuario, &l.loja, &l.codigoloja, &l.urgente};
            for (int i = 0; i < 13; ++i)
                *campos[i] = q.value(i).toString();
            out << l;
        }
        return out;
    }
};

// Pending lines go whoever wrote them, a person or the automatic order. The new quantity replaces
// theirs: 12 stays 12 and is not added to the 3 and 6 that were there.
TEST_F(GravaPedidoManualTest, ReplacesEveryPendingLineOfTheStoreByOneManualLine)
{
    linhaExistente("4321", "1-PENDENTE", "PET CENTRO", 3, "012 - ANA");
    linhaExistente("4321", "1-PENDENTE", "PET CENTRO", 6, "PEDIDO_AUTOMATICO");
    linhaExistente("4321", "3-ENTREGUE", "PET CENTRO", 2, "012 - ANA");
    linhaExistente("4321", "1-PENDENTE", "PET SUL", 4, "PEDIDO_AUTOMATICO");

    EXPECT_TRUE(GravaPedidoManual(12, "7891112223334", "5"));

    const QList<Linha> centro = linhas("PET CENTRO", "4321");
    // An ASSERT, because the lines below index both elements.
    ASSERT_EQ(centro.size(), 2);
    EXPECT_EQ(centro[0].status, "3-ENTREGUE"); // delivered lines are left alone
    const Linha& nova = centro[1];
    EXPECT_EQ(nova.quantidade, "12");
    EXPECT_EQ(nova.produto, "RACAO CAO 15KG");
    EXPECT_EQ(nova.peso, "1.5");
    EXPECT_EQ(nova.codigo, "4321");
    // The order was made by barcode, yet the line holds both identifiers, filled from the product
    // record.
    EXPECT_EQ(nova.codigobarra, "7891112223334");
    EXPECT_EQ(nova.departamento, "ALIMENTOS");
    EXPECT_EQ(nova.grupo, "RACAO SECA");
    EXPECT_EQ(nova.modelo, "ROYAL");
    EXPECT_EQ(nova.status, "1-PENDENTE");
    EXPECT_EQ(nova.usuario, "MANUAL_VIA_CENTRAL");
    EXPECT_EQ(nova.loja, "PET CENTRO");
    EXPECT_EQ(nova.codigoloja, "5");
    EXPECT_EQ(nova.urgente, "");
    EXPECT_EQ(linhas("PET SUL", "4321").size(), 1); // other stores untouched
}

TEST_F(GravaPedidoManualTest, StoreByNumberOrNameAndProductByCodeOrBarcode)
{
    EXPECT_TRUE(GravaPedidoManual("7", 4321, "PET SUL"));
    // Blanks around the quantity are accepted. This second call names the same store by number, so
    // it replaces the 7 just written instead of adding a line.
    EXPECT_TRUE(GravaPedidoManual(" 9 ", "4321", "8"));
    const QList<Linha> sul = linhas("PET SUL", "4321");
    ASSERT_EQ(sul.size(), 1);
    EXPECT_EQ(sul[0].quantidade, "9");
    EXPECT_EQ(sul[0].codigoloja, "8");

    // "0099" finds code 99 through its barcode, and the line keeps the zeros in codigobarra.
    EXPECT_TRUE(GravaPedidoManual(1, "0099", "PET CENTRO"));
    const QList<Linha> areia = linhas("PET CENTRO", "99");
    ASSERT_EQ(areia.size(), 1);
    EXPECT_EQ(areia[0].codigobarra, "0099");
    EXPECT_EQ(areia[0].peso, "4");
}

// Zero is how a pending order is cancelled: the delete happens and no line follows. Delivered
// lines stay here too.
TEST_F(GravaPedidoManualTest, ZeroOrLessOnlyRemovesThePendingLines)
{
    for (const QVariant& zero : {QVariant(0), QVariant("-2")}) {
        linhaExistente("4321", "1-PENDENTE", "PET CENTRO", 3, "012 - ANA");
        linhaExistente("4321", "3-ENTREGUE", "PET CENTRO", 2, "012 - ANA");
        EXPECT_TRUE(GravaPedidoManual(zero, "4321", "5"));
        const QList<Linha> centro = linhas("PET CENTRO", "4321");
        ASSERT_EQ(centro.size(), 1);
        EXPECT_EQ(centro[0].status, "3-ENTREGUE");
        // Leaves the table empty for the next quantity, which seeds its own two lines and expects
        // exactly one to remain.
        truncateTables({"faunoradb2.pedidos"});
    }
}

// The quantity has to be checked before the delete. An empty or unreadable text taken as 0 would
// count as a cancellation and wipe the pending line.
TEST_F(GravaPedidoManualTest, BadQuantityIsRefusedBeforeAnythingIsDeleted)
{
    linhaExistente("4321", "1-PENDENTE", "PET CENTRO", 3, "012 - ANA");
    // Only whole numbers pass, so 2.5 is refused as a number as well as in text. The eleven digits
    // of the last one exceed a 32-bit integer.
    for (const QVariant& qtd : {QVariant("1,5"), QVariant("1.5"), QVariant(""), QVariant("dez"), QVariant(2.5),
                                QVariant("99999999999")}) {
        // A new one for each quantity, so the count below is the messages of that call alone.
        ScriptedUi ui;
        EXPECT_FALSE(GravaPedidoManual(qtd, "4321", "5")) << qtd.toString().toStdString();
        EXPECT_EQ(ui.msgBoxes().size(), 1);
    }
    const QList<Linha> centro = linhas("PET CENTRO", "4321");
    ASSERT_EQ(centro.size(), 1);
    EXPECT_EQ(centro[0].quantidade, "3");
    EXPECT_EQ(centro[0].usuario, "012 - ANA");
}

TEST_F(GravaPedidoManualTest, UnknownStoreOrProductChangesNothing)
{
    // A store numbered 0 exists on purpose: a name that matches nothing, if converted to a number,
    // would give 0 and find it.
    execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive) VALUES (3, 0, 'SEM LOJA', 'NENHUMA')");
    linhaExistente("4321", "1-PENDENTE", "PET CENTRO", 3, "012 - ANA");
    EXPECT_THROW(GravaPedidoManual(5, "4321", "PET NORTE"), RefusedInput); // never taken for store 0
    EXPECT_THROW(GravaPedidoManual(5, "1234", "5"), RefusedInput);
    EXPECT_THROW(GravaPedidoManual(5, "RACAO", "5"), RefusedInput);
    // With an empty barcode on record, an empty product text would match this row if it were
    // searched for.
    execProdutos("INSERT INTO produtos (codigo, cod_alt, descr) VALUES (66, '', 'SEM CODIGO DE BARRAS')");
    EXPECT_THROW(GravaPedidoManual(5, "", "5"), RefusedInput);
    // A blank store is refused as well, not read as a number.
    EXPECT_THROW(GravaPedidoManual(5, "4321", " "), RefusedInput);
    EXPECT_EQ(linhas("PET CENTRO", "4321").size(), 1);
}

TEST_F(GravaPedidoManualTest, FailingInsertKeepsTheOldPendingLine)
{
    // Seeded before the trigger exists, since the trigger refuses this insert as well.
    linhaExistente("4321", "1-PENDENTE", "PET CENTRO", 3, "012 - ANA");
    execProdutos("CREATE TRIGGER faunoradb2.pedidos_falha BEFORE INSERT ON faunoradb2.pedidos FOR EACH ROW"
                 " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha'");
    // The error reaches the caller as DbError, and the removal of the old line must not stand
    // without the new one: quantity 3 is still there afterwards.
    EXPECT_THROW(GravaPedidoManual(8, "4321", "5"), DbError);
    const QList<Linha> centro = linhas("PET CENTRO", "4321");
    ASSERT_EQ(centro.size(), 1);
    EXPECT_EQ(centro[0].quantidade, "3");
}

} // namespace
