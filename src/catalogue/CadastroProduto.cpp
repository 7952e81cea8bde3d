/*
 * Edits one product record: loads it by the code in txt_codigoLive, reworks the cost and loyalty
 * figures as the user types, and saves or releases it. Search, Previous and Next put a code in
 * that box and call carrega, which fills the form. mostraProduto ends by taking a snapshot in
 * m_guarda and a new m_chaveGravacao; tela sends both with the typed texts to SalvaProduto.
 * m_carregado tells whether a product is on screen, and m_origem which list Previous and Next
 * walk. Other screens get their input through the shared Parametro.
 */
#include "catalogue/CadastroProduto.h"

#include "catalogue/ProductCategories.h"
#include "catalogue/ProductCost.h"
#include "catalogue/ProductRecord.h"
#include "catalogue/FormBoxes.h"
#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/LoyaltyFactors.h"
#include "core/routines/ProductPhoto.h"
#include "core/routines/ProductPhotoBox.h"
#include "core/routines/SaveKey.h"
#include "core/screens/EventHook.h"
#include "core/screens/GridRowSource.h"
#include "core/screens/ScreenParts.h"
#include "imaging/PictureBox.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QTreeWidget>

#include <vector>

namespace faunora {

namespace {

// The two origins that m_origem can name for Previous and Next. "PEDIDOS" comes from the caller
// through Parametro(1) and walks the order preview's grid; "LISTA" is set by pesquisa and walks
// the codes held in m_lista.
const QString kPedidos = QStringLiteral("PEDIDOS");
const QString kLista = QStringLiteral("LISTA");
constexpr int kColunaCodigo = 10;   // the order preview's product code column
constexpr int kUltimaColuna = 13;   // the last column painted for an inactivated line

// A null stays an empty box rather than "0.00", so a price that was not set can be told from a
// price of zero.
QString duasCasas(const QVariant& v) { return v.isNull() ? QString() : Format(v, QStringLiteral("0.00")); }
// A stored number in the regional form the boxes are typed in ("1,25"): with a point it would read
// as thousands.
QString comoGuardado(const QVariant& v)
{
    if (v.isNull())
        return {};
    return v.typeId() == QMetaType::Double ? CStr(v.toDouble()) : v.toString();
}

} // namespace

CadastroProduto::CadastroProduto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CadastroProduto"));
    setWindowTitle(QStringLiteral("Cadastro Produto - Para buscar outro produto, pressione [F10]"));
    setFixedSize(1100, 665);
    montaTopo();
    montaProduto();
    montaPreco();
    montaFornecedor();
    montaDimensoes();
    montaEcommerce();
    montaAplicativo();
    // This comes after the panels because it looks the boxes up in m_boxes, where campo has put
    // them. The lists and the product are not loaded here but in showEvent.
    ligaCalculos();
    teclas();
}

// The owning pointer in m_foto needs the full type of ProductPhotoBox to delete it, and this
// source file includes its header.
CadastroProduto::~CadastroProduto() = default;

// Builds a text box and registers it in m_boxes under its name, the key by which texto and poe
// find it. Those two use the pointer without a test, so a name passed to them must have been
// registered here. The label sits 18 above the box: for a box at y 40 it runs from 22 to 38.
// Combos and check boxes are not registered, so code that loops over m_boxes has to deal with them
// separately.
QLineEdit* CadastroProduto::campo(QWidget* frame, const char* name, const QString& label, QRect at, int maxLength)
{
    QLineEdit* box = caixaRotulada(frame, QString::fromLatin1(name), label,
                                   QRect(at.x(), at.y() - 18, at.width() + 40, 16), at, maxLength);
    m_boxes.insert(QString::fromLatin1(name), box);
    return box;
}

// A typed text longer than its column would make the database refuse the whole save.
QComboBox* CadastroProduto::lista(QWidget* frame, const char* name, const QString& label, QRect at, int maxLength)
{
    makeLabel(frame, label)->setGeometry(at.x(), at.y() - 18, at.width(), 16);
    auto* combo = new QComboBox(frame);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->lineEdit()->setMaxLength(maxLength);
    // A typed text counts as the value, read through currentText, but Enter does not add it to the
    // choices.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setGeometry(at);
    return combo;
}

QCheckBox* CadastroProduto::marca(QWidget* frame, const char* name, const QString& caption, QRect at)
{
    auto* box = new QCheckBox(caption, frame);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(at);
    return box;
}

