// What the order preview's buttons and boxes do: the box switch and rounding, "Recalcular", the
// quantity sheet and the grid export, the side panel's grids, the rate formulas and the price frame.
#include "purchasing/Pedido_Valida_Grid.h"

#include "core/screens/EventHook.h"
#include "core/screens/RefusedInput.h"
#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ProgramPaths.h"
#include "platform/Text1252.h"
#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderPreview.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace faunora {

namespace {

// The boxes whose edits recalculate the price. TXT_COMPRA and TXT_MKUP are left out because
// recalculaQuadroPreco writes them itself, and listing them would make it call itself again.
const char* const kEntradasDePreco[] = {"TXT_VENDA", "TXT_BASE", "TXT_DESC", "TXT_IPI", "TXT_MVA", "TXT_FRETE"};
// The order is that of the FLEX2 columns: abreQuadroPreco puts column c into box c. A new column
// or a changed order there has to be followed here.
const char* const kCaixasDePreco[] = {"TXT_VENDA", "TXT_MKUP", "TXT_COMPRA", "TXT_BASE", "TXT_DESC", "TXT_IPI", "TXT_MVA", "TXT_FRETE"};

} // namespace

// The search also goes into the frames, so it reaches their boxes from the window. An unknown name
// gives null and the callers use the result at once, so the names must be those given when the
// controls were created.
QLineEdit* Pedido_Valida_Grid::caixaDeTexto(const char* nome) const { return findChild<QLineEdit*>(QLatin1String(nome)); }

// Connects each control to its action and needs the controls to exist already. The choice of
// signal matters: toggled and textChanged also fire when code changes the value, while textEdited
// and clicked answer to the user alone.
void Pedido_Valida_Grid::ligaControles()
{
    auto aoClicar = [this](const char* nome, auto acao) {
        connect(findChild<QPushButton*>(QLatin1String(nome)), &QPushButton::clicked, this, acao);
    };
    connect(m_caixa, &QCheckBox::toggled, m_pedido, &OrderPreview::setModoCaixa);
    connect(m_periodo, &QLineEdit::textEdited, this, [this](const QString& t) { m_pedido->periodo = t; });
    connect(m_empenho, &QCheckBox::clicked, this, [this](bool marcado) {
        // The flag is stored before the reload so that CarregaEstoqueCD runs with the new choice.
        m_pedido->empenho = marcado;
        m_pedido->CarregaEstoqueCD();
    });
    aoClicar("cmd_Calcula", [this] { m_pedido->Recalcular(); });
    aoClicar("cmd_arredondar", [this] { m_pedido->ArredondaCaixas(caixaDeTexto("txt_arredonda")->text()); });
    aoClicar("CMD_IMPORTA", &Pedido_Valida_Grid::importa);
    aoClicar("cmd_Exporta", &Pedido_Valida_Grid::exporta);
    aoClicar("CMD_GIRO", &Pedido_Valida_Grid::alternaGiro);
    aoClicar("cmd_formula_giro", [this] { m_quadroGiro->setVisible(m_quadroGiro->isHidden()); });
    aoClicar("cmd_Giro_Calcular", &Pedido_Valida_Grid::calculaFormulaGiro);
    aoClicar("CMD_GIRO_CANCELAR", [this] { m_quadroGiro->hide(); });
    aoClicar("CMD_PRECO", &Pedido_Valida_Grid::alternaPrecos);
    aoClicar("CMD_PRECO_SALVA", &Pedido_Valida_Grid::salvaPreco);
    aoClicar("CMD_PRECO_CANCELA", [this] { m_quadroPreco->hide(); });
    aoClicar("CMD_FECHA_PEDIDO", &Pedido_Valida_Grid::fechaPedido);
    aoClicar("CMD_CANCELAR", &Pedido_Valida_Grid::cancelaEnvio);
    aoClicar("CMD_CONFIRMA", &Pedido_Valida_Grid::confirma);
    aoClicar("cmd_gerarF9", [this] { m_pedido->EnviaAmarelosF9(); });
    aoClicar("cmd_Fornecedor", [this] { m_pedido->ExportaPedidoFornecedor(); });
    // textChanged also fires on setText and clear, so filling and emptying the price frame run the
    // calculation as well, not just typing.
    for (const char* nome : kEntradasDePreco)
        connect(caixaDeTexto(nome), &QLineEdit::textChanged, this, &Pedido_Valida_Grid::recalculaQuadroPreco);
    aoClique(m_total, [this] { m_pedido->CalculaTotais(); });
    // The view's own double-click: the click that ends the same gesture is not a click of its own, so
    // it does not close the frame just opened.
    connect(grade(Grid::FLEX2), &QTableView::doubleClicked, this,
            [this](const QModelIndex& linha) { abreQuadroPreco(linha.row() + 1); });
    // A single click on any of the grids closes the price frame and empties its boxes.
    for (QTableView* g : m_grades)
        connect(g, &QTableView::clicked, this, &Pedido_Valida_Grid::FechaQuadroPreco);
}

