// The controls of the order preview, placed as the original form placed them (in twips): the main
// grid on top, the side panel of the three other grids and the photo on its right, the legend,
// searches, detail boxes and buttons below, and the frames that open over them.
#include "purchasing/Pedido_Valida_Grid.h"

#include "core/routines/ProductPhotoBox.h"
#include "platform/FormHelpers.h"
#include "platform/Clock.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderGridModel.h"
#include "purchasing/OrderPreview.h"
#include "core/screens/PlacedControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace faunora {

namespace {

// The side panel: the three side grids and the photo frame share it, over the main grid's right part.
const QRect kPainelLateral = twipsRect(9495, 720, 5400, 6240);

// A labelled box: its label, then the box to its right.
QLineEdit* caixaComRotulo(QWidget* parent, const char* texto, const char* nome, int limite, int x, int y, int larguraRotulo, int largura)
{
    // The label sits 30 twips lower than the box so that their texts line up. It has an empty
    // object name, since nothing looks it up; the box is the one found by name.
    placedLabel(parent, "", QString::fromUtf8(texto), twipsRect(x, y + 30, larguraRotulo, 255));
    return placedBox(parent, nome, limite, twipsRect(x + larguraRotulo, y, largura, 315));
}

// A coloured square of the legend with its letter.
void quadrado(QWidget* parent, const char* nome, const QColor& cor, const char* letra, int x, int y)
{
    // The colour is set as the palette's Window role, which shows because the frame fills its own
    // background.
    auto* forma = new QFrame(parent);
    forma->setObjectName(QLatin1String(nome));
    forma->setFrameShape(QFrame::Box);
    forma->setAutoFillBackground(true);
    QPalette p = forma->palette();
    p.setColor(QPalette::Window, cor);
    forma->setPalette(p);
    forma->setGeometry(twipsRect(x, y, 270, 270));
    // Despite its name, the parameter is the object name of the label; the text is "T" in each
    // case. Null leaves the square without a letter.
    if (letra) {
        // Created after the square and with the same parent, so it lies above it.
        QLabel* l = placedLabel(parent, letra, QStringLiteral("T"), twipsRect(x, y, 270, 270));
        l->setAlignment(Qt::AlignCenter);
    }
}

// A frame that opens over the others: hidden until asked for.
QGroupBox* quadro(QWidget* parent, const char* nome, const char* titulo, const QRect& onde)
{
    QGroupBox* q = placedFrame(parent, nome, QString::fromUtf8(titulo), onde);
    // Without a filled background the controls underneath would show through the open frame.
    q->setAutoFillBackground(true);
    q->hide();
    return q;
}

} // namespace

// The order of these calls is also the stacking order: a control created later lies above earlier
// ones with the same parent. That is how the frames cover the grids and the price frame covers the
// buttons. m_pedido must already exist, because the grids read its rows, and ligaControles has to
// run afterwards, because it looks the controls up by name.
void Pedido_Valida_Grid::criaControles()
{
    // The lowest control is the price frame, which ends at 8280 + 1900 = 10180 twips, just inside
    // this height.
    setFixedSize(twips(15180), twips(10290));
    criaCabecalho();
    criaGrades();
    criaQuadroFoto();
    criaLegendaEBuscas();
    criaDetalheEBotoes();
    criaQuadroEnvio();
    criaQuadroGiro();
    criaQuadroPreco();
}