void CadastroProduto::montaTopo()
{
    makeLabel(this, QStringLiteral("Descr"))->setGeometry(10, 14, 45, 18);
    campo(this, "txt_Descr", QString(), QRect(60, 10, 560, 24), 120);
    aoEvento(m_boxes.value("txt_Descr"), QEvent::MouseButtonDblClick, [this] { copia(texto("txt_Descr")); }, true);
    m_inativo = marca(this, "chk_Inativo", QStringLiteral("Inativo Compra"), QRect(635, 12, 140, 22));
    m_aguardando = makeLabel(this, textoAguardando(0), QStringLiteral("lbl_cadastroNovo"));
    m_aguardando->setGeometry(785, 4, 310, 36); // two lines where the count needs them
    m_aguardando->setWordWrap(true);
    m_aguardando->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    m_aguardando->hide();

    m_anterior = makeButton(this, QStringLiteral("cmd_Anterior"), QStringLiteral("<< Anterior"));
    m_anterior->setGeometry(10, 44, 110, 28);
    m_proximo = makeButton(this, QStringLiteral("cmd_proximo"), QStringLiteral("Próximo >>"));
    m_proximo->setGeometry(125, 44, 110, 28);
    m_anterior->hide();
    m_proximo->hide();
    connect(m_anterior, &QPushButton::clicked, this, &CadastroProduto::anterior);
    connect(m_proximo, &QPushButton::clicked, this, &CadastroProduto::proximo);

    auto* salvar = makeButton(this, QStringLiteral("CMD_Salvar"), QStringLiteral("Salvar"));
    salvar->setGeometry(560, 44, 120, 28);
    connect(salvar, &QPushButton::clicked, this, &CadastroProduto::salvar);
    auto* cancelar = makeButton(this, QStringLiteral("CMD_Cancelar"), QStringLiteral("Desfazer Alterações"));
    cancelar->setGeometry(685, 44, 160, 28);
    connect(cancelar, &QPushButton::clicked, this, &CadastroProduto::desfazer);
    m_liberar = makeButton(this, QStringLiteral("cmd_liberarCadastro"), QStringLiteral("Libera Cadastro"));
    m_liberar->setGeometry(850, 44, 140, 28);
    m_liberar->hide();
    connect(m_liberar, &QPushButton::clicked, this, &CadastroProduto::liberar);

    // Holds the codes of a search that answered with several products. It stays hidden; its
    // current row is the position from which Previous and Next move on.
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("List1"));
    m_lista->setGeometry(995, 44, 100, 28);
    m_lista->hide();

    // The values of the loaded product, never shown.
    const auto guardaLabel = [this](const char* name) {
        QLabel* l = makeLabel(this, QString(), QString::fromLatin1(name));
        l->hide();
        return l;
    };
    m_lblVenda = guardaLabel("LBL_VENDA");
    m_lblCompra = guardaLabel("LBL_COMPRA");
    m_lblConfig4 = guardaLabel("LBL_CONFIG4");
    m_lblVendaFidelidade = guardaLabel("LBL_VendaFidelidade");
    m_lblUnidade = guardaLabel("LBL_UNIDADE");
    // The five labels above are filled from m_guarda. This one is read back: anterior, proximo and
    // pintaLinhaInativa choose their course by its text.
    m_origem = guardaLabel("LBL_ORIGEM");
}

void CadastroProduto::montaProduto()
{
    auto* f = new QGroupBox(QStringLiteral("Produto Live"), this);
    f->setObjectName(QStringLiteral("Frame_Produto"));
    f->setGeometry(10, 80, 540, 130);
    campo(f, "txt_codigoLive", QStringLiteral("Código"), QRect(10, 40, 90, 24))->setReadOnly(true);
    campo(f, "txt_CodBar", QStringLiteral("EAN"), QRect(105, 40, 130, 24))->setReadOnly(true);
    campo(f, "TXT_UNIDADE", QStringLiteral("UNID"), QRect(240, 40, 60, 24), 6);
    campo(f, "txt_Trib", QStringLiteral("Tributo Venda Loja"), QRect(305, 40, 110, 24))->setReadOnly(true);
    campo(f, "txt_NCM", QStringLiteral("NCM"), QRect(420, 40, 110, 24), 10);
    m_grupo = lista(f, "combo_Config2", QStringLiteral("Grupo"), QRect(10, 93, 250, 24), 40);
    m_modelo = lista(f, "combo_config3", QStringLiteral("Modelo"), QRect(270, 93, 260, 24), 60);
}

void CadastroProduto::montaPreco()
{
    auto* f = new QGroupBox(QStringLiteral("Alteração de Preço"), this);
    f->setObjectName(QStringLiteral("Frame_Preco"));
    f->setGeometry(560, 80, 530, 250);
    campo(f, "TXT_BASE", QStringLiteral("CUSTO BASE"), QRect(10, 40, 80, 24));
    campo(f, "TXT_DESC", QStringLiteral("DESC"), QRect(95, 40, 75, 24));
    campo(f, "TXT_IPI", QStringLiteral("IPI"), QRect(175, 40, 75, 24));
    campo(f, "TXT_MVA", QStringLiteral("MVA"), QRect(255, 40, 75, 24));
    campo(f, "TXT_FRETE", QStringLiteral("FRETE"), QRect(335, 40, 80, 24));
    // Read-only because the value is a result: CalculaCusto writes it from the cost boxes. The
    // markups and the loyalty and ecommerce prices below are locked for the same reason, being
    // written by one of the two calculations.
    campo(f, "TXT_COMPRA", QStringLiteral("CUSTO FINAL"), QRect(420, 40, 95, 24))->setReadOnly(true);
    campo(f, "TXT_VENDA", QStringLiteral("Venda Loja"), QRect(10, 93, 80, 24));
    campo(f, "TXT_MKUP", QStringLiteral("Mkup"), QRect(95, 93, 75, 24))->setReadOnly(true);
    m_programar = marca(f, "chk_dataAlteracao", QStringLiteral("Programar Alteração"), QRect(185, 93, 180, 24));
    m_fidelidade = lista(f, "combo_fidelidade", QStringLiteral("Classe Fidelidade"), QRect(10, 146, 130, 24), 10);
    campo(f, "txt_VendaFidelidade", QStringLiteral("Venda Fide"), QRect(150, 146, 80, 24))->setReadOnly(true);
    campo(f, "TXT_MKUPFIDELIDADE", QStringLiteral("Mkup Fide"), QRect(240, 146, 80, 24))->setReadOnly(true);
    // Set before ligaCalculos connects the box, so this first value starts no calculation.
    campo(f, "txt_fator_ecommerce", QStringLiteral("Fator Ecom"), QRect(10, 199, 80, 24))->setText(QStringLiteral("1"));
    campo(f, "txt_venda_ecommerce", QStringLiteral("Venda Ecom"), QRect(95, 199, 80, 24))->setReadOnly(true);
    campo(f, "txt_mkup_ecommerce", QStringLiteral("Mkup Ecom"), QRect(180, 199, 80, 24))->setReadOnly(true);
    auto* promo = makeButton(f, QStringLiteral("cmd_Promo_Ecommerce"), QStringLiteral("Ver Promo Ecommerce/app"));
    promo->setGeometry(275, 197, 200, 28);
    connect(promo, &QPushButton::clicked, this, [this] {
        // The other screen takes the product from Parametro(0), so the code has to be there before
        // it opens.
        Parametro[0] = texto("txt_codigoLive");
        openScreenModal(QStringLiteral("CadastroProduto_Promo_Ecommerce"), this);
    });
}

