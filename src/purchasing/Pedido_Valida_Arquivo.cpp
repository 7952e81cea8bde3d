/*
 * Collects the buyer's choices for an order and opens the preview by its screen name. The choices
 * travel two ways: the Parametro slots carry the kind of order and the model key, while
 * orderManagerChoices reads the remaining options straight from the controls when it is called.
 * The controls must therefore already show their final values when cmd_Pedido_Click opens the
 * preview. The supplier and group lists share one place on the window, and listaEmUso decides by
 * the radio buttons which one counts.
 */
#include "purchasing/Pedido_Valida_Arquivo.h"

#include "core/ProcessContext.h"
#include "core/Version.h"
#include "core/screens/EventHook.h"
#include "platform/FileDialog.h"
#include "platform/FontFaces.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "core/screens/PlacedControls.h"
#include "purchasing/WeightFilter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace faunora {

namespace {

// clicaLista compares this with the whole key of the selected entry, so the asterisks and the
// blank belong to the match.
const QString kCDFaunora = QStringLiteral("**CD FAUNORA**");

// Both lists get this same rectangle, so only one of them may be visible at a time. The parent
// widget owns the list.
QListWidget* lista(QWidget* parent, const char* nome)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(nome));
    l->setGeometry(twipsRect(120, 1860, 3900, 4560));
    // Fixed pitch: the 100 blanks of an entry push its address out of sight.
    l->setFont(windowsFont(QStringLiteral("Courier New"), 9));
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setTextElideMode(Qt::ElideNone);
    return l;
}

} // namespace

// The order matters: the store is loaded first because the title and mostraRevisao read it, and
// the controls must exist before they are wired, filled or shown.
Pedido_Valida_Arquivo::Pedido_Valida_Arquivo(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Pedido_Valida_Arquivo"));
    m_loja = loadManagerStore(numLoja);
    criaControles();
    ligaControles();
    ligaPaineis();
    setWindowTitle(QStringLiteral(" - Versão: ") + kProgramVersion.text() + QStringLiteral("  -  Gerenciador de Pedidos ") +
                   QStringLiteral(" - Loja: ") + m_loja.nome);
    carregaListas();
    CarregaPendentesAprovacao();
    mostraRevisao();
}

void Pedido_Valida_Arquivo::criaControles()
{
    setFixedSize(twips(10230), twips(7260));
    criaArquivoEOpcoes();
    criaListas();
    criaFiltros();
    criaPainelUltimos();
    criaPainelAprovar();
}

void Pedido_Valida_Arquivo::criaArquivoEOpcoes()
{
    placedLabel(this, "Label2", QStringLiteral("Arquivo de Contagem de Estoque:"), twipsRect(120, 150, 3240, 285));
    txt_URL = placedBox(this, "txt_URL", 0, twipsRect(3360, 105, 4980, 315));
    placedButton(this, "Command1", QStringLiteral("..."), twipsRect(8400, 90, 450, 345));
    setButtonColour(placedButton(this, "cmd_BuscaFoto", QStringLiteral("Fotos"), twipsRect(9000, 60, 1110, 405)), QColor(255, 0, 0));

    Frame1 = placedFrame(this, "Frame1", QStringLiteral("Tipo Arquivo"), twipsRect(120, 540, 9990, 645));
    paintControl(Frame1, QColor(255, 192, 128));
    opt_Live = placedOption(Frame1, "opt_Live", QStringLiteral("Bematech Live"), twipsRect(150, 270, 2200, 300));
    Opt_Cod = placedOption(Frame1, "Opt_Cod", QStringLiteral("Código"), twipsRect(2550, 270, 1600, 300));
    Opt_CodQtd = placedOption(Frame1, "Opt_CodQtd", QStringLiteral("Código/Quantidade"), twipsRect(4350, 270, 2500, 300));
    Opt_QtdCod = placedOption(Frame1, "Opt_QtdCod", QStringLiteral("Quantidade/Código"), twipsRect(7050, 270, 2500, 300));
    // orderManagerChoices reports this button as estoquePelaTabela, so stock comes from the table
    // unless mostraRevisao moves the choice.
    opt_Live->setChecked(true);
    // The buyer never changes the stock source: stores order with the ERP stock, reviewing runs
    // with the count file.
    Frame1->setEnabled(false);
}

