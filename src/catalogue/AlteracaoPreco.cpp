/*
 * Shows the price changes of a chosen period in a grid and can write them, or the promotions in
 * force, to a CSV file. The constructor builds the window, sets both dates and loads the grid;
 * later date changes go back through CarregaAlteracoes. The exports differ in their source:
 * exportaAlteracoes reads the cells of the grid, while exportaPromocoes asks for lines made for
 * today. Both hand their lines to salva, which asks for the file and writes it.
 */
#include "catalogue/AlteracaoPreco.h"

#include "catalogue/FormBoxes.h"
#include "catalogue/PriceChanges.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/Text1252.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <stdexcept>

namespace faunora {

namespace {

// Codes of six digits and prices of thousands shown whole; the description gives up the room.
const QList<FlexColumn> kColunas = {{"Codigo", 900}, {"Produto", 5900}, {"Modelo", 1300}, {"Preço", 1000}, {"Data", 1500}};
// Taken from the list so that the export loop follows a change of columns. It must stay below
// kColunas: the globals of one source file are initialised in order, and placed above it the size
// would be read too early.
const int kNumColunas = int(kColunas.size());

// The file chosen in the save dialog (empty on cancel), written with the lines.
bool salva(QWidget* pai, const QString& nome, const QStringList& linhas)
{
    const QString arquivo = chooseSaveFile(pai, {true, QStringLiteral("Salvar"), programFolder(), nome,
                                                 QStringLiteral("*.CSV")},
                                           QStringLiteral("CSV"));
    if (arquivo.isEmpty())
        return false;
    QString erro;
    // A cancel is a quiet false, but a failed write is thrown, so a true result means that the
    // file was written.
    if (!writeTextFile(arquivo, linhas, &erro))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, erro).toStdString());
    return true;
}

} // namespace

AlteracaoPreco::AlteracaoPreco(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AlteracaoPreco"));
    setWindowTitle(QStringLiteral("Alterações de Preço"));
    // The custom hints name the title alone, which leaves out the close button; Esc, hooked
    // further down, closes the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(890, 640); // both calendars, with their captions between them

    m_inicio = new QCalendarWidget(this);
    m_inicio->setObjectName(QStringLiteral("Calendar1"));
    m_inicio->setGeometry(10, 10, 280, 190);
    makeLabel(this, QStringLiteral("<<<< Periodo Inicial"))->setGeometry(300, 90, 140, 20);
    makeLabel(this, QStringLiteral("Periodo Final >>>>"), QStringLiteral("Label2"))->setGeometry(450, 90, 140, 20);
    m_fim = new QCalendarWidget(this);
    m_fim->setObjectName(QStringLiteral("Calendar2"));
    m_fim->setGeometry(600, 10, 280, 190);

    m_grade = makeTitledGrid(this, kColunas, QRect(10, 210, twips(10900), 340));

    auto* exporta = makeButton(this, QStringLiteral("CMD_EXPORTA"), QStringLiteral("EXPORTA ALTERAÇÕES DE PREÇO"));
    exporta->setGeometry(10, 560, 300, 34);
    auto* promo = makeButton(this, QStringLiteral("CMD_PROMO_EXPORTA"), QStringLiteral("EXPORTA PROMOÇÕES VIGENTES"));
    promo->setGeometry(320, 560, 300, 34);
    QLabel* aviso = makeLabel(this, QStringLiteral("PARA HABILITAR A EXPORTAÇÃO DA LISTA, ACESSE O RELATÓRIO PELO 'GONDOLAS'"),
                              QStringLiteral("LBL_AVISO"));
    aviso->setGeometry(10, 600, twips(10900), 30);
    connect(exporta, &QPushButton::clicked, this, &AlteracaoPreco::exportaAlteracoes);
    connect(promo, &QPushButton::clicked, this, &AlteracaoPreco::exportaPromocoes);
    // With a command line of one character or none, mid gives an empty text, so the notice shows
    // and both buttons stay hidden.
    const bool gondolas = Command().mid(1, 1) == u"7";
    exporta->setVisible(gondolas);
    promo->setVisible(gondolas);
    aviso->setVisible(!gondolas);

    // The dates are set before the signals are connected, so setting them loads nothing and the
    // single call at the end fills the grid.
    m_inicio->setSelectedDate(Hoje());
    m_fim->setSelectedDate(Hoje().addDays(2));
    // Any change of either date (mouse, arrow keys, PageUp/PageDown) reloads the list, so it always
    // shows the period the calendars show.
    connect(m_inicio, &QCalendarWidget::selectionChanged, this, &AlteracaoPreco::CarregaAlteracoes);
    connect(m_fim, &QCalendarWidget::selectionChanged, this, &AlteracaoPreco::CarregaAlteracoes);
    onEscape(this, [this] { close(); });
    CarregaAlteracoes();
}

void AlteracaoPreco::CarregaAlteracoes()
{
    fillTitledRows(m_grade, alteracoesDoPeriodo(m_inicio->selectedDate(), m_fim->selectedDate()));
}

void AlteracaoPreco::exportaAlteracoes()
{
    QList<QStringList> grade;
    for (int r = 0; r < m_grade->rowCount(); ++r) {
        QStringList l;
        // A cell without an item counts as an empty text, so a row keeps its five fields and the
        // columns stay aligned.
        for (int c = 0; c < kNumColunas; ++c)
            l << (m_grade->item(r, c) ? m_grade->item(r, c)->text() : QString());
        grade << l;
    }
    salva(this, QStringLiteral("ALTERACOES.CSV"), linhasAlteracoes(grade));
}

void AlteracaoPreco::exportaPromocoes()
{
    // The calendars have no effect here: the lines depend on today's date and numLoja. The message
    // waits for a true from salva, so a cancel ends without one.
    const QStringList linhas = linhasPromocoes(Hoje(), numLoja);
    if (salva(this, QStringLiteral("PROMOCOES.CSV"), linhas))
        MsgBox(QStringLiteral("PROMOCOES EXPORTADAS COM SUCESSO!"), vbOKOnly, QStringLiteral("Promoções"));
}

} // namespace faunora