void CadastroProduto::montaFornecedor()
{
    auto* f = new QGroupBox(QStringLiteral("Fornecedor"), this);
    f->setObjectName(QStringLiteral("Frame_Fornecedor"));
    f->setGeometry(10, 215, 540, 125);
    campo(f, "txt_CodigoFornecedor", QStringLiteral("Codigo Fornecedor"), QRect(10, 40, 130, 24), 40);
    campo(f, "txt_CNPJ", QStringLiteral("CNPJ"), QRect(150, 40, 150, 24), 20);
    campo(f, "txt_UnidadeFornecedor", QStringLiteral("Unidade Nota"), QRect(310, 40, 90, 24), 6);
    campo(f, "txt_FatorConversao", QStringLiteral("Fator Conversão"), QRect(410, 40, 120, 24), 20);
    campo(f, "txt_Razao", QStringLiteral("Razão Social"), QRect(10, 93, 520, 24), 120);
}

void CadastroProduto::montaDimensoes()
{
    auto* f = new QGroupBox(QStringLiteral("Dimensões em CM / KG"), this);
    f->setObjectName(QStringLiteral("Frame_Dimensoes"));
    f->setGeometry(10, 345, 540, 125);
    campo(f, "txt_Altura", QStringLiteral("Altura"), QRect(10, 40, 95, 24));
    campo(f, "txt_Largura", QStringLiteral("Largura"), QRect(115, 40, 95, 24));
    campo(f, "txt_Comprimento", QStringLiteral("Comprimento"), QRect(220, 40, 95, 24));
    campo(f, "txt_PesoBruto", QStringLiteral("Peso Bruto"), QRect(325, 40, 95, 24));
    campo(f, "txt_PesoLiquido", QStringLiteral("Peso Liquido"), QRect(430, 40, 100, 24));
    campo(f, "txt_MultiploCompra", QStringLiteral("Qtd por Cx/Fd"), QRect(10, 93, 95, 24));
    QLineEdit* url = campo(f, "txt_UrlFoto", QStringLiteral("urlFoto"), QRect(115, 93, 415, 24), 255);
    aoEvento(url, QEvent::MouseButtonDblClick, [this] { copia(texto("txt_UrlFoto")); }, true);
}

void CadastroProduto::montaEcommerce()
{
    auto* f = new QGroupBox(QStringLiteral("Ecommerce"), this);
    f->setObjectName(QStringLiteral("Frame_Ecommerce"));
    f->setGeometry(560, 335, 530, 320);
    m_integra = marca(f, "chk_IntegraEcommerce", QStringLiteral("Integra Ecommerce"), QRect(10, 22, 170, 22));
    m_bloqueado = marca(f, "chk_BloqueadoEcommerce", QStringLiteral("Bloqueado Ecommerce"), QRect(190, 22, 190, 22));
    m_foto = std::make_unique<ProductPhotoBox>(f, QRect(10, 50, twips(1920), twips(1920)));
    aoEvento(m_foto->box(), QEvent::MouseButtonDblClick, [this] {
        // The photo screen is given the barcode, in Parametro(20), and not the product code that
        // the other screens get in Parametro(0).
        Parametro[20] = texto("txt_CodBar");
        openScreenModal(QStringLiteral("CadastroProdutoFoto"), this);
    }, true);
    auto* atualiza = makeButton(f, QStringLiteral("cmd_AtualizaFoto"), QStringLiteral("Foto"));
    atualiza->setGeometry(10, 50 + twips(1920) + 8, twips(1920), 28);
    connect(atualiza, &QPushButton::clicked, this, &CadastroProduto::atualizaFoto);
    makeLabel(f, QStringLiteral("Categorias Ecommerce"), QStringLiteral("Label_Categorias"))->setGeometry(180, 50, 340, 16);
    m_arvore = new QTreeWidget(f);
    m_arvore->setObjectName(QStringLiteral("Tree1"));
    m_arvore->setHeaderHidden(true);
    m_arvore->setGeometry(180, 70, 340, 130);
    connect(m_arvore, &QTreeWidget::itemDoubleClicked, this, &CadastroProduto::associaCategoria);
    m_categorias = new QListWidget(f);
    m_categorias->setObjectName(QStringLiteral("List_CategoriaEcommerce"));
    m_categorias->setGeometry(180, 205, 340, 105);
    // The slot takes no item and works on the current row, which the double-click has just set.
    connect(m_categorias, &QListWidget::itemDoubleClicked, this, &CadastroProduto::removeCategoria);
}

