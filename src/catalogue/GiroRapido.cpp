/*
 * Spreads a product's monthly sales over a grid of stores and months. The list from mesesDoGiro
 * sets both the column headings and the oldest month queried, and a sale's position in it picks
 * the column. totais runs last, over the filled cells.
 */
#include "catalogue/GiroRapido.h"

#include "catalogue/StoreFigures.h"
#include "platform/Clock.h"
#include "platform/VbFormat.h"

#include <QTableWidget>

namespace faunora {

namespace {
// Months fill columns 2 to 8, so the total's column 9 must move if kMeses changes.
constexpr int kPrimeiroMes = 2, kMeses = 7, kTotal = 9;
}

QList<QDate> mesesDoGiro(const QDate& hoje)
{
    QList<QDate> meses;
    // Starting from day 1 keeps addMonths from shortening dates: 31/03/2024 gives 01/03/2024 back
    // to 01/09/2023.
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    for (int k = 0; k < kMeses; ++k)
        meses << primeiro.addMonths(-k);
    return meses;
}

GiroRapido::GiroRapido(QWidget* parent)
    : VistaLojas(parent, QStringLiteral("GiroRapido"), QStringLiteral("Giro Rapido"),
                 {2500, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200})
{
}

void GiroRapido::carrega()
{
    carregaLojas();
    poeCelula(numLojas() + 1, 0, QStringLiteral("TOTAL/MES"));
    const QList<QDate> meses = mesesDoGiro(Hoje());
    for (int k = 0; k < kMeses; ++k)
        poeCelula(0, kPrimeiroMes + k, meses[k].toString(QStringLiteral("dd/MM/yyyy")));
    poeCelula(0, kTotal, QStringLiteral("G.TOTAL"));
    for (const VendaDoMes& v : vendasPorMes(codigo(), meses.last())) {
        const qsizetype k = meses.indexOf(v.mes);
        const QList<int> linhas = linhasDaLoja(v.loja);
        // A sale outside the listed months or of a store without a row is skipped.
        if (k >= 0 && !linhas.isEmpty())
            poeCelula(linhas.first(), kPrimeiroMes + int(k), CStr(v.quantidade));
    }
    totais();
}

void GiroRapido::totais()
{
    for (int r = 1; r <= numLojas() + 1; ++r) {
        QStringList meses;
        for (int c = kPrimeiroMes; c < kPrimeiroMes + kMeses; ++c)
            meses << celula(r, c);
        poeCelula(r, kTotal, somaDosNumeros(meses));
    }
    // Column 9 is summed too, so the row totals above must be in place first.
    for (int c = 1; c <= kTotal; ++c)
        somaColuna(c);
}

} // namespace faunora
