#include "reports/GiroFornecedor.h"

#include "core/messaging/Mail.h"
#include "core/routines/WorkbookExport.h"
#include "core/screens/FlexGrid.h"
#include "core/startup/EndRun.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "reports/CorreioRelatorios.h"
#include "reports/GiroDoFornecedor.h"

#include <QTableWidget>
#include <QTimer>

namespace faunora {

namespace {

// Widths in twips of the 14 columns; the month titles are set when the job starts.
const QList<FlexColumn> kColunasGiroFornecedor = {
    {"Loja", 1600}, {"CodBarra", 1700}, {"Familia", 1400}, {"Descr", 3600}, {"Ativo", 600},   {"Peso", 700},
    {"", 900},      {"", 900},          {"", 900},         {"", 900},       {"", 900},        {"", 900},
    {"Total", 800}, {"Estoque", 900},
};

} // namespace

GiroFornecedor::GiroFornecedor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GiroFornecedor"));
    setWindowTitle(QStringLiteral("Form5"));
    resize(1140, 420);
    Flex1 = makeTitledGrid(this, kColunasGiroFornecedor, QRect(8, 8, 1124, 404));
    preparaGrade(Hoje());
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [] { EndRun(); });
    // The job starts once the window is up, so it is seen while it works.
    QTimer::singleShot(0, this, [this] { geraRelatorios(); });
}

void GiroFornecedor::preparaGrade(const QDate& hoje)
{
    const QStringList titulos = cabecalhoDoGiro(hoje);
    for (int c = 0; c < kColunasDoGiro; ++c)
        Flex1->item(0, c)->setText(titulos.value(c));
    Flex1->setRowCount(1);
}

int GiroFornecedor::geraRelatorios()
{
    // One day for the whole run: a run that passes midnight keeps its months and its file names.
    const QDate hoje = Hoje();
    preparaGrade(hoje);
    const QList<ModeloDoGiro> modelos = modelosDoGiro(); // read before the reports turn to the second server
    for (const ModeloDoGiro& m : modelos) {
        Flex1->setRowCount(1);
        fillTitledRows(Flex1, MontaGiro(m.modelo, QStringLiteral("%"), hoje));
        enviaModelo(m.modelo, m.email, hoje);
    }
    Timer1->start();
    return int(modelos.size());
}

void GiroFornecedor::enviaModelo(const QString& modelo, const QString& email, const QDate& hoje)
{
    const QString arquivo = arquivoDoGiro(modelo, hoje);
    ExportaExcel(*Flex1->model(), arquivo, TiposDeCelula::ComoDigitadas);
    writeRunLog(QStringLiteral("Giro do fornecedor %1: %2 (%3 linhas)").arg(modelo, arquivo).arg(Flex1->rowCount() - 1));
    const QString assunto = QStringLiteral("Relatorio de Vendas Mensal - ") + modelo;
    (void)enviaEmailDoRelatorio(email, assunto, QStringLiteral("Segue Anexo Relatório de Giro"), arquivo,
                          builtInMailAccount().fromEmail);
}

} // namespace faunora