void CadastroProduto::montaAplicativo()
{
    auto* f = new QGroupBox(QStringLiteral("Aplicativo"), this);
    f->setObjectName(QStringLiteral("Frame_Rappi"));
    f->setGeometry(10, 475, 540, 105);
    m_rappi = marca(f, "chk_Rappi", QStringLiteral("Vende no APP"), QRect(10, 22, 150, 22));
    m_corredor = lista(f, "combo_RappiCorredor", QStringLiteral("Corredor"), QRect(10, 68, 250, 24), 80);
    m_subCorredor = lista(f, "combo_RappiSubCorredor", QStringLiteral("SubCorredor"), QRect(270, 68, 160, 24), 80);
    campo(f, "txt_fator_app", QStringLiteral("Fator APP"), QRect(440, 68, 90, 24))->setText(QStringLiteral("1"));
}

// Connects the input boxes to the two calculations. Cost follows each change of text, while
// loyalty, which has to look up a factor, waits for editingFinished, that is, Enter or the focus
// leaving the box. The boxes that CalculaCusto writes must stay out of this list: connected here,
// its own results would make it call itself again.
void CadastroProduto::ligaCalculos()
{
    for (const char* n : {"TXT_BASE", "TXT_DESC", "TXT_IPI", "TXT_MVA", "TXT_FRETE", "TXT_VENDA"}) {
        connect(m_boxes.value(n), &QLineEdit::textChanged, this, &CadastroProduto::CalculaCusto);
        connect(m_boxes.value(n), &QLineEdit::editingFinished, this, &CadastroProduto::CalculaFidelidade);
    }
    connect(m_boxes.value("txt_fator_ecommerce"), &QLineEdit::textChanged, this, &CadastroProduto::CalculaCusto);
    connect(m_fidelidade, &QComboBox::currentTextChanged, this, [this] {
        // Cost goes first because CalculaFidelidade reads the TXT_COMPRA that CalculaCusto has
        // just written.
        CalculaCusto();
        CalculaFidelidade();
    });
}

void CadastroProduto::teclas()
{
    installKeyPreview(this, [this](QKeyEvent* k) {
        switch (k->key()) {
        case Qt::Key_F10:
            pesquisa();
            return true;
        case Qt::Key_F3:
            abreVista(QStringLiteral("EstoqueRapido"));
            return true;
        case Qt::Key_F4:
            abreVista(QStringLiteral("GiroRapido"));
            return true;
        default:
            return false;
        }
    });
}

// Does the loading on the first show. A window can get further show events, for instance when it
// is hidden and shown again, and a second run would wipe the user's edits; m_aberto stops that.
// The caller has to set Parametro(0) and Parametro(1) before showing the window.
void CadastroProduto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_aberto)
        return;
    m_aberto = true;
    // Copied at once because Parametro is shared: abreVista later puts the description in
    // Parametro(1), and the origin would be lost.
    m_origem->setText(Parametro[1].toString());
    m_anterior->show();
    m_proximo->show();
    // The combos are filled before carrega since filling them empties their edit text, which would
    // wipe the values of a loaded product.
    CarregaCombos();
    CarregaCategorias();
    bool ok = false;
    const qlonglong codigo = Parametro[0].toString().trimmed().toLongLong(&ok);
    // A text that is not a whole number, is too large for one, or is zero or less leaves the form
    // empty, ready for a search. A code such as "00123" goes into the box as "123".
    if (ok && codigo > 0) {
        poe("txt_codigoLive", QString::number(codigo));
        carrega();
    }
}

QString CadastroProduto::texto(const char* name) const { return m_boxes.value(QString::fromLatin1(name))->text(); }

void CadastroProduto::poe(const char* name, const QString& text) { m_boxes.value(QString::fromLatin1(name))->setText(text); }

