// The performance reports' rules that need no database: the periods of a processing, the store entry's
// layout, and the colours and highlights of a processed grid.
#include "reports/DesempenhoQuadrante.h"
#include "reports/EntradaLoja.h"
#include "reports/GradeQuadrante.h"
#include "reports/QuadrantePeriodos.h"

#include <gtest/gtest.h>

using namespace faunora;

namespace {

// A text that does not fit the pattern gives an invalid date instead of an error.
QDate dia(const char* ddmmyyyy) { return QDate::fromString(QString::fromLatin1(ddmmyyyy), "dd/MM/yyyy"); }

// Periods are compared as text, so a failure prints readable dates.
QStringList periodos(const SpanQuadrante& span)
{
    QStringList textos;
    for (const PeriodoQuadrante& p : span.periodos)
        textos << textoDoPeriodo(p);
    return textos;
}

// The reference row holds a ticket of 100,00 and 2,0 items per customer in every period.
void preencheReferencia(GradeQuadrante& grade)
{
    // Periods count from 1, and the row must be filled before colouring, since the other rows are
    // measured against it. The arguments after the period are customers, items and takings: 1000 /
    // 10 is the ticket and 20 / 10 the items per customer.
    for (int k = 1; k <= 4; ++k)
        grade.escreveMedias(GradeQuadrante::kLinhaReferencia, k, 10, 20, 1000);
}

const QColor kAzul(0, 0, 255), kVermelho(255, 0, 0);
// Green replaces the red background where the row falls short and its newcomer column says "SIM".
// It does not replace the red text.
const QColor kFundoAzul(200, 200, 255), kFundoVermelho(255, 200, 200), kFundoVerde(192, 255, 192);

} // namespace

TEST(QuadrantePeriods, WeeksAndMonthsEndingOnTheFinalDate)
{
    // Weekly spans are four runs of seven days, so 11/12 goes back 27 days to 14/11. Monthly spans
    // first move the end to its month's last day, then start a day after the date four months
    // earlier: 15/11 becomes 30/11, four months back is 30/07, and the start is 31/07. From 31/12
    // the same steps give 31/08 and then 01/09.
    const struct { const char* final_; bool mensal; const char* inicial; const char* ultimo; QStringList periodos; } cases[] = {
        {"11/12/2026", false, "14/11/2026", "11/12/2026",
         {"14/11/2026 - 20/11/2026", "21/11/2026 - 27/11/2026", "28/11/2026 - 04/12/2026", "05/12/2026 - 11/12/2026"}},
        {"11/12/2026", true, "01/09/2026", "31/12/2026",
         {"01/09/2026 - 30/09/2026", "01/10/2026 - 31/10/2026", "01/11/2026 - 30/11/2026", "01/12/2026 - 31/12/2026"}},
        // Month steps keep the day and lower it to the month's last day where the month is shorter.
        {"15/11/2026", true, "31/07/2026", "30/11/2026",
         {"31/07/2026 - 30/08/2026", "31/08/2026 - 30/09/2026", "30/09/2026 - 30/10/2026", "31/10/2026 - 30/11/2026"}},
        {"10/02/2026", true, "29/10/2025", "28/02/2026",
         {"29/10/2025 - 28/11/2025", "29/11/2025 - 28/12/2025", "29/12/2025 - 28/01/2026", "29/01/2026 - 28/02/2026"}},
    };
    for (const auto& c : cases) {
        const SpanQuadrante span = periodosDoQuadrante(dia(c.final_), c.mensal);
        // The checks do not stop the loop, so each message carries the date and the monthly flag
        // of its case.
        EXPECT_EQ(span.inicial, dia(c.inicial)) << c.final_ << ' ' << c.mensal;
        EXPECT_EQ(span.final_, dia(c.ultimo)) << c.final_ << ' ' << c.mensal;
        EXPECT_EQ(periodos(span), c.periodos) << c.final_ << ' ' << c.mensal;
    }
}

