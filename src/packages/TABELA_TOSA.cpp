/*
 * A fixed-size dialog that lists grooming prices as soon as it opens and lists them again for the
 * breed typed in its box. The constructor builds the controls first, because mostra writes into
 * the model made there. Enter in the breed box runs busca, which asks precosDeTosa for the
 * matching rows and hands them to mostra; Esc rejects the dialog.
 */
#include "packages/TABELA_TOSA.h"
#include "core/screens/ScreenParts.h"
#include "packages/GroomingPrices.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace faunora {

TABELA_TOSA::TABELA_TOSA(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TABELA_TOSA"));
    setWindowTitle(QStringLiteral("TABELA TOSA"));
    buildControls();
    mostra(precosDeTosa());
}

void TABELA_TOSA::buildControls()
{
    setFixedSize(900, 600);
    QLabel* titulo = makeLabel(this, QStringLiteral("Tabela Tosa"), QStringLiteral("Label1"));
    QFont grande = titulo->font();
    grande.setPointSize(16);
    grande.setBold(true);
    titulo->setFont(grande);
    titulo->setGeometry(12, 8, 300, 30);
    makeLabel(this, QStringLiteral("Raça:"), QStringLiteral("Label2"))->setGeometry(12, 48, 50, 24);
    m_raca = makeBox(this, QStringLiteral("Text1"));
    m_raca->setGeometry(64, 46, 300, 26);
    makeLabel(this, QStringLiteral("[ESC] - Para sair"), QStringLiteral("Label3"))->setGeometry(700, 48, 180, 24);

    m_precos = new QStandardItemModel(0, 5, this);
    m_precos->setHorizontalHeaderLabels(
        {QStringLiteral("TIPO"), QStringLiteral("RAÇA"), QStringLiteral("SERVIÇO"), QStringLiteral("QUI-DOM"),
         QStringLiteral("SEG-QUA")});
    QTableView* grade = makeGrid(this, m_precos);
    grade->setObjectName(QStringLiteral("Flex1"));
    // Ends at 888 by 588, so the 12 pixel margin of the left side is also kept at the right and
    // bottom of the 900 by 600 window.
    grade->setGeometry(12, 82, 876, 506);
    grade->horizontalHeader()->setStretchLastSection(false);
    grade->verticalHeader()->hide();
    // In twips, in the order of the header labels. A new column needs its place here, in the
    // model's count, in the loop's bound and in the row mostra builds.
    const int larguras[] = {1800, 3500, 4500, 1500, 1500};
    for (int c = 0; c < 5; ++c)
        grade->setColumnWidth(c, twips(larguras[c]));

    m_raca->setFocus();
    installKeyPreview(this, [this](QKeyEvent* key) {
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && focusWidget() == m_raca) {
            busca();
            return true;
        }
        return false;
    });
}

void TABELA_TOSA::mostra(const QList<PrecoDeTosa>& precos)
{
    // Deletes the old rows but keeps the header labels, which clear() would drop too. The model
    // owns the items appended below.
    m_precos->setRowCount(0);
    const QBrush fixa(QColor(224, 224, 224));
    for (const PrecoDeTosa& p : precos) {
        QList<QStandardItem*> linha = {new QStandardItem(p.tipo), new QStandardItem(p.raca),
                                       new QStandardItem(p.servico), new QStandardItem(textoDoPreco(p.preco)),
                                       new QStandardItem(textoDoPreco(p.precoPromo))};
        linha[0]->setBackground(fixa); // the fixed first column
        linha[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        linha[4]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_precos->appendRow(linha);
    }
}

void TABELA_TOSA::busca()
{
    // Emptied before the query, so a breed that is not found leaves no rows of the last search
    // behind the message.
    m_precos->setRowCount(0);
    const QList<PrecoDeTosa> precos = precosDeTosa(m_raca->text());
    if (precos.isEmpty())
        MsgBox(QStringLiteral("Não Encontrado"), vbQuestion, QStringLiteral("Busca Raça"));
    else
        mostra(precos);
    // Found or not, the text ends up selected, so the next breed typed replaces it.
    m_raca->selectAll();
}

} // namespace faunora