void CadastroProduto::CarregaCombos()
{
    // The namespace is spelled out because the member of the same name hides the free function;
    // without it the method would name itself. The same holds for CalculaCusto, CalculaFidelidade,
    // associaCategoria and removeCategoria.
    const ListasCadastro l = faunora::CarregaCombos();
    const auto enche = [](QComboBox* c, const QStringList& itens) {
        const QSignalBlocker b(c);
        c->clear();
        c->addItems(itens);
        // Adding items to an empty combo selects the first one. Index -1 and an empty edit text
        // undo that, so no group or class appears chosen before a product is loaded.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    };
    enche(m_grupo, l.grupos);
    enche(m_modelo, l.modelos);
    enche(m_corredor, l.corredores);
    enche(m_subCorredor, l.subCorredores);
    enche(m_fidelidade, l.classesFidelidade);
}

// Loads whatever code txt_codigoLive holds, so a caller that moves to another product has to set
// that box first. Edits not yet saved are replaced.
void CadastroProduto::carrega()
{
    CarregaProduto();
    CarregaCategoriasProduto();
}

void CadastroProduto::CarregaProduto()
{
    const std::optional<QSqlRecord> r = lerProduto(texto("txt_codigoLive"));
    if (r)
        mostraProduto(*r);
    else
        limpaProduto();
}

// Fills the form from a record in a fixed order: texts with signals blocked, then the two
// calculations, then the photo, and last the snapshot and save key. The snapshot has to follow the
// calculations, because it is read from the screen and must hold their results.
void CadastroProduto::mostraProduto(const QSqlRecord& r)
{
    {
        // The figures are worked out once below, not on every box the load fills.
        std::vector<QSignalBlocker> quietos;
        // Room for the boxes plus one for the loyalty combo, the other control whose changes start
        // a calculation. The blockers end with this scope, so the boxes react to typing again once
        // it closes.
        quietos.reserve(size_t(m_boxes.size()) + 1);
        for (QLineEdit* b : std::as_const(m_boxes))
            quietos.emplace_back(b);
        quietos.emplace_back(m_fidelidade);
        // A null reads as 0 here, so a record without a release mark also shows the release
        // button.
        m_liberar->setVisible(r.value("cadastroLiberado").toInt() == 0);
        const QString unidade = r.value("unidade").toString();
        // Inactive for purchase is not a column of its own in this form: it shows as the unit
        // "IN", in capitals or not.
        m_inativo->setChecked(unidade.toUpper() == u"IN");
        poe("txt_Descr", r.value("descr").toString());
        poe("txt_CodBar", r.value("cod_alt").toString());
        poe("TXT_UNIDADE", unidade);
        poe("txt_Trib", comoGuardado(r.value("TRIBUT")));
        poe("txt_NCM", comoGuardado(r.value("CODIGONCM")));
        m_grupo->setEditText(r.value("config2").toString());
        m_modelo->setEditText(r.value("config3").toString());
        const std::pair<const char*, const char*> precos[] = {
            {"TXT_COMPRA", "PRCOMPRA"}, {"TXT_BASE", "prcompra_base"}, {"TXT_DESC", "prcompra_DESCONTO"},
            {"TXT_IPI", "prcompra_IPI"}, {"TXT_MVA", "prcompra_MVA"}, {"TXT_FRETE", "prcompra_FRETE"},
            {"TXT_VENDA", "preco"}, {"txt_fator_ecommerce", "PRECO_ECOMMERCE_FATOR"}, {"txt_fator_app", "PRECO_APP_FATOR"}};
        for (const auto& [box, coluna] : precos)
            poe(box, duasCasas(r.value(coluna)));
        m_fidelidade->setEditText(r.value("CONFIG4").toString());
        // These are shown with the decimals they were stored with. A weight of 0.125 cut to two
        // decimals would lose its last digit, and tela passes the texts of the boxes on to the
        // save.
        const std::pair<const char*, const char*> textos[] = {
            {"txt_CNPJ", "cnpj_fornecedor"}, {"txt_Razao", "nome_fornecedor"}, {"txt_CodigoFornecedor", "codigo_fornecedor"},
            {"txt_FatorConversao", "fator_conversao"}, {"txt_UnidadeFornecedor", "unidade_fornecedor"},
            {"txt_Altura", "altura"}, {"txt_Largura", "largura"}, {"txt_Comprimento", "comprimento"},
            {"txt_PesoBruto", "peso"}, {"txt_PesoLiquido", "peso_liquido"}, {"txt_MultiploCompra", "QTDMULTCPR"},
            {"txt_UrlFoto", "urlFoto"}};
        for (const auto& [box, coluna] : textos)
            poe(box, comoGuardado(r.value(coluna)));
    }
    m_rappi->setEnabled(true);
    m_integra->setEnabled(true);
    m_rappi->setChecked(r.value("Rappi").toInt() != 0);
    m_corredor->setEditText(corredorDoProduto(r.value("idcategoriasOpa"), r.value("descricao")));
    m_subCorredor->setEditText(comoGuardado(r.value("RappiSubCorredor")));
    m_integra->setChecked(r.value("integraEcommerce").toBool());
    m_bloqueado->setChecked(r.value("BloqueadoEcommerce").toInt() != 0);
    // Works out the final cost, the markup and the ecommerce figures now that the boxes are full.
    // It comes before CalculaFidelidade, which starts from the final cost.
    CalculaCusto();
    mostraAguardando(aguardandoLiberacao(m_modelo->currentText()));
    CalculaFidelidade();
    // A product without a published address must not keep the previous product's photo on show.
    if (texto("txt_UrlFoto").isEmpty())
        m_foto->box()->clear();
    else
        m_foto->CarregaFoto(texto("txt_CodBar"));
    m_carregado = true;
    // A key for the saves of this load. It stays the same while a save fails, so that a second try
    // can be recognised as the same one and answered with JaGravada.
    m_chaveGravacao = newSaveKey();
    guarda(guardaDaTela(tela()));
    // The unit is taken from the record and not from its box, which cuts a text at 6 characters.
    // It has to follow guarda, which replaces the whole of m_guarda.
    m_guarda.unidade = r.value("unidade").toString();
    m_lblUnidade->setText(m_guarda.unidade);
}

// A code that finds no product must not leave the previous one on screen, ready to be saved under it.
void CadastroProduto::limpaProduto()
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (it.key() != u"txt_codigoLive")
            it.value()->clear();
    // The combos are not in m_boxes and need a loop of their own. The blocker matters for
    // m_fidelidade, whose change would otherwise run both calculations.
    for (QComboBox* c : {m_grupo, m_modelo, m_fidelidade, m_corredor, m_subCorredor}) {
        const QSignalBlocker b(c);
        c->setEditText(QString());
    }
    for (QCheckBox* c : {m_inativo, m_integra, m_bloqueado, m_rappi})
        c->setChecked(false);
    m_liberar->hide();
    m_aguardando->hide();
    m_foto->box()->clear();
    // From here salvar, liberar and associaCategoria refuse to work until a product has been
    // loaded. The state is reset before the message, which holds the method up until it is closed.
    m_carregado = false;
    guarda(GuardaProduto{});
    MsgBox(QStringLiteral("Produto não encontrado"), vbOKOnly + vbExclamation, QStringLiteral("Cadastro Produto"));
}

