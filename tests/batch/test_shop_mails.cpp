// The shop's notification mails turned into order data: the order number of a subject, the amounts
// and store of a payment mail, and the three passes over a real eCommerceOpa.
#include "batch/EmailsEcommerce.h"
#include "support/CoreDbTest.h"

#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

// A run of digits is taken whole or not at all. In "Pedido 512x" the shorter 51 would have two
// characters after it, "2x", yet the result is empty; "Pedido 512 x" gives 512 because a space and
// an x follow the full run. No match gives the empty text.
TEST(ShopMailOrderNumber, IsTheFirstRunOfDigitsThatTwoCharactersFollow)
{
    const struct { const char* assunto; const char* numero; } cases[] = {
        {"Pedido 512 - Pagamento Confirmado", "512"},
        {"Seu pedido 1024 está em transporte", "1024"},
        {"Pedido 512 e 513 - cancelado", "512"},      // two runs: the first
        {"Pedido 512", ""},                           // the number at the end
        {"Pedido 512x", ""},                          // and one more character
        {"Pedido 512 x", "512"},
        {"Pagamento Confirmado", ""},
        {"", ""},
        {"7", ""},
        {"Pedido nº 77 foi entregue", "77"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numeroPedidoDoAssunto(QString::fromUtf8(c.assunto)), QString::fromUtf8(c.numero)) << c.assunto;
}

TEST(ShopMailAmounts, AreReadWholeAfterTheirLabel)
{
    // The coupon amount is wrapped in underscores, as in a filled-in form, and the last line ends
    // in a full stop right after the cents: both must be dropped without losing a digit.
    const QString corpo = QStringLiteral("Resumo\r\nTOTAL GERAL: R$ 1.234,56\r\nFrete / Serviço: R$ 15,00\r\n|"
                                         "Cupom de Desconto: R$ ___5,5_\r\nTotal: R$ 189,90.\r\n");
    // With a comma present, the point groups thousands and the comma becomes the decimal point, so
    // "1.234,56" reads as 1234.56. The label may stop short of the "$", as "Total: R" does.
    const struct { const char* rotulo; const char* valor; } cases[] = {
        {"Total Geral: R$ ", "1234.56"},         // letter case ignored, thousands point dropped
        {"Frete / Serviço: R$ ", "15.00"},
        {"Cupom de Desconto: R$ ", "5.5"},
        {"Total: R", "189.90"},                  // "$ " skipped, the sentence's point is no decimal
        {"Desconto à vista: R$ ", ""},           // no such label
    };
    for (const auto& c : cases)
        EXPECT_EQ(valorAposRotulo(corpo, QString::fromUtf8(c.rotulo)), QString::fromUtf8(c.valor)) << c.rotulo;
    EXPECT_EQ(valorAposRotulo(QString(), QStringLiteral("Total: R")), QString());
    EXPECT_EQ(valorAposRotulo(QStringLiteral("Total: R$ 12.50"), QStringLiteral("Total: R")), "12.50")
        << "a lone point that groups no thousands is a decimal point";
    // Two commas leave no single decimal place to choose, so the whole text is refused rather than
    // cut to 1.2.
    EXPECT_EQ(valorAposRotulo(QStringLiteral("Total: R$ 1,2,3"), QStringLiteral("Total: R")), QString()) << "no amount";
    // This text serves both as the label and as the start of the body, so whatever is appended
    // stands directly after the label.
    const QString cupom = QStringLiteral("Cupom de Desconto: R$ ");
    EXPECT_EQ(valorAposRotulo(cupom + "-10,00\r\n", cupom), "-10.00") << "a discount keeps its sign";
    EXPECT_EQ(valorAposRotulo(cupom + "-\r\n", cupom), QString()) << "a sign alone is no amount";
    // Thirty nines give the empty text, not a shortened number, which would be a wrong amount.
    EXPECT_EQ(valorAposRotulo(QStringLiteral("Total: R$ ") + QString(30, u'9'), QStringLiteral("Total: R")), QString())
        << "longer than the column";
}

TEST(ShopMailAmounts, ALabelCountsOnlyWhereItStartsAWord)
{
    // Letter case is ignored, so "Total: R" is also found inside "Subtotal: R". Without the word
    // check the first row would give 85.00. A rejected hit does not end the search: it goes on to
    // the next one, which gives 84.90.
    const struct { const char* corpo; const char* valor; } cases[] = {
        {"Subtotal: R$ 85,00\r\nTotal: R$ 84,90\r\n", "84.90"}, // not the end of "Subtotal"
        {"SUBTOTAL: R$ 85,00 total: r$ 84,90", "84.90"},        // letter case ignored on both
        {"Subtotal: R$ 85,00\r\n", ""},                         // the label only inside a word
        {"Total: R$ 84,90", "84.90"},                           // the body's start starts a word
        {"(Total: R$ 84,90)", "84.90"},
        {"Valor|Total: R$ 84,90", "84.90"},
        {"ValorTotal: R$ 1,00 e Total: R$ 2,00", "2.00"},
        {"9Total: R$ 1,00", ""},                                // a digit before it
        {"ÉTotal: R$ 1,00", ""},                                // an accented letter before it
        {"Subtotal: R$ 85,00\nTotal: R$ -5,00", "-5.00"},       // the sign still kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(valorAposRotulo(QString::fromUtf8(c.corpo), QStringLiteral("Total: R")), QString::fromUtf8(c.valor))
            << c.corpo;
}

TEST(ShopMailStore, TheLastNumberOfTheTableThatTheBodyHoldsNamesTheStore)
{
    // Twelve entries, where the position decides the store: index 2 is entry 3 (3200-0003), index
    // 6 is entry 7 (3200-0007), and the app's number closes the list as entry 12.
    QStringList telefones;
    for (int n = 1; n <= 11; ++n)
        telefones << QStringLiteral("3200-%1").arg(n, 4, 10, QLatin1Char('0'));
    telefones << QStringLiteral("99876-5432");
    const QString entrada3 = telefones[2], entrada7 = telefones[6];
    // Entry 7 comes first in the body and entry 3 last, yet entry 7 wins: the order of the table
    // counts, not the order in the text.
    EXPECT_EQ(lojaDoCorpo("Retirar: " + entrada7 + " ou " + entrada3, telefones), "LJ-VELMORA");
    EXPECT_EQ(lojaDoCorpo("Loja " + entrada3 + " / app 99876-5432", telefones), "ECOMMERCE");
    EXPECT_EQ(lojaDoCorpo("Loja 3200-0009", telefones), QStringLiteral("LJ - FN CERRáDO"));
    EXPECT_EQ(lojaDoCorpo("Loja 3200-0010", telefones), QStringLiteral("LJ-FN POMâRINA"));
    EXPECT_EQ(lojaDoCorpo("sem telefone", telefones), QString());
    // Every text contains the empty string, so an entry left blank has to be skipped or it would
    // match any mail.
    telefones[0].clear(); // a number not configured matches nothing
    EXPECT_EQ(lojaDoCorpo("qualquer texto", telefones), QString());
}

namespace {

class ShopMailPasses : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip raised in the base class's SetUp returns only from that function, so this one
        // must stop by itself before it touches the database.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.eCommerceOpa"});
        // Only three of the twelve table entries are configured, enough for the mails below to
        // hold two competing numbers.
        qputenv("FAUNORA_ECOMMERCE_TELEFONE_3", "3200-0003");
        qputenv("FAUNORA_ECOMMERCE_TELEFONE_7", "3200-0007");
        qputenv("FAUNORA_ECOMMERCE_TELEFONE_12", "99876-5432");
    }
    void TearDown() override
    {
        // Environment variables belong to the whole process and would otherwise reach the tests
        // that run after this one.
        for (const char* n : {"FAUNORA_ECOMMERCE_TELEFONE_3", "FAUNORA_ECOMMERCE_TELEFONE_7", "FAUNORA_ECOMMERCE_TELEFONE_12"})
            qunsetenv(n);
    }
    static void mail(int id, const QString& assunto, const QVariant& corpo = QString())
    {
        execClientes("INSERT INTO eCommerceOpa (idOpa, assunto, CORPOEMAIL) VALUES (?, ?, ?)", {id, assunto, corpo});
    }
    // tratado|principal|entregue|numeroPedido of the row.
    static QString estado(int id)
    {
        // IFNULL keeps a number never written ("NULL") apart from one written as empty text. If
        // the row is missing, value(0) gives an empty string, so the comparison fails instead of
        // reading past the list.
        return rowsProdutos("SELECT tratado, principal, entregue, IFNULL(numeroPedido, 'NULL')"
                            " FROM faunoradb4.eCommerceOpa WHERE idOpa = ?", {id}).value(0);
    }
};

} // namespace