void Pedido_Valida_Grid::criaCabecalho()
{
    m_loja = placedLabel(this, "lbl_NomeLoja", QStringLiteral("Lbl_NomeLoja"), twipsRect(120, 60, 2400, 300));
    QFont negrito = m_loja->font();
    negrito.setBold(true);
    m_loja->setFont(negrito);
    m_origem = placedLabel(this, "lbl_Origem", QStringLiteral("Origem"), twipsRect(2640, 60, 2700, 300));
    m_origem->setFont(negrito);
    m_email = placedLabel(this, "lbl_email", QStringLiteral("Fornecedor"), twipsRect(5400, 60, 3300, 300));
    m_cadastroNovo = placedLabel(this, "lbl_cadastroNovo", QStringLiteral("Fornecedor possui XXX produtos novos aguardando liberação"),
                                 twipsRect(8760, 60, 5880, 300));
    m_cadastroNovo->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    // The text is a placeholder with "XXX" for the number, so the label starts hidden.
    m_cadastroNovo->hide();
    // No member keeps this frame; it can be reached by its object name, and the window owns it.
    auto* liberado = new QFrame(this);
    liberado->setObjectName(QStringLiteral("Shape_Liberado"));
    liberado->setStyleSheet(QStringLiteral("background-color: rgb(0, 192, 0);"));
    liberado->setGeometry(twipsRect(14700, 90, 240, 240));
    liberado->hide();
    // Fills the strip above the grids: it ends at 360 + 345 = 705 twips and they begin at 720.
    m_aviso = placedLabel(this, "lbl_aviso_status", QStringLiteral("VISUALIZAÇÃO DE PEDIDO"), twipsRect(120, 360, 14775, 345));
    m_aviso->setWordWrap(true);
    m_aviso->setAlignment(Qt::AlignCenter);
    m_aviso->hide();
}

// Builds one grid with its model and files both under the grid's number, which is how the other
// methods get at them. The model receives a pointer to the order's rows and not a copy, so those
// rows have to outlive it. The caller decides on visibility.
QTableView* Pedido_Valida_Grid::criaGrade(Grid grid, const QString& nome, const QRect& onde)
{
    auto* modelo = new OrderGridModel(&m_pedido->rows(), grid, this);
    auto* grade = new QTableView(this);
    grade->setObjectName(nome);
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A selection is one unbroken block of cells, never scattered ones.
    grade->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(twips(255));
    grade->horizontalHeader()->setHighlightSections(false);
    grade->setGeometry(onde);
    // The column list is asked for with today's date, and just the widths are used here. They are
    // in twips, like the rest of the layout.
    const QList<GridColumnSpec> colunas = gridColumns(grid, Hoje());
    for (int c = 0; c < colunas.size(); ++c)
        grade->setColumnWidth(c, twips(colunas[c].width));
    m_modelos[int(grid)] = modelo;
    m_grades[int(grid)] = grade;
    return grade;
}

void Pedido_Valida_Grid::criaGrades()
{
    criaGrade(Grid::Flex1, QStringLiteral("Flex1"), twipsRect(120, 720, kLarguraGradeCheia, 6240));
    // The three grids share one rectangle, so they start hidden; alternaPainel shows one at a time
    // and narrows the main grid to make room.
    for (auto [g, nome] : {std::pair{Grid::FLEX2, "FLEX2"}, std::pair{Grid::Flex_Giro, "Flex_Giro"},
                           std::pair{Grid::Flex_Classificadores, "Flex_Classificadores"}})
        criaGrade(g, QLatin1String(nome), kPainelLateral)->hide();
}

void Pedido_Valida_Grid::criaLegendaEBuscas()
{
    quadrado(this, "Shape3", QColor(255, 255, 0), "Label9", 120, 7110);
    placedLabel(this, "Label4", QStringLiteral("Pedir pelo F9"), twipsRect(450, 7110, 1400, 270));
    quadrado(this, "Shape2", QColor(255, 255, 128), "Label6", 1920, 7110);
    placedLabel(this, "lbl_Cadast", QStringLiteral("Disponivel C.D."), twipsRect(2250, 7110, 1500, 270));
    // This entry has no letter, unlike the two before it.
    quadrado(this, "Shape5", QColor(255, 0, 0), nullptr, 3840, 7110);
    placedLabel(this, "Label5", QStringLiteral("Alerta Vencimento"), twipsRect(4170, 7110, 1750, 270));
    int x = 6060;
    // Four label and box pairs, 2220 twips apart: they start at 6060, 8280, 10500 and 12720. Each
    // takes 950 + 1250 = 2200, which leaves a gap of 20, and the last ends at 14920.
    for (auto [texto, nome] : {std::pair{"Descrição", "TXT_BUSCA"}, std::pair{"Cod.Forn", "txt_BUSCA_COD_FORNECEDOR"},
                               std::pair{"Cod.Barra", "TXT_BUSCA_COD_BARRA"}, std::pair{"Cod.Live", "TXT_BUSCA_COD_LIVE"}}) {
        caixaComRotulo(this, texto, nome, 0, x, 7080, 950, 1250);
        x += 2220;
    }
}