void Pedido_Valida_Grid::importa()
{
    // Shown before the file is chosen, because it tells the user how the sheet must be named and
    // laid out.
    MsgBox(QStringLiteral("NOME DA PLANILHA: Sheet1\rCOLUNA CODIGO / QUANTIDADE"), vbOKOnly, QStringLiteral("IMPORTA PEDIDO"));
    const QString arquivo = chooseOpenFile(this, {false, QStringLiteral("Importar Pedido"), programPath(QString()), QString(),
                                                  QStringLiteral("Planilhas (*.xls *.XLS *.xlsx)")});
    if (arquivo.isEmpty()) {
        MsgBox(QStringLiteral("Importação cancelada: nenhuma quantidade foi alterada."), vbInformation, QStringLiteral("IMPORTA PEDIDO"));
        return;
    }
    m_pedido->ImportaQuantidades(arquivo);
}

void Pedido_Valida_Grid::exporta()
{
    const QString arquivo = chooseSaveFile(this,
                                           {true, QStringLiteral("Exportar Pedido"), programPath(QString()),
                                            QStringLiteral("PEDIDO.CSV"), QStringLiteral("Arquivos CSV (*.csv *.CSV)")},
                                           QStringLiteral("CSV"));
    if (arquivo.isEmpty())
        return;
    QString erro;
    if (!writeTextFile(arquivo, m_pedido->linhasDaExportacao(), &erro))
        MsgBox(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, erro), vbExclamation, QStringLiteral("Exportar"));
}

// Acts as a switch: the panel that is open closes, and any other one replaces it. The main grid is
// narrowed while a panel is shown and gets its full width back when none is.
void Pedido_Valida_Grid::alternaPainel(QWidget* painel)
{
    // Must be read before the loop, which hides the panel asked for as well; read later, it would
    // be true each time and the panel could never be closed.
    const bool mostra = painel->isHidden();
    for (QWidget* p : {static_cast<QWidget*>(grade(Grid::FLEX2)), static_cast<QWidget*>(grade(Grid::Flex_Giro)),
                       static_cast<QWidget*>(grade(Grid::Flex_Classificadores)), m_quadroFoto})
        p->hide();
    painel->setVisible(mostra);
    QTableView* principal = grade(Grid::Flex1);
    principal->resize(twips(mostra ? kLarguraGradeEstreita : kLarguraGradeCheia), principal->height());
    const QList<GridColumnSpec> larguras = gridColumns(Grid::Flex1, Hoje());
    // While a panel is open these two columns shrink to 1 twip to save room. Their normal widths
    // are read again from the column list, so nothing has to be remembered.
    principal->setColumnWidth(kCodBarra, twips(mostra ? 1 : larguras[kCodBarra].width));
    principal->setColumnWidth(kModelo, twips(mostra ? 1 : larguras[kModelo].width));
}