void Pedido_Valida_Arquivo::criaListas()
{
    // Radio buttons exclude each other within one parent, so this frame keeps the list choice
    // apart from the file type in Frame1 and the sort order in Opt_CD.
    QGroupBox* faixa = placedFrame(this, "FRM2", QString(), twipsRect(120, 1260, 3900, 525));
    Opt_Grupo = placedOption(faixa, "Opt_Grupo", QStringLiteral("Grupo"), twipsRect(150, 120, 1500, 300));
    Opt_Fornecedor = placedOption(faixa, "Opt_Fornecedor", QStringLiteral("Fornecedor"), twipsRect(1900, 120, 1900, 300));
    Opt_Fornecedor->setChecked(true);
    List_Origem = lista(this, "List_Origem");
    List_Origem_Grupo = lista(this, "List_Origem_Grupo");
    // Hidden by hand because "Fornecedor" was checked before ligaControles connected the toggle
    // that shows and hides this list.
    List_Origem_Grupo->hide();
    placedButton(this, "cmd_Pedido", QStringLiteral("Novo Pedido"), twipsRect(120, 6510, 3900, 600));
}

void Pedido_Valida_Arquivo::criaFiltros()
{
    placedLabel(this, "Label1", QStringLiteral("Filtro de Texto (1)"), twipsRect(4260, 1320, 2400, 255));
    txt_Filtro = placedBox(this, "txt_Filtro", 0, twipsRect(4260, 1590, 5700, 315));
    placedLabel(this, "Label3", QStringLiteral("Filtro de Texto (2)"), twipsRect(4260, 2040, 2400, 255));
    txt_Filtro2 = placedBox(this, "txt_Filtro2", 0, twipsRect(4260, 2310, 5700, 315));
    placedLabel(this, "Label4", QStringLiteral("Filtro de Peso"), twipsRect(4260, 2760, 2400, 255));
    txt_Filtro3 = placedBox(this, "txt_Filtro3", 0, twipsRect(4260, 3030, 2400, 315));

    Opt_CD = placedFrame(this, "Opt_CD", QStringLiteral("Pedido CD"), twipsRect(4260, 3600, 5700, 1500));
    paintControl(Opt_CD, QColor(255, 255, 128));
    chk_CD_ForaLista = placedCheck(Opt_CD, "chk_CD_ForaLista", QStringLiteral("Incluir apenas Produtos fora da lista de Fornecedor"),
                                   twipsRect(150, 300, 5400, 300));
    // This option and the sort order are reported even while their frame is hidden, so these
    // defaults go out with orders of other suppliers too.
    chk_CD_ForaLista->setChecked(true);
    opt_CD_modelo = placedOption(Opt_CD, "opt_CD_modelo", QStringLiteral("Ordenar por Modelo"), twipsRect(150, 690, 5400, 300));
    placedOption(Opt_CD, "opt_CD_produtos", QStringLiteral("Ordenar por Produto"), twipsRect(150, 1050, 5400, 300));
    opt_CD_modelo->setChecked(true);
    Opt_CD->hide();

    chk_lista = placedCheck(this, "chk_lista", QStringLiteral("Apenas Lista de produtos"), twipsRect(4260, 5280, 5700, 300));
    chk_VERDALIA = placedCheck(this, "chk_VERDALIA", QStringLiteral("Considerar giro VERDALIA"), twipsRect(4260, 5640, 5700, 300));
    chk_lista->hide();
    chk_VERDALIA->hide();
}