// Replaces the snapshot of the product as loaded or last saved, and keeps the hidden labels in
// step with it. tela passes m_guarda on, so SalvaProduto receives the earlier values beside the
// present ones. Code that sets a field of m_guarda directly has to update its label too, as
// mostraProduto does for the unit.
void CadastroProduto::guarda(const GuardaProduto& g)
{
    m_guarda = g;
    m_lblVenda->setText(g.venda);
    m_lblCompra->setText(g.compra);
    m_lblConfig4->setText(g.config4);
    m_lblVendaFidelidade->setText(g.vendaFidelidade);
    m_lblUnidade->setText(g.unidade);
}

void CadastroProduto::mostraAguardando(int quantidade)
{
    m_aguardando->setText(textoAguardando(quantidade));
    m_aguardando->setVisible(quantidade > 0);
}

// Passes the texts of the boxes to the free function and writes its four results back. The struct
// is filled by position, so the order of the texts here must match the order of its fields.
// TXT_COMPRA and the other three results go in as well as out.
void CadastroProduto::CalculaCusto()
{
    FigurasCusto f{texto("TXT_BASE"), texto("TXT_DESC"), texto("TXT_IPI"), texto("TXT_MVA"), texto("TXT_FRETE"),
                   texto("TXT_VENDA"), texto("txt_fator_ecommerce"), texto("TXT_COMPRA"), texto("TXT_MKUP"),
                   texto("txt_venda_ecommerce"), texto("txt_mkup_ecommerce")};
    faunora::CalculaCusto(f);
    poe("TXT_COMPRA", f.compra);
    poe("TXT_MKUP", f.mkup);
    poe("txt_venda_ecommerce", f.vendaEcommerce);
    poe("txt_mkup_ecommerce", f.mkupEcommerce);
}

// Works out the loyalty price and markup from the sale price, the final cost and a factor. The
// factor is looked up with the class now in the combo, so a class just chosen counts before it is
// saved. TXT_COMPRA has to be up to date, hence the calls to CalculaCusto before this one.
void CadastroProduto::CalculaFidelidade()
{
    FigurasFidelidade f{texto("TXT_VENDA"), texto("TXT_COMPRA"), texto("txt_VendaFidelidade"), texto("TXT_MKUPFIDELIDADE")};
    const double fator = fatorDaFidelidade(BuscaFidelidade(texto("txt_codigoLive"), m_fidelidade->currentText(), QString()));
    faunora::CalculaFidelidade(f, fator);
    poe("txt_VendaFidelidade", f.vendaFidelidade);
    poe("TXT_MKUPFIDELIDADE", f.mkupFidelidade);
}

void CadastroProduto::pesquisa()
{
    // Reset first so that a search closed without a choice leaves "0" and the method returns.
    // Otherwise a code left by an earlier screen would be taken for the answer.
    Parametro[0] = 0;
    openScreenModal(QStringLiteral("Pesquisa_Produto"), this);
    const QString resposta = Parametro[0].toString();
    if (resposta.isEmpty() || resposta == u"0")
        return;
    // One code is loaded directly. Several come separated by commas: "101,205,309" gives three
    // rows in m_lista, 101 is loaded, and the origin becomes LISTA, so Next goes to 205 and then
    // to 309.
    if (!resposta.contains(u',')) {
        poe("txt_codigoLive", resposta);
    } else {
        m_lista->clear();
        m_lista->addItems(resposta.split(u','));
        m_lista->setCurrentRow(0);
        poe("txt_codigoLive", m_lista->item(0)->text());
        m_origem->setText(kLista);
    }
    carrega();
}

// The order preview's grid moves to the line, whose product code the screen takes.
void CadastroProduto::vaiParaLinha(GridRowSource* grade, int linha)
{
    grade->setCurrentRow(linha);
    Parametro[0] = grade->cellText(linha, kColunaCodigo);
    poe("txt_codigoLive", Parametro[0].toString());
}

// Goes back one product in the list named by m_origem. The grid wraps from row 1 to the last row:
// with a rowCount of 5, row 3 goes to 2 and row 1 goes to 4. The search list does not wrap and
// stays on its first code.
void CadastroProduto::anterior()
{
    const QString origem = m_origem->text();
    GridRowSource* grade = handedRowSource(this);
    if (origem == kPedidos && grade) {
        vaiParaLinha(grade, grade->currentRow() > 1 ? grade->currentRow() - 1 : grade->rowCount() - 1);
    } else if (origem == kLista && m_lista->currentRow() > 0) {
        m_lista->setCurrentRow(m_lista->currentRow() - 1);
        poe("txt_codigoLive", m_lista->currentItem()->text());
    }
    carrega();
}

