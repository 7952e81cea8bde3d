/*
 * Shows a loaded count, writes the ERP file from it and, for transfers, writes off the store
 * requests it serves. The whole display is drawn from m_grade: mostraGrade redraws everything
 * after a recount or a finished write-off, and mostraLinha a single line. The file is written
 * before the write-off, and m_baixaPendente holds the write-off from then until it is done or
 * refused. While it is held, the file button repeats the write-off instead of making a second
 * file, and leaving asks for confirmation. Box codes and manual write-offs go through other
 * dialogs, which answer in Parametro.
 */
#include "receiving/Valida_Grid.h"

#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/RefusedInput.h"
#include "core/screens/ScreenParts.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"
#include "receiving/ArquivosERP.h"
#include "receiving/BaixaPedidos.h"
#include "receiving/CarregaContagem.h"
#include "receiving/ConfereNotaFiscal.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableWidget>

namespace faunora {

namespace {

// The squares of the counters' legends; the first two are not the colours of the lines they count.
const QColor kLegendaSemCadastro{255, 0, 0};
const QColor kLegendaPrecoTribut{255, 128, 0};

QLabel* contador(QWidget* parent, const QString& nome, const QColor& cor)
{
    QLabel* l = makeLabel(parent, QStringLiteral("0"), nome);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(48);
    l->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(cor.name()));
    return l;
}

QLabel* nomeDaLoja(QWidget* parent, const QString& nome)
{
    QLabel* l = makeLabel(parent, QString(), nome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(220);
    return l;
}

// Existing cells are reused, so drawing the grid again replaces their contents and allocates items
// only for cells that are still empty.
void poeCelula(QTableWidget* grade, int linha, int coluna, const QString& texto, const QColor& fundo)
{
    QTableWidgetItem* item = grade->item(linha, coluna);
    if (!item) {
        item = new QTableWidgetItem;
        grade->setItem(linha, coluna, item);
    }
    item->setText(texto);
    // A line without a colour of its own has an invalid one. Storing an empty value then removes
    // the colour a previous drawing left in the cell.
    item->setData(Qt::BackgroundRole, fundo.isValid() ? QVariant(fundo) : QVariant());
}

} // namespace

// Defined in this file because deleting m_baixaPendente needs BaixaTransferencia as a complete
// type.
Valida_Grid::~Valida_Grid() = default;

Valida_Grid::Valida_Grid(const EscolhasColetor& escolhas, GradeContagem grade, QWidget* parent)
    : QDialog(parent), m_escolhas(escolhas), m_grade(std::move(grade))
{
    setObjectName(QStringLiteral("Valida_Grid"));
    setWindowTitle(QStringLiteral("Pré-Visualização"));
    // The title bar gets no close button. Escape is bound to reject, so leaving passes through the
    // questions asked there.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    montaTela();
    mostraGrade();
    onEscape(this, [this] { reject(); });
}

void Valida_Grid::montaTela()
{
    resize(1010, 640);
    auto* tela = new QVBoxLayout(this);
    auto* lojas = new QHBoxLayout;
    m_origem = nomeDaLoja(this, QStringLiteral("lbl_Origem"));
    m_destino = nomeDaLoja(this, QStringLiteral("lbl_Destino"));
    lojas->addWidget(makeLabel(this, QStringLiteral("Origem:")));
    lojas->addWidget(m_origem);
    lojas->addSpacing(24);
    lojas->addWidget(makeLabel(this, QStringLiteral("Destino:")));
    lojas->addWidget(m_destino);
    lojas->addStretch(1);
    tela->addLayout(lojas);

    auto* meio = new QHBoxLayout;
    m_flex = makeTitledGrid(this, contagemColunas(), QRect());
    m_flex->verticalHeader()->setDefaultSectionSize(20);
    connect(m_flex, &QTableWidget::cellDoubleClicked, this, &Valida_Grid::clicouDuasVezes);
    meio->addWidget(m_flex, 1);
    m_lista = new QListWidget(this);
    // Starts hidden; mostraGrade shows it when the loaded grid asks for it.
    m_lista->setObjectName(QStringLiteral("List1"));
    m_lista->setMinimumWidth(260);
    m_lista->hide();
    meio->addWidget(m_lista);
    tela->addLayout(meio, 1);
    tela->addLayout(montaRodape());
}

QLayout* Valida_Grid::montaRodape()
{
    auto* rodape = new QHBoxLayout;
    m_semCadastro = contador(this, QStringLiteral("lbl_Cadastro"), kLegendaSemCadastro);
    m_precoTribut = contador(this, QStringLiteral("lbl_Preco"), kLegendaPrecoTribut);
    m_semNcm = contador(this, QStringLiteral("LBL_NCM"), kCorSemNcm);
    const QList<QPair<QLabel*, QString>> legendas = {
        {m_semCadastro, QStringLiteral("Sem Cadastro")}, {m_precoTribut, QStringLiteral("Preço/Tribut")},
        {m_semNcm, QStringLiteral("Sem NCM")}};
    for (const auto& [numero, legenda] : legendas) {
        rodape->addWidget(numero);
        rodape->addWidget(makeLabel(this, legenda));
        rodape->addSpacing(12);
    }
    rodape->addStretch(1);
    rodape->addWidget(makeLabel(this, QStringLiteral("Total da Nota:")));
    m_total = makeLabel(this, QString(), QStringLiteral("lbl_total"));
    m_total->setMinimumWidth(110);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setFrameShape(QFrame::Panel);
    m_total->setFrameShadow(QFrame::Sunken);
    rodape->addWidget(m_total);
    rodape->addSpacing(12);
    QPushButton* dun = makeButton(this, QStringLiteral("opt_DUN"), QStringLiteral("Associar DUN"));
    // Kept as a member, unlike the DUN button, because mostraGrade hides it when the grid forbids
    // making the file.
    m_gerar = makeButton(this, QStringLiteral("cmd_Gerar"), QStringLiteral("Gerar Arquivos Nota Fiscal"));
    m_gerar->setMinimumWidth(200);
    rodape->addWidget(dun);
    rodape->addWidget(m_gerar);
    connect(dun, &QPushButton::clicked, this, &Valida_Grid::associarDun);
    connect(m_gerar, &QPushButton::clicked, this, &Valida_Grid::gerar);
    return rodape;
}

void Valida_Grid::mostraGrade()
{
    m_origem->setText(m_grade.origem);
    m_destino->setText(m_grade.destino);
    m_semCadastro->setText(QString::number(m_grade.semCadastro));
    m_precoTribut->setText(QString::number(m_grade.precoTribut));
    m_semNcm->setText(QString::number(m_grade.semNcm));
    m_total->setText(Format(m_grade.total, QStringLiteral("0.00")));
    // The list is emptied and its heading added again on each redraw; otherwise a recount would
    // append to the old entries.
    m_lista->clear();
    m_lista->addItem(QStringLiteral("PRODUTOS NÃO BIPADOS"));
    m_lista->addItems(m_grade.naoBipados);
    m_lista->setVisible(m_grade.listaVisivel);
    m_gerar->setVisible(!m_grade.gerarOculto);
    // Row 0 holds the titles, so three lines need four rows. This runs before the signals are
    // blocked, because the view has to learn about new or removed rows.
    m_flex->setRowCount(1 + int(m_grade.linhas.size()));
    // Without lines, the notice below would name a range from row 1 to row 0.
    if (m_grade.linhas.isEmpty())
        return;
    QAbstractItemModel* modelo = m_flex->model();
    {
        // One change notice for the whole grid instead of one per cell: a count has thousands.
        const QSignalBlocker quieto(modelo);
        for (int i = 0; i < m_grade.linhas.size(); ++i)
            mostraLinha(i);
    }
    // Sent after the blocker has gone out of scope, or it would be silenced as well. With three
    // lines it covers rows 1 to 3 across all the columns.
    emit modelo->dataChanged(modelo->index(1, 0), modelo->index(int(m_grade.linhas.size()), kContagemColunas - 1));
}

void Valida_Grid::mostraLinha(int linha)
{
    const LinhaContagem& l = m_grade.linhas[linha];
    // Lines count from 0 in m_grade and from 1 on the screen, where the titles take row 0.
    for (int c = 0; c < kContagemColunas; ++c)
        poeCelula(m_flex, linha + 1, c, l.texto[c], l.fundo[c]);
}

void Valida_Grid::gerar()
{
    // The goods of a file whose write-off failed go into no second file: the ERP would take them as a
    // second transfer.
    if (m_baixaPendente) {
        // Nothing new is exported here, so false makes fazBaixa report on the write-off rather
        // than announce the file again.
        fazBaixa(false);
        return;
    }
    const QDateTime agora = Agora();
    // Only an inventory asks for a file name; the other operations pass an empty one to
    // arquivoERP.
    const QString nome = m_escolhas.tipo == TipoOperacao::Inventario
                             ? InputBox(QStringLiteral("Digite Nome do Arquivo:"), QStringLiteral("Inventário"))
                             : QString();
    const ArquivoERP arquivo = arquivoERP(m_grade, m_escolhas, agora, nome);
    QString motivo;
    const QString caminho = gravaArquivoERP(arquivo, &motivo);
    // An empty path means the file was not written. Returning here leaves no write-off pending, so
    // the next press starts over with a new file.
    if (caminho.isEmpty()) {
        MsgBox(QStringLiteral("O arquivo %1 não foi gravado: %2.").arg(arquivo.nome, motivo), vbOKOnly + vbCritical,
               QStringLiteral("Atenção"));
        return;
    }
    // Entries, inventories and sales end with the file. Only a transfer goes on to write off
    // requests.
    if (m_escolhas.tipo != TipoOperacao::Transferencia) {
        MsgBox(QStringLiteral("Exportado para ") + caminho);
        return;
    }
    // Created only once the file exists, and kept in a member so that a later press repeats the
    // same write-off, tied to the same file.
    m_baixaPendente = std::make_unique<BaixaTransferencia>(caminho, m_grade);
    fazBaixa(true);
}

// The requests are written off before the clerk is told: a run ended while the message waits (a
// kill, a power cut) leaves no transfer file whose requests are still open to be sent again.
void Valida_Grid::fazBaixa(bool exportou)
{
    // Read before the attempt, as it describes the earlier ones. If a first press got no
    // confirmation and the second writes off 0, the requests had already been written off, and the
    // message below says so instead of announcing a new write-off.
    const bool talvezFeita = m_baixaPendente->talvezFeita();
    QString recusa;
    int entregues = 0;
    try {
        entregues = m_baixaPendente->faz(m_grade);
    } catch (const RefusedInput& e) {
        // A refusal carries on below: the pending write-off is dropped and the next press makes a
        // new file.
        recusa = e.text(); // the goods themselves are refused: pressing again would not mend them
    } catch (...) {
        // Any other failure returns with m_baixaPendente still set, which is what makes the next
        // press a retry.
        avisaBaixaNaoFeita(std::current_exception());
        return;
    }
    // Copied out first, because the reset destroys the object that knows the path.
    const QString caminho = m_baixaPendente->arquivo();
    m_baixaPendente.reset();
    if (exportou)
        MsgBox(QStringLiteral("Exportado para ") + caminho);
    if (!recusa.isEmpty())
        MsgBox(QStringLiteral("A baixa dos pedidos não foi feita: ") + recusa, vbOKOnly + vbExclamation,
               QStringLiteral("Atenção"));
    else if (!exportou)
        MsgBox(talvezFeita && entregues == 0
                   ? QStringLiteral("A baixa dos pedidos do arquivo %1 já estava feita: nada foi baixado de novo.").arg(caminho)
                   : QStringLiteral("Baixa dos pedidos do arquivo %1 concluída.").arg(caminho));
    // The write-off was given m_grade to work on, so the screen is drawn from it again.
    mostraGrade();
}

// The file stands and is named; the write-off waits for the next press. The session's word that
// nothing of the operation was written, or to check before repeating, is left out: the file was
// written, and the message says what became of the write-off and that the next press is safe.
void Valida_Grid::avisaBaixaNaoFeita(const std::exception_ptr& falha)
{
    const QString causa = failureCauseForStaff(falha);
    const QString caminho = m_baixaPendente->arquivo();
    // The log gets failureTextForStaff, while the box below shows only the cause, set into its own
    // explanation.
    writeRunLog(QStringLiteral("Baixa dos pedidos do arquivo %1 não concluída: %2").arg(caminho, failureTextForStaff(falha)));
    const QString baixa =
        m_baixaPendente->talvezFeita()
            ? QStringLiteral("A baixa dos pedidos pode ter sido feita, mas o servidor central não a confirmou: %1\n\nClique em "
                             "\"Gerar Arquivos Nota Fiscal\" de novo para concluí-la: o que já foi baixado não é baixado de novo, o "
                             "arquivo fica como está e nenhum outro é gerado com estas mercadorias.")
            : QStringLiteral("A baixa dos pedidos não foi feita: %1\n\nClique em \"Gerar Arquivos Nota Fiscal\" de novo para "
                             "fazê-la: o arquivo fica como está e nenhum outro é gerado com estas mercadorias.");
    // Each part is filled in before they are joined. Both use %1, so a single arg on the joined
    // text would put the path where the cause belongs.
    MsgBox(QStringLiteral("Exportado para %1\n\n").arg(caminho) + baixa.arg(causa), vbOKOnly + vbExclamation,
           QStringLiteral("Atenção"));
}

void Valida_Grid::associarDun()
{
    openScreenModal(QStringLiteral("Valida_DUN"), this);
    // Any other answer, including the empty slot of a dialog closed from its title bar, ends here
    // without a recount.
    if (Parametro[15].toString() != u"GRAVADO")
        return;
    // The relation is already saved at this point; the question concerns only the recount. No is
    // the default button, so a stray Enter doesn't start one.
    if (MsgBox(QStringLiteral("Relação DUN / EAN gravado com sucesso.\r\nDeseja recalcular os produtos?"),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("DUN"))
        != vbYes)
        return;
    // The count is loaded again from the choices kept at construction. If it is refused, the grid
    // on the screen stays as it was.
    CargaContagem carga = carregaContagem(m_escolhas);
    if (!carga.ok) {
        MsgBox(carga.erro, vbOKOnly + vbExclamation, QStringLiteral("Atenção"));
        return;
    }
    // What an earlier comparison found stays found: the file button stays hidden, the list shown.
    carga.grade.gerarOculto = carga.grade.gerarOculto || m_grade.gerarOculto;
    carga.grade.listaVisivel = carga.grade.listaVisivel || m_grade.listaVisivel;
    m_grade = std::move(carga.grade);
    // Works on m_grade because carga.grade has just been moved from.
    avisaNaoBipados(m_grade);
    mostraGrade();
}

void Valida_Grid::clicouDuasVezes(int linha, int coluna)
{
    // Row 0 is the title row, and the last valid row equals the number of lines: with three lines,
    // row 3 maps to index 2.
    if (linha < 1 || linha > m_grade.linhas.size())
        return;
    const LinhaContagem& l = m_grade.linhas[linha - 1];
    // The cell's colour is the mark of a line waiting for a manual write-off. The destination
    // store is tested too because baixaManual dereferences it without checking. A double click on
    // another cell, or on this column without that mark, copies the text.
    if (coluna == kBaixa && l.fundo[kBaixa] == kCorBaixaManual && m_grade.numLojaDestino) {
        baixaManual(linha - 1);
        return;
    }
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(l.texto[coluna]);
    MsgBox(l.texto[coluna], vbOKOnly, QStringLiteral("Copiado para área de transferencia"));
}

void Valida_Grid::baixaManual(int linha)
{
    // A reference, so the changes below go straight into m_grade and count for the pending check
    // in reject.
    LinhaContagem& l = m_grade.linhas[linha];
    Parametro[0] = l.texto[kCodigo];
    Parametro[1] = l.texto[kProduto];
    // Slots 0, 1 and 4 tell the dialog the code, the product and the store; 2 and 3 bring back its
    // answer. They are preset so that old contents aren't mistaken for one, and an empty slot 2
    // means no write-off was chosen.
    Parametro[2] = QString();
    Parametro[3] = QStringLiteral("0");
    Parametro[4] = *m_grade.numLojaDestino;
    openScreenModal(QStringLiteral("ValidaBaixaManual"), this);
    // Taken over even when slot 2 comes back empty.
    l.texto[kPedidoLoja] = Parametro[3].toString();
    const QString barra = Parametro[2].toString();
    if (!barra.isEmpty()) {
        try {
            // The answer "0" marks the line as done without writing off any request. Any other
            // text goes to baixaManualDePedidos first.
            if (barra != u"0")
                baixaManualDePedidos(*m_grade.numLojaDestino, l, barra);
            // Reached only when nothing was refused. After a refusal the cell keeps its text and
            // colour, so the line still counts as waiting and can be double-clicked again.
            l.texto[kBaixa] = QStringLiteral("OK_M");
            l.fundo[kBaixa] = kCorBaixaManualFeita;
        } catch (const RefusedInput& e) {
            MsgBox(QStringLiteral("A baixa não foi feita: ") + e.text(), vbOKOnly + vbExclamation, QStringLiteral("Atenção"));
        }
    }
    mostraLinha(linha);
}

void Valida_Grid::reject()
{
    // The file of this transfer stands and its requests are still open: the same goods processed
    // again would go into a second file, which the ERP takes as a second transfer.
    if (m_baixaPendente
        && MsgBox(QStringLiteral("O arquivo %1 foi gerado, mas a baixa dos pedidos não foi concluída. Se sair agora, o "
                                 "que não foi baixado continua em aberto e, se esta contagem for processada de novo, irá "
                                 "em um segundo arquivo, que o ERP recebe como outra transferência.\r\n\r\n"
                                 "Clique em \"Gerar Arquivos Nota Fiscal\" para concluir a baixa.\r\n\r\nSair mesmo assim?")
                      .arg(m_baixaPendente->arquivo()),
                  vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Baixa Pendente"))
               != vbYes)
        return;
    // A separate question, asked only after the first one is passed: manual write-offs belong to
    // single lines and can be waiting with no file pending. Both default to No, so a stray Enter
    // keeps the window open.
    const int pendentes = baixasManuaisPendentes(m_grade);
    if (pendentes > 0
        && MsgBox(QStringLiteral("Necessário baixar manualmente %1 itens pendentes\r\n\r\nSair mesmo assim?").arg(pendentes),
                  vbYesNo + vbInformation + vbDefaultButton2, QStringLiteral("Baixa Pendente"))
               != vbYes)
        return;
    // The base class is named explicitly, as a plain reject() would call this method again.
    QDialog::reject();
}

} // namespace faunora
