#include "reports/Metas.h"

#include "core/ProcessContext.h"
#include "core/screens/EventHook.h"
#include "core/screens/FlexGrid.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "reports/CorreioRelatorios.h"
#include "reports/MetasCampanhas.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

namespace faunora {

namespace {

// The store names of the chain are wider than the 1500 twips the other columns take.
constexpr FlexColumn kColunas[] = {{"NomeLive", 2400}, {"QtdItens", 1500}, {"ValorItens", 1500}, {"ValorVenda", 1500},
                                   {"%Venda", 1200}};
constexpr int kFechaEm = 5000; // ms after the job

} // namespace

Metas::Metas(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Metas"));
    setWindowTitle(QStringLiteral("Metas"));
    setFixedSize(twips(15000), twips(7200));
    m_flex1 = makeFlexGrid(this, QStringLiteral("Flex1"), kColunas, twipsRect(120, 120, 8700, 6900));
    m_flex1->setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(m_flex1, &QTableWidget::cellDoubleClicked, this, &Metas::Flex1_DblClick);
    aoEvento(m_flex1, QEvent::KeyPress, [this](QEvent* e) { return Flex1_KeyPress(e); });
    m_list1 = new QListWidget(this);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setGeometry(twipsRect(8940, 120, 5940, 2400));
    m_text1 = new QPlainTextEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setGeometry(twipsRect(8940, 2640, 5940, 4380));
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(kFechaEm);
    connect(m_timer1, &QTimer::timeout, this, &QWidget::close);

    processa();
    m_timer1->start();
}

void Metas::processa()
{
    const QDate ontem = Hoje().addDays(-1);
    CentralDb db = dbClientes();
    const QList<CampanhaDeMetas> campanhas = campanhasDeOntem(db, ontem);
    if (campanhas.isEmpty()) {
        writeRunLog(QStringLiteral("Metas: nenhuma campanha cobre o dia %1; nenhum email enviado.")
                        .arg(ontem.toString(QStringLiteral("dd/MM/yyyy"))));
        return;
    }
    const QList<LojaDaCampanha> lojas = lojasAtivas(db);
    QStringList enderecos;
    for (const LojaDaCampanha& loja : lojas)
        if (!loja.email.isEmpty())
            enderecos << loja.email;
    m_list1->addItems(enderecos);
    for (const CampanhaDeMetas& campanha : campanhas) {
        const QList<LinhaDeMetas> linhas = resultadoDaCampanha(db, campanha, lojas);
        mostra(linhas);
        m_texto += ClassificaMetas(campanha.nome, linhas, ontem);
    }
    m_text1->setPlainText(m_texto);
    enviaEmails(enderecos, ontem);
}

void Metas::mostra(const QList<LinhaDeMetas>& linhas)
{
    QList<QStringList> celulas;
    for (const LinhaDeMetas& l : linhas)
        celulas << QStringList{l.nomeLive, l.qtdItens, l.valorItens, l.valorVenda, l.percentual};
    fillGridRows(m_flex1, celulas);
}

// The stores first, in list order, then the management recipients in theirs; a mail that does not go
// is logged and the next one goes.
void Metas::enviaEmails(const QStringList& lojas, const QDate& ontem)
{
    const QString assunto = assuntoDasMetas(ontem);
    const QStringList gerencia = destinatariosDaGerencia();
    if (lojas.isEmpty())
        writeRunLog(QStringLiteral("Metas: nenhuma loja ativa tem email; só a gerência recebe o \"%1\".").arg(assunto));
    if (gerencia.isEmpty())
        writeRunLog(QStringLiteral("Metas: nenhum destinatário da gerência configurado (FAUNORA_REPORTS_MANAGEMENT_MAIL)."));
    for (const QString& para : lojas + gerencia)
        (void)enviaEmailDoRelatorio(para, assunto, m_texto, QString());
}

// The flex grid's row numbers count the title row: the first store is row 1.
void Metas::Flex1_DblClick(int linha, int coluna) { MsgBox(QStringLiteral("%1,%2").arg(coluna).arg(linha + 1)); }

// A minimal editor of the current cell: Enter or Tab to the next cell (the first store's after the
// last), Backspace takes the last character away, other characters are appended.
bool Metas::Flex1_KeyPress(QEvent* evento)
{
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const int linha = std::max(0, m_flex1->currentRow());
    const int coluna = std::max(0, m_flex1->currentColumn());
    if (m_flex1->rowCount() == 0)
        return false;
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_Tab) {
        if (coluna + 1 < m_flex1->columnCount())
            m_flex1->setCurrentCell(linha, coluna + 1);
        else
            m_flex1->setCurrentCell(linha + 1 < m_flex1->rowCount() ? linha + 1 : 0, 0);
        return true;
    }
    QTableWidgetItem* celula = m_flex1->item(linha, coluna);
    if (!celula)
        m_flex1->setItem(linha, coluna, celula = new QTableWidgetItem);
    if (tecla->key() == Qt::Key_Backspace) {
        celula->setText(celula->text().chopped(celula->text().isEmpty() ? 0 : 1));
        return true;
    }
    const QString texto = tecla->text();
    if (texto.isEmpty() || texto.at(0) < QChar(32))
        return false; // navigation and other keys below 32 edit nothing
    celula->setText(celula->text() + texto);
    return true;
}

} // namespace faunora