void Pedido_Valida_Grid::alternaGiro()
{
    // The history is loaded on first use, after a warning that it takes time. Cancelling leaves
    // both the data and the panels as they were; once the flag is set, the button just switches
    // the panel.
    if (!m_pedido->historicoCarregado) {
        if (MsgBox(QStringLiteral("O Giro será processado. Aguarde alguns segundos!"), vbOKCancel, QStringLiteral("Processa Giro")) == vbCancel)
            return;
        m_pedido->CarregaHistoricoGiro();
    }
    alternaPainel(grade(Grid::Flex_Giro));
}

void Pedido_Valida_Grid::calculaFormulaGiro()
{
    using F = OrderPreview::FormulaGiro;
    const std::pair<const char*, F> opcoes[] = {{"OPT_GIRO_MEDIA3", F::Media3}, {"OPT_GIRO_MEDIAP", F::MediaPeriodo},
                                                {"opt_giro_Max3", F::Maxima3}, {"OPT_GIRO_MAXP", F::MaximaPeriodo}};
    F formula = F::Maxima3;
    for (const auto& [nome, f] : opcoes)
        if (findChild<QRadioButton*>(QLatin1String(nome))->isChecked())
            formula = f;
    // Picks which pair of month boxes to read. The formulas without a period fall to the second
    // pair, so its texts are passed along for them too.
    const bool media = formula == F::MediaPeriodo;
    const QString de = caixaDeTexto(media ? "txt_PeriodoMedia1" : "txt_PeriodoMax1")->text();
    const QString ate = caixaDeTexto(media ? "txt_PeriodoMedia2" : "txt_PeriodoMax2")->text();
    // On refusal the frame stays open with its entries, so the months can be corrected.
    if (m_pedido->RecalculaGiro(formula, de, ate))
        m_quadroGiro->hide();
}

void Pedido_Valida_Grid::alternaPrecos() { alternaPainel(grade(Grid::FLEX2)); }

void Pedido_Valida_Grid::abreQuadroPreco(int linha)
{
    const OrderRows& rows = m_pedido->rows();
    // Rows count from 1 here: the double-click handler adds 1 to the view row, so the first row
    // arrives as 1.
    if (linha < 1 || linha > rows.lastRow())
        return;
    m_quadroPreco->show();
    m_quadroPreco->setTitle(rows.text(Grid::Flex1, linha, kDescricao));
    // Each changed input box starts a recalculation, at first with a mix of filled and unfilled
    // boxes. Purchase price and markup are filled before the later inputs, so the calculated
    // values can replace those of the row.
    for (int c = 0; c < gridColumnCount(Grid::FLEX2); ++c)
        caixaDeTexto(kCaixasDePreco[c])->setText(rows.text(Grid::FLEX2, linha, c));
    // The code of the same row: the frame stays on one product.
    findChild<QLabel*>(QStringLiteral("LBL_CODIGO"))->setText(rows.text(Grid::Flex1, linha, kCodLive));
}

PriceBoxes Pedido_Valida_Grid::caixasDePreco() const
{
    // Filled by position, in the same order as kCaixasDePreco; two swapped entries would put one
    // price in the place of another.
    return {caixaDeTexto("TXT_VENDA")->text(), caixaDeTexto("TXT_MKUP")->text(), caixaDeTexto("TXT_COMPRA")->text(), caixaDeTexto("TXT_BASE")->text(),
            caixaDeTexto("TXT_DESC")->text(),  caixaDeTexto("TXT_IPI")->text(),  caixaDeTexto("TXT_MVA")->text(),    caixaDeTexto("TXT_FRETE")->text()};
}