// The buttons kept in no member are found by object name, so a name changed in the cria methods
// must be changed here as well.
void Pedido_Valida_Arquivo::ligaControles()
{
    connect(findChild<QPushButton*>(QStringLiteral("cmd_Pedido")), &QPushButton::clicked, this, &Pedido_Valida_Arquivo::cmd_Pedido_Click);
    connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this, &Pedido_Valida_Arquivo::Command1_Click);
    connect(findChild<QPushButton*>(QStringLiteral("cmd_BuscaFoto")), &QPushButton::clicked, this,
            &Pedido_Valida_Arquivo::cmd_BuscaFoto_Click);
    // The group list lies over the supplier list and shows exactly while "Grupo" is chosen.
    connect(Opt_Grupo, &QRadioButton::toggled, List_Origem_Grupo, &QWidget::setVisible);
    // Both signals are needed: arrow keys change the row without a click, and a click on the row
    // that is already current changes no row. When both arrive for one click, clicaLista merely
    // sets the same visibility twice.
    for (QListWidget* l : {List_Origem, List_Origem_Grupo}) {
        connect(l, &QListWidget::itemClicked, this, [this, l] { clicaLista(l); });
        connect(l, &QListWidget::currentRowChanged, this, [this, l] { clicaLista(l); });
        connect(l, &QListWidget::itemDoubleClicked, this, &Pedido_Valida_Arquivo::CarregaUltimosPedidos);
    }
    // A QLabel has no double-click signal, so the event itself is watched.
    aoEvento(findChild<QLabel*>(QStringLiteral("Label2")), QEvent::MouseButtonDblClick,
             [this] { openScreenModal(QStringLiteral("Pedido_Valida_Destaque"), this); });
    installKeyPreview(this, [this](QKeyEvent* key) {
        if (key->key() != Qt::Key_F10)
            return false;
        digitaModelo();
        return true;
    });
}

void Pedido_Valida_Arquivo::carregaListas()
{
    const ModelEntries entries = loadModelEntries();
    // The blockers last to the end of the method and keep the filling from reaching clicaLista as
    // if the buyer had chosen a row.
    const QSignalBlocker quieto1(List_Origem);
    const QSignalBlocker quieto2(List_Origem_Grupo);
    List_Origem->addItems(entries.fornecedores);
    List_Origem_Grupo->addItems(entries.grupos);
}

void Pedido_Valida_Arquivo::mostraRevisao()
{
    if (!m_loja.reviewing())
        return;
    chk_lista->show();
    chk_VERDALIA->show();
    // This works although Frame1 is disabled, which stops only the user. Checking Opt_Cod unchecks
    // opt_Live, so orderManagerChoices then gives estoquePelaTabela as false and the layout as
    // Code.
    Opt_Cod->setChecked(true);
}

QListWidget* Pedido_Valida_Arquivo::listaEmUso() const { return Opt_Fornecedor->isChecked() ? List_Origem : List_Origem_Grupo; }

