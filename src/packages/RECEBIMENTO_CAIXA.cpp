/*
 * Builds a cash closing dialog for the user held in Acesso[3], fills it once and closes what was
 * shown when the clerk confirms. The constructor creates the widgets first, then reads both row
 * lists in a single call and hands them to showCash, which finds the total labels by object name,
 * so that order must stay. The ids of the first list are kept in m_listed, and the confirmation
 * works from them instead of reading again. A payment that arrives while the dialog is open is
 * therefore neither shown nor closed.
 */
#include "packages/RECEBIMENTO_CAIXA.h"

#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/PlacedControls.h"
#include "core/screens/ScreenParts.h"
#include "packages/ServiceCashClosing.h"
#include "platform/FormHelpers.h"
#include "platform/VbFormat.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace faunora {

namespace {

// The order must match the cells array in fill(), and the value must stay at kValueColumn. Both
// grids use this layout.
const FlexColumn kColumns[] = {{"id", 1000},    {"Data/Hora", 2800},  {"Funcionario", 4500}, {"Valor", 1200},
                               {"Forma Pgto", 2000}, {"Codigo", 1500}, {"Autorizacao", 1800}};

// Ties a payment type, spelled as the rows store it, to the object names of its labels.
// buildTotals creates the labels under these names and showCash looks them up again.
struct TypeLine {
    const char* tipo;
    const char* captionName;
    const char* caption;
    const char* totalName;
    const char* countName;
};
// No line for cheques and no grand total: the closing counts what the drawer holds by type.
const TypeLine kTypes[] = {
    {"CREDITO", "Label2", "CREDITO", "LBL_CREDITO", "LBL_QTD_CREDITO"},
    {"DEBITO", "Label3", "DEBITO", "LBL_DEBITO", "LBL_QTD_DEBITO"},
    {"DINHEIRO", "Label4", "DINHEIRO", "LBL_DINHEIRO", "LBL_QTD_DINHEIRO"},
    {"VALE", "Label7", "CUPONS", "LBL_VALE", "LBL_QTD_VALE"},
};

// Zero-based position of "Valor" in kColumns; fill() right-aligns this cell.
constexpr int kValueColumn = 3;
constexpr int kWidth = 15360, kGridWidth = 15120;

// Replaces the whole content of a grid. An empty list leaves it with no rows. The grid owns the
// items, and setItem deletes whatever item was in the cell before.
void fill(QTableWidget* grid, const QList<OpenPayment>& rows)
{
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const OpenPayment& p = rows[r];
        const QString cells[] = {QString::number(p.id),  p.data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                 p.funcionario,          Format(p.valor, QStringLiteral("0.00")),
                                 p.tipo,                 p.codigoFinal,
                                 p.autorizacao};
        for (int c = 0; c < int(std::size(cells)); ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells[c]));
        // The item was set in the loop just above, so item() cannot return null here.
        grid->item(r, kValueColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace

RECEBIMENTO_CAIXA::RECEBIMENTO_CAIXA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RECEBIMENTO_CAIXA"));
    setWindowTitle(QStringLiteral("FECHAMENTO DE SALDO"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();
    const QString user = Acesso[3].toString();
    m_user->setText(user);
    // The user filter is the same text the label shows, so the heading and the rows agree.
    showCash(readServiceCash(user, numLoja));
}

void RECEBIMENTO_CAIXA::buildControls()
{
    setFixedSize(twips(kWidth), twips(9840));
    QLabel* title = placedLabel(this, "Label1", QStringLiteral("RELATORIO DE RECEBIMENTOS POR USUARIO (SERVIÇOS)"),
                                twipsRect(120, 120, kGridWidth, 360));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(boldCourier(12));
    m_user = placedLabel(this, "LBL_USUARIO", QStringLiteral("USUARIO:"), twipsRect(120, 540, kGridWidth, 360));
    m_user->setStyleSheet(QStringLiteral("color: white; background-color: #000080; font-weight: bold;"));
    m_own = makeFlexGrid(this, QStringLiteral("Flex1"), kColumns, twipsRect(120, 960, kGridWidth, 3000));
    buildTotals();

    QPushButton* cancelar = makeButton(this, QStringLiteral("CMD_CANCELAR"), QStringLiteral("CANCELAR"));
    cancelar->setGeometry(twipsRect(10200, 4080, 2400, 600));
    setButtonColour(cancelar, QColor(0xFF, 0xC0, 0xC0));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* conferido = makeButton(this, QStringLiteral("CMD_FECHAR"), QStringLiteral("CONFERIDO"));
    conferido->setGeometry(twipsRect(12840, 4080, 2400, 600));
    setButtonColour(conferido, QColor(0xC0, 0xFF, 0xC0));
    connect(conferido, &QPushButton::clicked, this, &RECEBIMENTO_CAIXA::onConferido);

    QLabel* heading = placedLabel(this, "Label5", QStringLiteral("OUTROS SERVIÇOS EM ABERTO DESSA LOJA"),
                                  twipsRect(120, 5640, kGridWidth, 360));
    heading->setFont(boldCourier(10));
    m_others = makeFlexGrid(this, QStringLiteral("Flex2"), kColumns, twipsRect(120, 6060, kGridWidth, 3600));
}

// Creates the labels that showCash later fills, so it has to run before showCash does.
void RECEBIMENTO_CAIXA::buildTotals()
{
    // Two type lines side by side, two rows of them, under the employee's list.
    for (int i = 0; i < int(std::size(kTypes)); ++i) {
        const TypeLine& t = kTypes[i];
        // The remainder picks the column and the quotient the row: i = 3 gives left 120 + 4920 =
        // 5040 and top 4080 + 720 = 4800. A line's labels end at left + 4680, so the first column
        // stops at 4800, before the second starts, and the second stops at 9720, before the
        // buttons at 10200.
        const int left = 120 + (i % 2) * 4920, top = 4080 + (i / 2) * 720;
        placedLabel(this, t.captionName, QString::fromLatin1(t.caption), twipsRect(left, top, 1560, 600))
            ->setFont(boldCourier(11));
        QLabel* total = placedLabel(this, t.totalName, QStringLiteral("0,00"),
                                    twipsRect(left + 1620, top, 1800, 600));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setFont(boldCourier(11));
        placedLabel(this, t.countName, QStringLiteral("(0)"), twipsRect(left + 3480, top, 1200, 600));
    }
}

// Shows one reading of the cash in the grids and labels, and remembers which rows a confirmation
// will close.
void RECEBIMENTO_CAIXA::showCash(const ServiceCash& cash)
{
    fill(m_own, cash.own);
    fill(m_others, cash.others);
    // Emptied first, so that m_listed holds just the ids now in the first grid even if this runs
    // again.
    m_listed.clear();
    for (const OpenPayment& p : cash.own)
        m_listed << p.id;
    for (const TypeLine& t : kTypes) {
        // value() gives a zero total and count for a type with no rows, so its line reads as zero
        // and "(0)" and no old figure stays.
        const TypeTotal total = cash.totals.value(QString::fromLatin1(t.tipo));
        // The result is used without a null check: a name in kTypes that buildTotals did not
        // create would crash here.
        findChild<QLabel*>(QString::fromLatin1(t.totalName))->setText(Format(total.total, QStringLiteral("0.00")));
        findChild<QLabel*>(QString::fromLatin1(t.countName))->setText(QStringLiteral("(%1)").arg(total.count));
    }
}

void RECEBIMENTO_CAIXA::onConferido()
{
    // Runs before accept(), so an exception from the update skips the accepted result. With an
    // empty list it does nothing and the dialog still ends as accepted.
    closeServicePayments(m_listed);
    accept();
}

} // namespace faunora