TEST_F(ShopMailPasses, PaymentTransportAndCancellationSpreadOverTheirOrders)
{
    // The amounts agree: 1234.56 + 15.00 - 10.00 = 1239.56. "Subtotal" stands before "Total" as a
    // decoy for the label search, and of the two phone numbers entry 7 outranks entry 3.
    mail(1, "Pedido 512 - Pagamento Confirmado",
         "Loja 3200-0003\r\nRetirada 3200-0007\r\nSubtotal: R$ 1.300,00\r\nTotal Geral: R$ 1.234,56\r\n"
         "Frete / Serviço: R$ 15,00\r\n|"
         "Cupom de Desconto: R$ 10,00|\r\nTotal: R$ 1.239,56\r\n");
    // This body has neither a gross total nor freight, so those two columns stay empty while the
    // others are filled.
    mail(2, "Pedido 513 - Pagamento confirmado", "App 99876-5432 loja 3200-0003 Cupom de Desconto: R$ -10,00|"
                                                 " Total: R$ 50,00");
    mail(3, "Pedido 514 - Pagamento Confirmado", QVariant()); // a body the reader left empty
    mail(4, "Pagamento Confirmado do Pedido");                // no number: treated all the same
    mail(5, "Seu pedido 512 está em transporte");
    mail(6, "Pedido 513 - CANCELADO pelo cliente");
    mail(7, "Pedido - cancelado");                            // no number: touches no other row
    mail(8, "Pedido 515 foi entregue");
    mail(9, "Pedido 516 - Boleto gerado");                    // fits no pass

    // Four payments (1 to 4), two transport mails (5 and 8) and two cancellations (6 and 7) make
    // 8; mail 9 is not counted.
    EXPECT_EQ(ProcessaEmailsEcommerce(), 8);

    EXPECT_EQ(rowsProdutos("SELECT numeroPedido, TotalBruto, TotalLiquido, Frete, CupomDesconto, NomeLoja"
                           " FROM faunoradb4.eCommerceOpa WHERE principal = 1 ORDER BY idOpa"),
              QStringList({"512|1234.56|1239.56|15.00|10.00|LJ-VELMORA", "513||50.00||-10.00|ECOMMERCE", "514|||||",
                           "|||||"}));
    EXPECT_EQ(estado(1), "1|1|1|512") << "the transport mail reached the payment row";
    EXPECT_EQ(estado(5), "1|0|1|NULL") << "a transport row keeps its own number";
    EXPECT_EQ(estado(2), "1|1|-1|513");
    EXPECT_EQ(estado(6), "1|0|-1|513") << "a cancellation row takes the number";
    EXPECT_EQ(estado(7), "1|0|-1|");
    // Mails 4 and 7 both end up with an empty numeroPedido, so an update that matched equal
    // numbers without first refusing the empty one would have set this row's entregue to -1.
    EXPECT_EQ(estado(4), "1|1|0|") << "the cancellation without a number left the numberless payment alone";
    // No payment mail exists for order 515; the transport mail is still marked treated and
    // delivered on its own row.
    EXPECT_EQ(estado(8), "1|0|1|NULL");
    EXPECT_EQ(estado(9), "0|0|0|NULL");

    EXPECT_EQ(ProcessaEmailsEcommerce(), 0) << "treated rows are never taken again";
}

TEST_F(ShopMailPasses, AMailThatFitsTwoPassesIsHandledByTheFirst)
{
    // The subject holds the words of both the payment and the cancellation pass. An entregue of 0
    // instead of -1, with a count of 1, shows that the later pass no longer saw the row.
    mail(1, "Pedido 700 - Pagamento Confirmado - cancelado", "Total: R$ 9,90");
    EXPECT_EQ(ProcessaEmailsEcommerce(), 1);
    EXPECT_EQ(estado(1), "1|1|0|700");
}
