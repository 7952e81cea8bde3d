/*
 * Shows one store's pending requests in a grid and turns the user's pick into an answer left in
 * the shared `Parametro` slots. The constructor builds the controls and loads the lines at once,
 * so the description and the store number must be in their slots before the dialog is created. The
 * button and a double-click end in the same confirming step, which writes the answer and then
 * accepts the dialog.
 */
#include "receiving/ValidaBaixaManual.h"

#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/VbFormat.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace faunora {

namespace {

const QList<FlexColumn> kColunasPendentes = {{"COD BAR", 2000}, {"DESCRICAO", 5100}, {"QTD", 600}};

// A QTableWidget cell that was never filled has no item, as in the blank row that stays when
// nothing is pending; it reads as empty text.
QString textoDaCelula(const QTableWidget* grade, int linha, int coluna)
{
    const QTableWidgetItem* item = grade->item(linha, coluna);
    return item ? item->text() : QString();
}

} // namespace

ValidaBaixaManual::ValidaBaixaManual(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ValidaBaixaManual"));
    setWindowTitle(QStringLiteral("Baixa Manual"));
    // No close box: the answer is given with "CONFIRMAR" or a double-click on a line.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(8400), twips(5760));
    makeLabel(this, QStringLiteral("Produto Separado:"))->setGeometry(twipsRect(120, 120, 8000, 255));
    auto* produto = makeBox(this, QStringLiteral("Text1"));
    produto->setGeometry(twipsRect(120, 375, 8040, 345));
    produto->setReadOnly(true);
    produto->setText(Parametro[1].toString());
    makeLabel(this, QStringLiteral("Selecione o produto equivalente para baixa:"))->setGeometry(twipsRect(120, 840, 8000, 255));
    m_grade = makeTitledGrid(this, kColunasPendentes, twipsRect(120, 1095, 8040, 3900));
    m_grade->setRowCount(2); // the designed empty row
    m_grade->verticalHeader()->setDefaultSectionSize(20);
    m_nenhum = new QCheckBox(QStringLiteral("NÃO ENCONTREI PRODUTO SEMELHANTE"), this);
    m_nenhum->setObjectName(QStringLiteral("Check1"));
    m_nenhum->setGeometry(twipsRect(120, 5160, 5000, 345));
    QPushButton* botaoConfirmar = makeButton(this, QStringLiteral("Command1"), QStringLiteral("CONFIRMAR"));
    botaoConfirmar->setGeometry(twipsRect(5880, 5100, 2280, 495));
    connect(botaoConfirmar, &QPushButton::clicked, this, &ValidaBaixaManual::confirmar);
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        // Row 0 holds the titles, so a double-click there chooses nothing.
        if (linha < 1)
            return;
        // The tick outranks the grid in confirmar(); left on, it would turn the double-clicked
        // line into the answer "0".
        m_nenhum->setChecked(false);
        m_grade->setCurrentCell(linha, 0);
        confirmar();
    });
    carregaPendentes();
}

// Takes the requests whose status contains "PENDENTE", sorted by product. The order matters beyond
// display: the first line is the answer when the user confirms without picking one.
void ValidaBaixaManual::carregaPendentes()
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT codigobarra, produto, quantidade FROM pedidos"
                                          " WHERE status LIKE '%PENDENTE%' AND codigoloja = ? ORDER BY produto"),
                           {Parametro[4].toString()});
    QList<QStringList> linhas;
    // The quantity becomes text here, and confirmar() returns that same text, so what the grid
    // shows is what the caller gets.
    while (q.next())
        linhas << QStringList{q.value(0).toString(), q.value(1).toString(), CStr(q.value(2).toDouble())};
    if (!linhas.isEmpty())
        fillTitledRows(m_grade, linhas);
}

void ValidaBaixaManual::confirmar()
{
    if (m_nenhum->isChecked()) {
        Parametro[2] = QStringLiteral("0");
        Parametro[3] = QStringLiteral("0");
    } else {
        // currentRow() is -1 with no current cell and 0 on the titles; both become row 1.
        const int linha = std::max(1, m_grade->currentRow()); // the first listed line unless the user moved
        Parametro[2] = textoDaCelula(m_grade, linha, 0);
        Parametro[3] = textoDaCelula(m_grade, linha, 2);
    }
    // Comes last, so the answer slots are complete by the time the dialog closes.
    accept();
}

} // namespace faunora