void Pedido_Valida_Grid::criaDetalheEBotoes()
{
    placedBox(this, "txt_descr", 0, twipsRect(120, 7560, 5600, 315));
    caixaComRotulo(this, "PESO", "TXT_PESO", 0, 5880, 7560, 600, 1100);
    caixaComRotulo(this, "CX", "txt_qtd", 0, 7680, 7560, 450, 1100);
    caixaComRotulo(this, "UN", "TXT_UN", 0, 9330, 7560, 450, 1100);
    caixaComRotulo(this, "R$", "TXT_VENDA_UNIT", 0, 10980, 7560, 450, 1100);
    // Has its place at the end of the detail row but starts hidden.
    auto* contagem = placedBox(this, "TXT_CONTAGEM", 0, twipsRect(12630, 7560, 1200, 315));
    contagem->hide();

    placedLabel(this, "Label1", QStringLiteral("Tempo Estoque"), twipsRect(120, 8100, 1400, 270));
    m_periodo = placedBox(this, "txt_periodo", 6, twipsRect(1560, 8040, 700, 315));
    // ligaControles listens to textEdited, which setText does not fire, so this starting value
    // does not reach m_pedido->periodo from here.
    m_periodo->setText(QStringLiteral("30"));
    placedLabel(this, "Label7", QStringLiteral("Dias"), twipsRect(2280, 8100, 500, 270));
    placedButton(this, "cmd_Calcula", "Recalcular", twipsRect(2820, 8010, 1300, 375));
    m_caixa = new QCheckBox(QStringLiteral("CAIXA/FARDO"), this);
    m_caixa->setObjectName(QStringLiteral("Check1"));
    m_caixa->setGeometry(twipsRect(4260, 8040, 1700, 315));
    placedButton(this, "cmd_arredondar", "Arredondar CX/FD", twipsRect(6060, 8010, 1900, 375));
    // No member keeps this box: the click on "Arredondar CX/FD" finds it by name and passes its
    // text on as typed.
    QLineEdit* limiar = placedBox(this, "txt_arredonda", 2, twipsRect(8000, 8040, 500, 315));
    limiar->setText(QStringLiteral("3"));
    placedButton(this, "CMD_IMPORTA", "Importar", twipsRect(8640, 8010, 1200, 375));
    placedButton(this, "cmd_Exporta", "Exportar", twipsRect(9900, 8010, 1200, 375));
    m_empenho = new QCheckBox(QStringLiteral("Check2"), this);
    m_empenho->setObjectName(QStringLiteral("chk_empenho"));
    m_empenho->setGeometry(twipsRect(11240, 8040, 1300, 315));
    // Set before the handlers are connected. The handler also listens to clicked and not to
    // toggled, so a change made by code does not reload the centre's stock.
    m_empenho->setChecked(true);
    m_empenho->hide();

    m_minimo = placedLabel(this, "lbl_pedidoMinimo", QStringLiteral("MinR$ 000,00"), twipsRect(120, 8640, 2200, 300));
    m_total = placedLabel(this, "lbl_custo", QStringLiteral("Total R$"), twipsRect(120, 8970, 5200, 330));
    // The size is raised relative to the label's own font, so 9 points become 11.
    QFont grande = m_total->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 2);
    m_total->setFont(grande);
    placedButton(this, "CMD_GIRO", "GIRO", twipsRect(5460, 8610, 1100, 375));
    // This button and the four others hidden below are still created and connected, so showing one
    // is enough to make it work.
    placedButton(this, "cmd_formula_giro", "Fórmula do Giro", twipsRect(6660, 8610, 1700, 375))->hide();
    placedButton(this, "CMD_PRECO", "PREÇOS", twipsRect(8460, 8610, 1100, 375))->hide();
    placedButton(this, "cmd_classificadores", "CLASSIFICADORES", twipsRect(9660, 8610, 2000, 375))->hide();
    placedButton(this, "CMD_FOTO", "IMAGEM", twipsRect(11760, 8610, 1100, 375));
    // Starts at 12960, to the right of the price frame's edge at 2340 + 10200 = 12540, so that
    // frame does not cover it.
    placedButton(this, "CMD_FECHA_PEDIDO", "FECHAR PEDIDO", twipsRect(12960, 8610, 1935, 735));
    placedButton(this, "cmd_Fornecedor", "Enviar para Fornecedor", twipsRect(5460, 9450, 2300, 375))->hide();
    placedButton(this, "cmd_gerarF9", "Enviar Amarelos para F9", twipsRect(7860, 9450, 2300, 375))->hide();
}

