/*
 * Base dialog that shows one product over a grid of stores and leaves the remaining figures to a
 * subclass. The first show calls the subclass's carrega, which can use carregaLojas to read the
 * slots, lay out the rows and fill the stock, then poeCelula and linhasDaLoja for its own columns
 * and somaColuna for totals. carregaLojas has to come first, since it sets the code, the store
 * count and the row count that the others rely on.
 */
#include "catalogue/VistaLojas.h"

#include "catalogue/FormBoxes.h"
#include "catalogue/StoreFigures.h"
#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <utility>

namespace faunora {

VistaLojas::VistaLojas(QWidget* parent, const QString& nome, const QString& titulo, const QList<int>& larguras)
    : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    int largura = 0;
    for (int l : larguras)
        largura += twips(l);
    setFixedSize(largura + 40, 420);

    m_produto = makeLabel(this, QStringLiteral("PRODUTO"), QStringLiteral("Label1"));
    QFont negrito = m_produto->font();
    negrito.setBold(true);
    m_produto->setFont(negrito);
    m_produto->setGeometry(10, 8, largura + 20, 22);

    QList<FlexColumn> colunas;
    for (int l : larguras)
        colunas.append({"", l});
    m_grade = makeTitledGrid(this, colunas, QRect(10, 36, largura + 20, 374));

    onEscape(this, [this] { close(); });
}

void VistaLojas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The flag is set before carrega runs, so hiding and showing the view again does not read a
    // second time.
    if (!std::exchange(m_carregado, true))
        carrega();
}

void VistaLojas::poeCelula(int linha, int coluna, const QString& texto)
{
    QTableWidgetItem* item = m_grade->item(linha, coluna);
    if (!item) {
        item = new QTableWidgetItem;
        if (linha == 0)
            item->setBackground(palette().button());
        m_grade->setItem(linha, coluna, item);
    }
    item->setText(texto);
}

QString VistaLojas::celula(int linha, int coluna) const
{
    const QTableWidgetItem* item = m_grade->item(linha, coluna);
    return item ? item->text() : QString();
}

QList<int> VistaLojas::linhasDaLoja(const QString& loja) const
{
    // A list, because a store name can stand in several rows; an unknown name gives an empty one.
    QList<int> linhas;
    for (int r = 1; r <= m_lojas; ++r)
        if (celula(r, 0) == loja)
            linhas << r;
    return linhas;
}

void VistaLojas::carregaLojas()
{
    m_codigo = codigoDoSlot(Parametro[0]);
    m_produto->setText(Parametro[1].toString());
    const QStringList lojas = lojasDoServico();
    m_lojas = int(lojas.size());
    // One extra row for titles and one for sums: 3 stores make 5 rows, with the stores in 1 to 3
    // and the sums in 4.
    m_grade->setRowCount(m_lojas + 2);
    for (int c = 0; c < m_grade->columnCount(); ++c)
        poeCelula(0, c, QString());
    for (int r = 0; r < m_lojas; ++r)
        poeCelula(r + 1, 0, lojas[r]);
    poeCelula(0, 1, QStringLiteral("Estoque"));
    // Matches by the names in column 0, so those are written first. Stock of an unlisted store is
    // dropped.
    for (const ValorDaLoja& e : estoquePorLoja(m_codigo))
        for (int r : linhasDaLoja(e.loja))
            poeCelula(r, 1, textoEstoque(e.valor));
}

void VistaLojas::somaColuna(int coluna)
{
    QStringList celulas;
    // Stops before row n + 1, so an earlier sum is not added in.
    for (int r = 1; r <= m_lojas; ++r)
        celulas << celula(r, coluna);
    poeCelula(m_lojas + 1, coluna, somaDosNumeros(celulas));
}

} // namespace faunora