// Qt keeps the current row and the selection apart. Testing both prevents a row that is merely
// current from counting as the buyer's choice.
QString Pedido_Valida_Arquivo::entradaDaLista(const QListWidget* l)
{
    const QListWidgetItem* item = l->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

QString Pedido_Valida_Arquivo::chaveDaLista(const QListWidget* l) { return modelEntryKey(entradaDaLista(l)); }

// The last-orders panel belongs to the model it was opened for, so a click or a change of row puts
// it away.
void Pedido_Valida_Arquivo::clicaLista(const QListWidget* l)
{
    frm_UltimosPedidos->hide();
    Opt_CD->setVisible(chaveDaLista(l) == kCDFaunora);
}

// The typed text lives only in the list widget. With 40 entries loaded it becomes row 40,
// setCurrentRow(41 - 1) selects it, and the next cmd_Pedido_Click takes its key through listaEmUso
// like that of a loaded entry.
void Pedido_Valida_Arquivo::digitaModelo()
{
    const QString modelo = InputBox(QStringLiteral("Digite o Modelo:"));
    QListWidget* l = listaEmUso();
    l->addItem(modelo);
    l->setCurrentRow(l->count() - 1);
    clicaLista(l);
}

void Pedido_Valida_Arquivo::Command1_Click()
{
    FileDialogCall chamada;
    chamada.filter = QStringLiteral("*.csv");
    // orderManagerChoices hands over this member and not the box, so typing in txt_URL or clearing
    // it does not change the file the preview gets.
    m_arquivoContagem = chooseOpenFile(this, chamada);
    txt_URL->setText(m_arquivoContagem);
}

OrderFilters Pedido_Valida_Arquivo::filtros() const { return {txt_Filtro->text(), txt_Filtro2->text(), txt_Filtro3->text()}; }

void Pedido_Valida_Arquivo::mostraFiltros(const OrderFilters& f)
{
    txt_Filtro->setText(f.texto1);
    txt_Filtro2->setText(f.texto2);
    txt_Filtro3->setText(f.peso);
}

// Opens the preview for the selected entry. The steps depend on each other: the filter is tested
// before anything is changed, the slots are filled after the registration check, and the boxes get
// the defaults before the preview opens.
void Pedido_Valida_Arquivo::cmd_Pedido_Click()
{
    // The defaults are worked out on a copy, so a refused weight filter leaves the boxes as the
    // buyer typed them.
    const OrderFilters comPadroes = filtersWithDefaults(filtros());
    // Only a comparison and a number reach the preview's statement: anything else opens nothing.
    if (!acceptWeightFilter(comPadroes.peso))
        return;
    // This has to come before the slots are filled, because VerificaCadastrosNovos uses slot 0 for
    // its own hand-over.
    if (m_loja.isCD())
        VerificaCadastrosNovos();
    Parametro[0] = QStringLiteral("PEDIDO");
    // The slots are shared between screens and keep old values, so slot 3 is emptied for a new
    // order.
    Parametro[3] = QString();
    Parametro[4] = chaveDaLista(listaEmUso());
    // The preview reads its filters back from these boxes through orderManagerChoices, so the
    // defaults must stand in them first.
    mostraFiltros(comPadroes);
    openScreenModal(QStringLiteral("Pedido_Valida_Grid"), this);
    txt_URL->clear();
    mostraFiltros(filtersAfterOrder(filtros()));
}

// Slot 0 doubles as result and hand-over: an empty value means nothing is pending and no question
// is asked, otherwise the record screen opens with it in place. Either answer lets the caller go
// on with the order.
void Pedido_Valida_Arquivo::VerificaCadastrosNovos()
{
    Parametro[0] = pendingRegistration(chaveDaLista(List_Origem));
    if (Parametro[0].toString().isEmpty())
        return;
    // The record screen gets no grid to walk: its "<< Anterior" and "Próximo >>" step through nothing.
    if (MsgBox(QStringLiteral("Esse fornecedor possui produtos novos pendente de aprovação.\r\nDeseja aprovar os cadastros agora?"),
               vbYesNo | vbQuestion, QStringLiteral("Cadastro Novo")) == vbYes)
        openScreenModal(QStringLiteral("CadastroProduto"), this);
}

OrderManagerChoices Pedido_Valida_Arquivo::orderManagerChoices() const
{
    OrderManagerChoices c;
    c.apenasLista = chk_lista->isChecked();
    c.estoquePelaTabela = opt_Live->isChecked();
    // Code is also the fallback when neither quantity layout is checked. With opt_Live checked the
    // result is Code together with estoquePelaTabela true, so the layout alone does not tell that
    // a count file is in use.
    c.layoutContagem = Opt_CodQtd->isChecked()   ? CountFileLayout::CodeQuantity
                       : Opt_QtdCod->isChecked() ? CountFileLayout::QuantityCode
                                                 : CountFileLayout::Code;
    c.arquivoContagem = m_arquivoContagem;
    c.origemGrupo = Opt_Grupo->isChecked();
    c.filtro1 = txt_Filtro->text();
    c.filtro2 = txt_Filtro2->text();
    c.filtroPeso = txt_Filtro3->text();
    c.cdForaLista = chk_CD_ForaLista->isChecked();
    c.cdOrdenaModelo = opt_CD_modelo->isChecked();
    c.giroVerdalia = chk_VERDALIA->isChecked();
    return c;
}

} // namespace faunora