void Pedido_Valida_Grid::recalculaQuadroPreco()
{
    // No value means the cost cannot be worked out from the present texts, as may happen halfway
    // through typing; the two result boxes then keep what they show.
    const std::optional<double> custo = CalculaCustoFinal(caixasDePreco());
    if (!custo)
        return;
    // Has to come before the markup, which reads this box back. The markup is therefore based on
    // the cost as shown: for 12.346 it uses the text with two decimals, 12.35.
    caixaDeTexto("TXT_COMPRA")->setText(Format(*custo, QStringLiteral("0.00")));
    if (const std::optional<double> markup = markupSobre(caixaDeTexto("TXT_VENDA")->text(), caixaDeTexto("TXT_COMPRA")->text()))
        caixaDeTexto("TXT_MKUP")->setText(Format(*markup, QStringLiteral("0.00")));
}

void Pedido_Valida_Grid::salvaPreco()
{
    // Refused input shows its message and returns early, so the frame keeps the entries for
    // correction. It closes after a save that was accepted.
    try {
        m_pedido->SalvaPreco(findChild<QLabel*>(QStringLiteral("LBL_CODIGO"))->text(), caixasDePreco());
    } catch (const RefusedInput& e) {
        MsgBox(e.text(), vbExclamation, QStringLiteral("Alteração de Preço"));
        return;
    }
    FechaQuadroPreco();
}

void Pedido_Valida_Grid::FechaQuadroPreco()
{
    m_quadroPreco->hide();
    m_quadroPreco->setTitle(QStringLiteral("DESCRICAO"));
    for (const char* nome : kCaixasDePreco)
        caixaDeTexto(nome)->clear();
}

// Locks the tools that could change, export or close the order while the sending frame is open;
// fechaPedido turns them off and cancelaEnvio turns them on again.
void Pedido_Valida_Grid::habilitaFerramentas(bool habilita)
{
    for (const char* nome : {"CMD_FECHA_PEDIDO", "cmd_Exporta", "CMD_IMPORTA", "txt_periodo", "cmd_Calcula"})
        findChild<QWidget*>(QLatin1String(nome))->setEnabled(habilita);
}

void Pedido_Valida_Grid::fechaPedido()
{
    m_quadroFoto->hide();
    m_envio->show();
    habilitaFerramentas(false);
    // A store before its opening sends every order for approval.
    if (m_pedido->preInaugura == 1) {
        // The draft option stays available beside approval. Checking approval also unchecks the
        // option chosen before, since they share a parent.
        for (QRadioButton* o : {m_optFornecedor, m_optTudo, findChild<QRadioButton*>(QStringLiteral("OPT_CD"))})
            o->setEnabled(false);
        m_optAprova->setChecked(true);
        m_optAprova->setFocus();
    }
    // Comes last, so the focus ends on the confirm button in both cases.
    findChild<QPushButton*>(QStringLiteral("CMD_CONFIRMA"))->setFocus();
}

void Pedido_Valida_Grid::cancelaEnvio()
{
    m_envio->hide();
    habilitaFerramentas(true);
}

// Turns the checked option into the order's sending mode and closes the window according to the
// outcome. If the order is neither confirmed nor taken by another computer, the window and the
// sending frame stay open and the user can choose again.
void Pedido_Valida_Grid::confirma()
{
    using E = OrderPreview::EnvioPedido;
    m_quadroFoto->hide();
    const std::pair<const char*, E> opcoes[] = {{"OPT_TUDO", E::Tudo},          {"OPT_FORNECEDOR", E::Fornecedor},
                                                {"OPT_CD", E::CD},              {"opt_aprova", E::Aprovacao},
                                                {"opt_Rascunho", E::Rascunho},  {"opt_recusar", E::Recusa}};
    // The options exclude each other, so the first checked one is the choice and the return below
    // ends the search. With none checked, nothing is sent.
    for (const auto& [nome, opcao] : opcoes) {
        if (!findChild<QRadioButton*>(QLatin1String(nome))->isChecked())
            continue;
        if (m_pedido->Confirma(opcao))
            accept();
        else if (m_pedido->tomadoPorOutro)
            reject(); // another computer took the order: the manager's list shows it as it is now
        return;
    }
}

} // namespace faunora