// The options are children of the frame, and radio buttons with the same parent exclude each
// other. Choosing one here therefore leaves the rate formula options alone. confirma looks each of
// them up by name, so a name changed here must change there too.
void Pedido_Valida_Grid::criaQuadroEnvio()
{
    m_envio = quadro(this, "Frame1", "Enviar Pedido", twipsRect(2700, 630, 6300, 3900));
    m_optTudo = placedOption(m_envio, "OPT_TUDO", "Enviar TUDO (Fornecedor e CD)", twipsRect(180, 360, 5900, 300));
    // One option is checked from the start, so confirma has a choice to act on even if the user
    // touches nothing.
    m_optTudo->setChecked(true);
    m_optFornecedor = placedOption(m_envio, "OPT_FORNECEDOR", "Enviar apenas os produtos em branco para o FORNECEDOR", twipsRect(180, 690, 5900, 300));
    placedOption(m_envio, "OPT_CD", "Enviar apenas os produtos em amarelo para CD", twipsRect(180, 1020, 5900, 300));
    m_optAprova = placedOption(m_envio, "opt_aprova", "Enviar para APROVAÇÃO", twipsRect(180, 1350, 5900, 300));
    placedOption(m_envio, "opt_Rascunho", "Salvar Rascunho (Editar Depois)", twipsRect(180, 1680, 5900, 300));
    m_optRecusar = placedOption(m_envio, "opt_recusar", "Cancelar/Recusar Pedido", twipsRect(180, 2010, 5900, 300));
    // Hidden to begin with, though confirma already handles it like the other options.
    m_optRecusar->hide();
    m_avisoCaixa = placedLabel(m_envio, "lbl_aviso_cx", QStringLiteral("ATENÇÃO - Esse fornecedor só aceita pedidos em cx/fd"),
                               twipsRect(180, 2400, 5900, 540));
    m_avisoCaixa->setWordWrap(true);
    m_avisoCaixa->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_avisoCaixa->hide();
    placedButton(m_envio, "CMD_CONFIRMA", "CONFIRMAR", twipsRect(180, 3060, 2800, 600));
    placedButton(m_envio, "CMD_CANCELAR", "CANCELAR", twipsRect(3240, 3060, 2800, 600));
}

void Pedido_Valida_Grid::criaQuadroGiro()
{
    QGroupBox* giro = m_quadroGiro = quadro(this, "frm_Giro", "Selecione a Fórmula do Giro desejada", twipsRect(2520, 540, 6000, 2700));
    placedOption(giro, "OPT_GIRO_MEDIA3", "Média ultimos 3 meses (Padrão)", twipsRect(180, 330, 5600, 300));
    placedOption(giro, "OPT_GIRO_MEDIAP", "Média periodo especifico", twipsRect(180, 690, 2800, 300));
    // The starting choice, and the same formula that calculaFormulaGiro begins with before it
    // looks at the options.
    placedOption(giro, "opt_giro_Max3", "Máxima ultimos 3 meses ", twipsRect(180, 1110, 5600, 300))->setChecked(true);
    placedOption(giro, "OPT_GIRO_MAXP", "Máxima periodo especifico", twipsRect(180, 1470, 2800, 300));
    // Each pass builds the two month boxes of one period formula, 30 twips above the top of its
    // option. The first box ends at 3060 + 1100 = 4160 and the second starts at 4620, with "Até"
    // between them.
    for (auto [nome1, nome2, y] : {std::tuple{"txt_PeriodoMedia1", "txt_PeriodoMedia2", 660}, std::tuple{"txt_PeriodoMax1", "txt_PeriodoMax2", 1440}}) {
        // Months as mm/aaaa: the mask takes digits only; the month itself is checked when the rates are computed.
        for (auto [nome, x] : {std::pair{nome1, 3060}, std::pair{nome2, 4620}})
            placedBox(giro, nome, 7, twipsRect(x, y, 1100, 315))->setInputMask(QStringLiteral("99/9999;_"));
        placedLabel(giro, "", QStringLiteral("Até"), twipsRect(4200, y + 30, 400, 270));
    }
    placedButton(giro, "cmd_Giro_Calcular", "Calcular", twipsRect(1200, 2040, 1600, 450));
    placedButton(giro, "CMD_GIRO_CANCELAR", "Cancelar", twipsRect(3120, 2040, 1600, 450));
}