// Goes forward one product, mirroring anterior. In the grid the last row wraps to row 1 and not to
// row 0: with a rowCount of 5, row 4 goes to 1. In the search list the move stops at the last
// code.
void CadastroProduto::proximo()
{
    const QString origem = m_origem->text();
    GridRowSource* grade = handedRowSource(this);
    if (origem == kPedidos && grade) {
        vaiParaLinha(grade, grade->currentRow() >= grade->rowCount() - 1 ? 1 : grade->currentRow() + 1);
    } else if (origem == kLista && m_lista->currentRow() >= 0 && m_lista->currentRow() < m_lista->count() - 1) {
        m_lista->setCurrentRow(m_lista->currentRow() + 1);
        poe("txt_codigoLive", m_lista->currentItem()->text());
    } else {
        // With nowhere to go, carrega is skipped, so edits typed into the present product stay as
        // they are.
        return;
    }
    carrega();
}

// Gathers the form into one value for the save and for guardaDaTela. Numbers go as the texts
// typed, with no check or conversion here. The markups and the ecommerce price are not included. A
// new field that is to be saved has to be read here and filled in mostraProduto.
TelaProduto CadastroProduto::tela() const
{
    TelaProduto t;
    t.codigo = texto("txt_codigoLive");
    t.descr = texto("txt_Descr");
    t.ncm = texto("txt_NCM");
    t.unidade = texto("TXT_UNIDADE");
    t.grupo = m_grupo->currentText();
    t.modelo = m_modelo->currentText();
    t.base = texto("TXT_BASE");
    t.desconto = texto("TXT_DESC");
    t.ipi = texto("TXT_IPI");
    t.mva = texto("TXT_MVA");
    t.frete = texto("TXT_FRETE");
    t.compra = texto("TXT_COMPRA");
    t.venda = texto("TXT_VENDA");
    t.programarAlteracao = m_programar->isChecked();
    t.classe = m_fidelidade->currentText();
    t.vendaFidelidade = texto("txt_VendaFidelidade");
    t.fatorEcommerce = texto("txt_fator_ecommerce");
    t.fatorApp = texto("txt_fator_app");
    t.cnpj = texto("txt_CNPJ");
    t.razao = texto("txt_Razao");
    t.codigoFornecedor = texto("txt_CodigoFornecedor");
    t.unidadeFornecedor = texto("txt_UnidadeFornecedor");
    t.fatorConversao = texto("txt_FatorConversao");
    t.altura = texto("txt_Altura");
    t.largura = texto("txt_Largura");
    t.comprimento = texto("txt_Comprimento");
    t.pesoBruto = texto("txt_PesoBruto");
    t.pesoLiquido = texto("txt_PesoLiquido");
    t.multiploCompra = texto("txt_MultiploCompra");
    t.inativo = m_inativo->isChecked();
    t.integraEcommerce = m_integra->isChecked();
    t.bloqueadoEcommerce = m_bloqueado->isChecked();
    t.rappi = m_rappi->isChecked();
    t.corredor = m_corredor->currentText();
    t.subCorredor = m_subCorredor->currentText();
    // The earlier values and the save key travel with the new ones, so the save works from this
    // one value without access to the window.
    t.guarda = m_guarda;
    t.chaveGravacao = m_chaveGravacao;
    return t;
}

// Saves the form and returns true when the product is stored, whether by this call or by an
// earlier try. False means that no product is loaded or that the save was not made; the form and
// the key then stay as they were, ready for another try. liberar relies on this result.
bool CadastroProduto::salvar()
{
    if (!m_carregado)
        return false;
    const TelaProduto t = tela();
    switch (SalvaProduto(t)) {
    case ResultadoGravacao::NaoGravada:
        return false;
    case ResultadoGravacao::JaGravada:
        carrega(); // the product as the earlier try left it, under a key of its own
        return true;
    case ResultadoGravacao::Gravada:
        break;
    }
    if (t.inativo)
        pintaLinhaInativa();
    // The old key now belongs to a finished save. Kept, it would make the next change look like a
    // repeat of this one.
    m_chaveGravacao = newSaveKey();
    // The snapshot comes from t, the values that were sent, so the next save is set against what
    // this one stored.
    guarda(guardaDaTela(t));
    return true;
}

// Repaints the product's line in the order preview after it was saved as inactive. It does so just
// when the window was opened from that preview and the grid is at hand.
void CadastroProduto::pintaLinhaInativa()
{
    GridRowSource* grade = handedRowSource(this);
    if (m_origem->text() != kPedidos || !grade)
        return;
    const int linha = grade->currentRow();
    // The search may have moved the form to another product while the grid stayed on its row.
    // Comparing the barcode in column 0 keeps the wrong line from being painted.
    if (grade->cellText(linha, 0) == texto("txt_CodBar")) {
        const QPalette p = QApplication::palette();
        grade->paintRow(linha, 0, kUltimaColuna, p.color(QPalette::ButtonText), p.color(QPalette::Window));
    }
}

// Reading the record again drops the edits and also renews the snapshot and the save key.
void CadastroProduto::desfazer() { carrega(); }