TEST(QuadrantePeriods, ASecondProcessingOnTheSameDayEndsYesterday)
{
    const QDate hoje = dia("11/12/2026");
    // An invalid date as the second argument stands for no processing before this one.
    const QDate primeira = dataFinalDoProcessamento(hoje, QDate(), hoje);
    EXPECT_EQ(primeira, hoje) << "the first processing ends the last week today";
    // The end asked for equals both the previous end and today, so it goes back one day. In the
    // next check it equals the previous end, 05/12, but not today, and stays.
    EXPECT_EQ(dataFinalDoProcessamento(hoje, primeira, hoje), dia("10/12/2026"));
    EXPECT_EQ(dataFinalDoProcessamento(dia("05/12/2026"), dia("05/12/2026"), hoje), dia("05/12/2026"))
        << "only an end on today's date moves";
}

TEST(QuadranteStoreEntry, NumberAndAddressAreReadFromTheEntrysEnds)
{
    const QString entrada = entradaDaLista(3, "VILA NOVA", "vilanova@lojas.faunora.local");
    // The number is padded to two digits and a hundred blanks part the name from the address. Both
    // readers below depend on this layout.
    EXPECT_EQ(entrada, "03-VILA NOVA" + QString(100, ' ') + "vilanova@lojas.faunora.local");
    EXPECT_EQ(numeroDaLoja(entrada), 3);
    EXPECT_EQ(emailDaLoja(entrada), "vilanova@lojas.faunora.local");
    // The number comes from the first two characters, so "123-LOJA" is store 12. Reading stops at
    // the first character that is no digit ("7x" is 7), keeps a leading minus, and gives 0 where
    // no number starts.
    const struct { const char* texto; int loja; } digitadas[] = {
        {"12-JARDIM", 12}, {"7", 7}, {"7x-LOJA", 7}, {"ab-LOJA", 0}, {"", 0}, {"-1", -1}, {"123-LOJA", 12},
    };
    for (const auto& d : digitadas)
        EXPECT_EQ(numeroDaLoja(d.texto), d.loja) << d.texto;
}

TEST(QuadranteColours, EachRowAgainstTheReferenceRowWithTheNewcomersShortfallOnGreen)
{
    GradeQuadrante grade;
    preencheReferencia(grade);
    const int igual = grade.adicionaLinha(), abaixo = grade.adicionaLinha(), novato = grade.adicionaLinha(),
              vazia = grade.adicionaLinha();
    grade.escreveMedias(igual, 1, 5, 10, 500);   // 100,00 and 2,0: equal counts as reaching it
    grade.escreveMedias(abaixo, 1, 5, 5, 499);   // 99,80 and 1,0
    grade.escreveMedias(novato, 1, 5, 5, 499);
    // The newcomer mark belongs to a period, not to the row. The same figures are written for
    // period 2 with "NÃO", so one row must come out green in one block and red in the next.
    grade.setTexto(novato, GradeQuadrante::colunaNovato(1), "SIM");
    grade.escreveMedias(novato, 2, 5, 5, 499);   // a later period where he is no newcomer
    grade.setTexto(novato, GradeQuadrante::colunaNovato(2), "NÃO");
    // The empty row is left unmarked on purpose: its cut-off column must turn red.
    for (int linha : {igual, abaixo, novato})
        grade.marcaCorte(linha, 1);
    // Colouring works on what the cells hold at this moment, so figures and marks have to be
    // written first.
    ColoreDesempenho(grade);

    // A block has five columns: ticket, items per customer, customers, takings and the cut-off
    // mark.
    const int tm = GradeQuadrante::bloco(1), pa = tm + 1, a = tm + 4;
    for (int c : {tm, pa}) {
        EXPECT_EQ(grade.frente(igual, c), kAzul);
        EXPECT_EQ(grade.fundo(igual, c), kFundoAzul);
        EXPECT_EQ(grade.frente(abaixo, c), kVermelho);
        EXPECT_EQ(grade.fundo(abaixo, c), kFundoVermelho);
        EXPECT_EQ(grade.frente(novato, c), kVermelho) << "the text stays red";
        EXPECT_EQ(grade.fundo(novato, c), kFundoVerde);
        EXPECT_FALSE(grade.fundo(vazia, c).isValid()) << "an empty cell is left as it is";
    }
    EXPECT_EQ(grade.fundo(novato, GradeQuadrante::bloco(2)), kFundoVermelho);
    EXPECT_EQ(grade.frente(igual, a), kAzul) << "past the cut-off";
    EXPECT_EQ(grade.frente(vazia, a), kVermelho);
    EXPECT_FALSE(grade.fundo(igual, tm + 2).isValid()) << "customers and takings are not compared";
}