void Pedido_Valida_Grid::criaQuadroPreco()
{
    QGroupBox* preco = m_quadroPreco = quadro(this, "Frame_Preco", "Alteração de Preço", twipsRect(2340, 8280, 10200, 1900));
    int x = 150;
    // The names must match kCaixasDePreco, through which the boxes are filled and cleared. With a
    // step of 1230 the eighth box starts at 8760 and ends at 9930, inside the frame's 10200.
    for (auto [texto, nome] : {std::pair{"Venda", "TXT_VENDA"}, std::pair{"Mkup", "TXT_MKUP"}, std::pair{"Compra", "TXT_COMPRA"},
                               std::pair{"CUSTO BASE", "TXT_BASE"}, std::pair{"DESC", "TXT_DESC"}, std::pair{"IPI", "TXT_IPI"},
                               std::pair{"MVA", "TXT_MVA"}, std::pair{"FRETE", "TXT_FRETE"}}) {
        placedLabel(preco, "", QString::fromUtf8(texto), twipsRect(x, 330, 1200, 270));
        // This text is set before ligaControles connects textChanged, so it starts no calculation.
        placedBox(preco, nome, 0, twipsRect(x, 630, 1170, 315))->setText(QStringLiteral("000,00"));
        x += 1230;
    }
    // Never meant to be seen, but needed: abreQuadroPreco stores the product's code here and
    // salvaPreco reads it back to know which product to save.
    placedLabel(preco, "LBL_CODIGO", QString(), twipsRect(150, 1080, 1200, 270))->hide();
    placedButton(preco, "CMD_PRECO_SALVA", "Salvar", twipsRect(6300, 1170, 1700, 450));
    placedButton(preco, "CMD_PRECO_CANCELA", "Cancelar", twipsRect(8160, 1170, 1700, 450));
}

void Pedido_Valida_Grid::criaQuadroFoto()
{
    QGroupBox* foto = quadro(this, "Frame_FOTO", "", kPainelLateral);
    m_quadroFoto = foto;
    // The photo box gets the frame as its first argument and is held by a unique_ptr member, so it
    // goes when the window's members do.
    m_foto = std::make_unique<ProductPhotoBox>(foto, twipsRect(90, 120, 5220, 5100));
    auto* imagem = new QLabel(foto);
    imagem->setObjectName(QStringLiteral("Image1"));
    imagem->setGeometry(twipsRect(90, 120, 5220, 5100));
    // Covers the same area as the photo box, so it is kept hidden.
    imagem->hide();
    // Three buttons of 1700 twips with gaps of 60; the last ends at 5310, inside the frame's 5400.
    placedButton(foto, "cmd_AtualizaTodasFotos", "Atualiza Todas Fotos", twipsRect(90, 5340, 1700, 780));
    placedButton(foto, "cmd_AtualizaFoto", "Atualiza Foto Item", twipsRect(1850, 5340, 1700, 780));
    placedButton(foto, "cmd_FotoErrada", "Avisar Erro de Foto", twipsRect(3610, 5340, 1700, 780));
}

} // namespace faunora
