// The invoice comparison of a supplier entry: the counted quantities against the latest recording of
// the invoice, as numbers, codes matched in their 13-digit form, uncounted items listed, and any
// difference hiding the file button.
#include "CollectorTest.h"
#include "receiving/ConfereNotaFiscal.h"
#include "support/ScriptedUi.h"

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kChave = QStringLiteral("35260312345678000190550010000070011401130013");

// Only quantity and code are filled in and the colours start invalid, so whatever kQtdNF holds
// afterwards was put there by ConfereNotaFiscal.
class InvoiceComparison : public CollectorTest {
protected:
    // A grid of counted lines (quantity, code), as the loading leaves it.
    static GradeContagem contadas(const QList<QPair<QString, QString>>& linhas)
    {
        GradeContagem g;
        for (const auto& [quantidade, codigo] : linhas) {
            LinhaContagem l;
            l.texto[kQtdade] = quantidade;
            l.texto[kCodigo] = codigo;
            g.linhas << l;
        }
        return g;
    }
};

TEST_F(InvoiceComparison, CodesMatchInTheir13DigitFormAndQuantitiesAsNumbers)
{
    // Twelve digits are padded with a zero to 13. Surplus leading zeros go first, so 15 digits
    // shrink to 12 and are padded back to 13. A 14-digit code and one with letters pass unchanged.
    EXPECT_EQ(codigo13("789100010010"), "0789100010010");
    EXPECT_EQ(codigo13("000789100010010"), "0789100010010");
    EXPECT_EQ(codigo13("17891000100103"), "17891000100103");
    EXPECT_EQ(codigo13("ABC123"), "ABC123");

    itemGravado(kChave, "0789100010010", 24, "RACAO A");
    itemGravado(kChave, "7891000100202", 2.5, "RACAO B");
    GradeContagem g = contadas({{"24", "789100010010"}, {"2,5", "7891000100202"}});
    // The last 20 digits of the key are enough to find the recording. The recorded 2.5 equals the
    // counted "2,5", and agreement leaves the cell unpainted.
    ConfereNotaFiscal(g, kChave.right(20));
    EXPECT_EQ(g.linhas[0].texto[kQtdNF], "24");
    EXPECT_EQ(g.linhas[1].texto[kQtdNF], "2,5");
    EXPECT_FALSE(g.linhas[0].fundo[kQtdNF].isValid());
    EXPECT_FALSE(g.linhas[1].fundo[kQtdNF].isValid());
    EXPECT_FALSE(g.gerarOculto);
    EXPECT_FALSE(g.listaVisivel);
}

TEST_F(InvoiceComparison, DifferencesAndUncountedItemsHideTheFileButton)
{
    itemGravado(kChave, "7891000100103", 24, "RACAO A");
    itemGravado(kChave, "7891000100202", 6, "RACAO B");
    itemGravado(kChave, "7891000100301", 1, "PETISCO");
    itemGravado(kChave, "", 3, "SEM CADASTRO");
    // 23 against 24 is a difference, but RACAO A was counted, so it is painted and not listed. The
    // three items nobody counted are listed by description, which also covers the one without a
    // code.
    GradeContagem g = contadas({{"23", "7891000100103"}, {"1", "5550000000001"}});
    ConfereNotaFiscal(g, kChave);
    EXPECT_EQ(g.linhas[0].texto[kQtdNF], "24");
    EXPECT_EQ(g.linhas[0].fundo[kQtdNF], kCorDifereNota);
    EXPECT_EQ(g.linhas[1].texto[kQtdNF], ""); // not on the invoice
    EXPECT_EQ(g.linhas[1].fundo[kQtdNF], kCorDifereNota);
    EXPECT_TRUE(g.gerarOculto);
    EXPECT_TRUE(g.listaVisivel);
    // A copy is sorted because the order of the list is not being checked, while the message below
    // is compared with g.naoBipados in its own order.
    QStringList naoBipados = g.naoBipados;
    naoBipados.sort();
    EXPECT_EQ(naoBipados, (QStringList{"PETISCO", "RACAO B", "SEM CADASTRO"}));

    ScriptedUi ui;
    avisaNaoBipados(g);
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(), "Produtos Não Encontrado na Conferencia: \r\n" + g.naoBipados.join(QString()));
}

TEST_F(InvoiceComparison, OnlyTheLatestRecordingOfTheInvoiceCounts)
{
    // Rows sharing the latest time are added up, 12 + 12 = 24. The older recording drops out
    // whole: its 10 is not added and its RACAO B is not reported as uncounted. The 99 is newer
    // still, but under another key.
    itemGravado(kChave, "7891000100103", 10, "RACAO A", kAgoraDaContagem.addDays(-2));
    itemGravado(kChave, "7891000100202", 5, "RACAO B", kAgoraDaContagem.addDays(-2));
    itemGravado(kChave, "7891000100103", 12, "RACAO A", kAgoraDaContagem.addDays(-1));
    itemGravado(kChave, "7891000100103", 12, "RACAO A", kAgoraDaContagem.addDays(-1));
    itemGravado("OUTRA-CHAVE", "7891000100103", 99, "RACAO A", kAgoraDaContagem);
    GradeContagem g = contadas({{"24", "7891000100103"}});
    ConfereNotaFiscal(g, kChave);
    EXPECT_EQ(g.linhas[0].texto[kQtdNF], "24");
    EXPECT_FALSE(g.gerarOculto);
    EXPECT_TRUE(g.naoBipados.isEmpty());

    GradeContagem semNota = contadas({{"1", "7891000100103"}});
    // Finding no recording counts as a difference on every counted line, so a key that matches
    // nothing hides the file button too.
    ConfereNotaFiscal(semNota, "NENHUMA-NOTA-GRAVADA");
    EXPECT_EQ(semNota.linhas[0].fundo[kQtdNF], kCorDifereNota);
    EXPECT_TRUE(semNota.gerarOculto);
}

} // namespace