// Saves the product, releases it, and offers the next one that waits under the same text in the
// model combo. The order matters: the release is reached just when salvar returned true, and the
// count is taken after it.
void CadastroProduto::liberar()
{
    if (!m_carregado)
        return;
    // A product whose changes were refused or failed is not released as reviewed.
    if (!salvar() || !liberaCadastro(texto("txt_codigoLive")))
        return;
    const int pendentes = aguardandoLiberacao(m_modelo->currentText());
    // Nothing left to release for this model, so the notice and the button go and no question is
    // asked.
    if (pendentes <= 0) {
        m_aguardando->hide();
        m_liberar->hide();
        return;
    }
    mostraAguardando(pendentes);
    if (MsgBox(QStringLiteral("Fornecedor possui mais %1 produtos para Analisar o Cadastro.\r\nDeseja visualizar próximo item?")
                   .arg(pendentes),
               vbYesNo + vbQuestion, QStringLiteral("Liberar Cadastro"))
        == vbYes)
        ProximoNaoLiberado();
}

// Moves to the next product awaiting release that the lower-case free function finds for the
// current model. An empty answer leaves the present product on screen.
void CadastroProduto::ProximoNaoLiberado()
{
    const QString codigo = proximoNaoLiberado(m_modelo->currentText());
    if (codigo.isEmpty())
        return;
    poe("txt_codigoLive", codigo);
    carrega();
}

// Opens a side view on the present product, with its code in Parametro(0) and its description in
// Parametro(1). Both slots are overwritten, which does no harm to Previous and Next because
// showEvent has copied the origin to m_origem.
void CadastroProduto::abreVista(const QString& nomeTela)
{
    Parametro[0] = texto("txt_codigoLive");
    Parametro[1] = texto("txt_Descr");
    openScreenModal(nomeTela, this);
}

// The parameter hides the member function texto in here, so callers read the box first and pass
// its content.
void CadastroProduto::copia(const QString& texto)
{
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(texto);
    MsgBox(QStringLiteral("Copiado para Area de Transferencia\n\r") + texto, vbOKOnly);
}

void CadastroProduto::atualizaFoto()
{
    const QString codBar = texto("txt_CodBar");
    // The picture is read again just when the update reports success; otherwise the one on show
    // stays.
    if (AtualizaFotoProduto(codBar))
        m_foto->CarregaFoto(codBar);
}

// A category whose parent is not in the tree (inactive, missing or later in code order) goes to the root.
void CadastroProduto::CarregaCategorias()
{
    // Builds the tree in one pass. nos maps a category's code to its node, so a parent is found if
    // it has been read before its child: category 12 with parent 5 goes under 5 when 5 is already
    // there.
    m_arvore->clear();
    QHash<int, QTreeWidgetItem*> nos;
    for (const CategoriaLoja& c : categoriasAtivas()) {
        // For a code it does not hold, value gives a null pointer, and the next line then makes a
        // root node.
        QTreeWidgetItem* pai = c.pai.isNull() ? nullptr : nos.value(c.pai.toInt());
        auto* no = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(m_arvore);
        no->setText(0, c.descr);
        // The key is the code behind an "A", as in "A12". associaCategoria shows it in its
        // question and drops the first character to get 12 back.
        no->setData(0, Qt::UserRole, QStringLiteral("A%1").arg(c.codigo));
        nos.insert(c.codigo, no);
    }
}

void CadastroProduto::CarregaCategoriasProduto()
{
    m_categorias->clear();
    m_categorias->addItems(categoriasDoProduto(digitsOrNull(texto("txt_codigoLive").trimmed())));
}

// Ties the double-clicked category to the loaded product after a question. It returns without
// asking when there is no item, no loaded product or no usable code. The list is then read again
// rather than added to, so it shows what is stored.
void CadastroProduto::associaCategoria(QTreeWidgetItem* item)
{
    const QVariant produto = digitsOrNull(texto("txt_codigoLive").trimmed());
    if (!item || !m_carregado || produto.isNull())
        return;
    const QString chave = item->data(0, Qt::UserRole).toString();
    if (MsgBox(QStringLiteral("Deseja Associar a categoria \r\n") + chave + QStringLiteral(" - ") + item->text(0),
               vbYesNo + vbQuestion + vbDefaultButton1, QStringLiteral("Associar Categoria Ecommerce"))
        != vbYes)
        return;
    faunora::associaCategoria(produto, chave.mid(1).toInt());
    CarregaCategoriasProduto();
}

void CadastroProduto::removeCategoria()
{
    const QVariant produto = digitsOrNull(texto("txt_codigoLive").trimmed());
    QListWidgetItem* linha = m_categorias->currentItem();
    if (!linha || produto.isNull())
        return;
    // The second button, No, is the default here, so a stray Enter removes nothing; the question
    // for adding has Yes as its default.
    if (MsgBox(QStringLiteral("Deseja REMOVER a categoria \r\n") + linha->text(), vbYesNo + vbQuestion + vbDefaultButton2,
               QStringLiteral("REMOVER Categoria Ecommerce"))
        != vbYes)
        return;
    // The category's code is taken back out of the text of the line, so the lines made by
    // categoriasDoProduto and the reading in categoriaDaLinha have to agree on their form.
    faunora::removeCategoria(produto, categoriaDaLinha(linha->text()));
    CarregaCategoriasProduto();
}

} // namespace faunora