TEST(QuadranteColours, TheTopValueOfEachMeasureAndPeriodIsBoldAndATieBoldsTheUpperRow)
{
    GradeQuadrante grade;
    preencheReferencia(grade);
    const int primeira = grade.adicionaLinha(), segunda = grade.adicionaLinha();
    // Here the figures after the period are customers and takings. Period 1 ties on takings and
    // differs in customers, so the two measures must pick different rows.
    grade.escreveTotais(primeira, 1, 8, 1500);
    grade.escreveTotais(segunda, 1, 9, 1500); // the same takings, more customers
    grade.escreveTotais(segunda, 2, 3, 2500000);
    grade.escreveTotais(primeira, 2, 3, 999999);
    ColoreDesempenho(grade);

    const int cli1 = GradeQuadrante::bloco(1) + 2, fat1 = cli1 + 1, fat2 = GradeQuadrante::bloco(2) + 3;
    EXPECT_TRUE(grade.negrito(primeira, fat1) && !grade.negrito(segunda, fat1)) << "a tie leaves the upper row";
    EXPECT_TRUE(grade.negrito(segunda, cli1) && !grade.negrito(primeira, cli1));
    // Compared as text, "999.999" would beat "2.500.000". The bold check that follows proves the
    // points are dropped before comparing.
    EXPECT_EQ(grade.texto(segunda, fat2), "2.500.000");
    EXPECT_TRUE(grade.negrito(segunda, fat2) && !grade.negrito(primeira, fat2)) << "read as numbers, thousands points and all";
    // Nobody has figures in period 3. The reference row does hold a ticket of 100,00 there, yet
    // the title stays bold, so that row takes no part in the contest.
    const int tm3 = GradeQuadrante::bloco(3);
    EXPECT_FALSE(grade.negrito(primeira, tm3) || grade.negrito(segunda, tm3)) << "no value above 0: the title keeps it";
    EXPECT_TRUE(grade.negrito(GradeQuadrante::kLinhaTitulos, tm3));
}

TEST(QuadranteColours, TheReferenceFiguresHideInTheirBackgroundAndShowAgain)
{
    GradeQuadrante grade;
    preencheReferencia(grade);
    grade.escondeFigurasDaReferencia();
    for (int c = GradeQuadrante::bloco(1); c < GradeQuadrante::kColunas; ++c) {
        // Counted from the first block, remainders 2 and 3 of five are customers and takings. The
        // other columns must keep an unset text colour.
        const bool escondida = (c - GradeQuadrante::bloco(1)) % 5 == 2 || (c - GradeQuadrante::bloco(1)) % 5 == 3;
        EXPECT_EQ(grade.frente(GradeQuadrante::kLinhaReferencia, c),
                  escondida ? grade.fundo(GradeQuadrante::kLinhaReferencia, c) : QColor())
            << c;
    }
    // Columns 13 and 18 hold the same measure in neighbouring periods, whose backgrounds differ.
    // The text has to take its own cell's background; one colour for the whole row would leave
    // figures readable.
    EXPECT_EQ(grade.frente(GradeQuadrante::kLinhaReferencia, 13), QColor(255, 255, 192));
    EXPECT_EQ(grade.frente(GradeQuadrante::kLinhaReferencia, 18), QColor(255, 224, 192));
    grade.mostraFigurasDaReferencia();
    // Showing again clears the text colour instead of setting a new one, so the cell returns to
    // its default.
    for (int c = GradeQuadrante::bloco(1); c < GradeQuadrante::kColunas; ++c)
        EXPECT_FALSE(grade.frente(GradeQuadrante::kLinhaReferencia, c).isValid()) << c;
}
