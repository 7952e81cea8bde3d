/*
 * Builds the collector check window in code, gathers what the user chose into an EscolhasColetor
 * and turns the count file into a preview. The constructor lays out the frames first, because the
 * later steps size, hide and fill widgets that the earlier ones made. From then on the controls
 * themselves hold the state: escolhas reads them afresh at each call and poeEscolhas writes them
 * back. Processing goes through faltaEscolher, then chaveAprovada when goods come in from a
 * supplier, and then novaPrevia, which loads the count and hands back the dialog to show. The lamp
 * and the approval check both rest on contaItensAprovados.
 */
#include "receiving/Valida_Arquivo.h"

#include "core/ProcessContext.h"
#include "core/Version.h"
#include "core/screens/EventHook.h"
#include "core/screens/ScreenParts.h"
#include "platform/FileDialog.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ProgramPaths.h"
#include "platform/ScreenRegistry.h"
#include "receiving/CarregaContagem.h"
#include "receiving/ConfereNotaFiscal.h"
#include "receiving/NotasRecebidas.h"
#include "receiving/Valida_Grid.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <memory>

namespace faunora {

namespace {

// The key row runs from 780 to 1215 inside the frame, so it fits the taller height but not this
// one. The frame starts at 60, and 60 + 1365 = 1425 still clears the file frame, which begins at
// 1500.
constexpr int kSemChave = 825;  // the operation frame's height without the key row, in twips
constexpr int kComChave = 1365; // with it
// Also the top of the tools frame, which takes up the extra height: 8040 - 5880 - 120 = 2040
// twips.
constexpr int kAlturaSemFerramentas = 5880;
constexpr int kAlturaComFerramentas = 8040;
// Enforced by chaveAprovada only; the lamp shows a result for shorter keys too. A key matches when
// it is contained in a recorded one, so a very short piece could match an invoice that isn't
// meant.
constexpr int kTamanhoMinimoDaChave = 15;

// White means no key has been checked, red that no approved item matches the key, green that at
// least one does.
const QColor kLampadaApagada{255, 255, 255};
const QColor kLampadaRecusada{255, 0, 0};
const QColor kLampadaAprovada{0, 255, 0};

// One button of the tools frame. The button's object name and the screen it opens are kept apart
// because they can differ, as in the first two rows of the table.
struct Ferramenta {
    const char* nome;
    const char* titulo; // UTF-8
    const char* tela;   // the name it runs under (the catalogue's tools are registered by their button's name)
    bool modal;         // shown modally, rather than run with this window as its host
};

// Nine rows fill the frame's three lines of three. A tenth would start at 300 + 3 * 540 = 1920 and
// end at 2415, past the frame's 2040, so the heights above have to grow with the table.
const Ferramenta kFerramentas[] = {
    {"cmd_EC", "EC", "EcommercePedidos", true},
    {"cmd_DUN", "Código de Caixa (DUN)", "Valida_DUN", true},
    {"cmd_Dimensoes", "Planilha Dimensões", "cmd_Dimensoes", false},
    {"cmd_Categorias", "Planilha Categorias", "cmd_Categorias", false},
    {"cmd_AtualizaExcelProdutos", "Atualiza Produtos GDI", "cmd_AtualizaExcelProdutos", false},
    {"cmd_PlanilhaPreco", "Planilha de Preço Fornecedor", "cmd_PlanilhaPreco", false},
    {"cmd_UnidadeFator", "Altera Unidade e Fator", "cmd_UnidadeFator", false},
    {"cmd_Sub", "Produtos Substitutos", "cmd_Sub", false},
    {"cmd_PedidosEC", "Importa Pedidos e Clientes", "ImportaPedidosEcommerce", false},
};

// A caption with its list below takes 255 + 2505 = 2760 twips. Placed at 120 and 3000, the two
// lists end at 2880 and 5760, clear of each other and of the tools frame at 5880.
QListWidget* listaDeLojas(QWidget* parent, const QString& nome, const QString& rotulo, const QString& titulo, int topo)
{
    makeLabel(parent, titulo, rotulo)->setGeometry(twipsRect(120, topo, 3000, 255));
    auto* lista = new QListWidget(parent);
    lista->setObjectName(nome);
    lista->setGeometry(twipsRect(120, topo + 255, 3000, 2505));
    return lista;
}

// Where the collectors' count files are put: "COLETOR" in the program folder (the program folder
// itself while there is none).
QString pastaDasContagens()
{
    const QString pasta = programPath(QStringLiteral("COLETOR"));
    return QFileInfo(pasta).isDir() ? pasta : programPath(QString());
}

QString textoEscolhido(const QListWidget* lista)
{
    const QListWidgetItem* item = lista->currentItem();
    // A list can have a current item that isn't selected, so both are tested. An empty string
    // stands for no choice, which is what faltaEscolher looks for.
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace

Valida_Arquivo::Valida_Arquivo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Valida_Arquivo"));
    // The window deletes itself when closed, so it has to be created with new and no pointer to it
    // may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    montaListas();
    montaOperacao();
    montaArquivo();
    montaFerramentas();
    // Needed even though nothing has been toggled yet: the operation frame gets its position and
    // size only in mostraChave.
    mostraChave();
    const bool matriz = numLoja == 99;
    // The tools frame is built for each store and merely hidden outside store 99, so m_ferramentas
    // is valid in both cases.
    m_ferramentas->setVisible(matriz);
    setFixedSize(twips(10680), twips(matriz ? kAlturaComFerramentas : kAlturaSemFerramentas));
    // Kept in a member because rodaFerramenta has to restore it after a tool has written its
    // progress in the caption.
    m_titulo = nomeLive + QStringLiteral("Versão: ") + kProgramVersion.text();
    setWindowTitle(m_titulo);
    carregaLojas();
}

void Valida_Arquivo::montaListas()
{
    m_origem = listaDeLojas(this, QStringLiteral("List_Origem"), QStringLiteral("lbl_Origem"), QStringLiteral("Origem"), 120);
    m_destino = listaDeLojas(this, QStringLiteral("List_Destino"), QStringLiteral("lbl_Destino"), QStringLiteral("Destino"), 3000);
}

// Top and height are fixed here, so the options of a frame stand on one line and the caller gives
// only the left edge and the width.
QRadioButton* Valida_Arquivo::opcao(QGroupBox* quadro, const QString& nome, const QString& texto, int esquerda, int largura)
{
    auto* o = new QRadioButton(texto, quadro);
    o->setObjectName(nome);
    o->setGeometry(twipsRect(esquerda, 300, largura, 345));
    return o;
}

void Valida_Arquivo::montaOperacao()
{
    m_operacao = new QGroupBox(QStringLiteral("Tipo Operação"), this);
    m_operacao->setObjectName(QStringLiteral("Frame_Operacao"));
    m_entrada = opcao(m_operacao, QStringLiteral("Opt_Entrada"), QStringLiteral("Entrada"), 120, 1260);
    m_inventario = opcao(m_operacao, QStringLiteral("opt_Inventario"), QStringLiteral("Inventário"), 1440, 1560);
    m_transferencia = opcao(m_operacao, QStringLiteral("Opt_Transferencia"), QStringLiteral("Transferencia"), 3060, 1980);
    m_venda = opcao(m_operacao, QStringLiteral("opt_Venda"), QStringLiteral("Venda Cliente"), 5100, 1980);
    // The group is exclusive, so checking one option releases the others; poeEscolhas relies on
    // this.
    auto* grupo = new QButtonGroup(m_operacao);
    for (QRadioButton* o : {m_entrada, m_inventario, m_transferencia, m_venda})
        grupo->addButton(o);
    m_transferencia->setChecked(true);
    // Listening to this option alone is enough: the key row depends only on whether Entrada is
    // checked, and a change between two of the other options leaves it hidden.
    connect(m_entrada, &QRadioButton::toggled, this, [this] { mostraChave(); });

    m_linhaChave = new QWidget(m_operacao);
    m_linhaChave->setGeometry(twipsRect(120, 780, 6960, 435));
    makeLabel(m_linhaChave, QStringLiteral("Chave NF"))->setGeometry(twipsRect(0, 45, 900, 285));
    m_chave = makeBox(m_linhaChave, QStringLiteral("TXT_CHAVE"), 60);
    m_chave->setGeometry(twipsRect(960, 0, 5280, 345));
    m_lampada = new QFrame(m_linhaChave);
    m_lampada->setObjectName(QStringLiteral("Shape1"));
    m_lampada->setFrameShape(QFrame::Box);
    // Without this the frame wouldn't paint its background, and the palette colour set by
    // pintaLampada wouldn't show.
    m_lampada->setAutoFillBackground(true);
    m_lampada->setGeometry(twipsRect(6360, 0, 600, 345));
    pintaLampada(kLampadaApagada);
    connect(m_chave, &QLineEdit::returnPressed, this, &Valida_Arquivo::confereChave);
    // Leaving the box checks it; a message box or another window taking the focus does not.
    aoEvento(m_chave, QEvent::FocusOut, std::function<bool(QEvent*)>([this](QEvent* e) {
                 // The cast holds because the handler is registered for FocusOut, which Qt
                 // delivers as a QFocusEvent.
                 const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
                 if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                     confereChave();
                 return false;
             }));
}

void Valida_Arquivo::montaArquivo()
{
    auto* quadro = new QGroupBox(QStringLiteral("Tipo Arquivo"), this);
    quadro->setObjectName(QStringLiteral("Frame_Arquivo"));
    quadro->setGeometry(twipsRect(3360, 1500, 7200, 825));
    m_cod = opcao(quadro, QStringLiteral("Opt_Cod"), QStringLiteral("Código"), 120, 1200);
    m_codQtd = opcao(quadro, QStringLiteral("Opt_CodQtd"), QStringLiteral("Código/Quantidade"), 1440, 2640);
    m_qtdCod = opcao(quadro, QStringLiteral("Opt_QtdCod"), QStringLiteral("Quantidade/Código"), 4200, 2640);
    auto* grupo = new QButtonGroup(quadro);
    for (QRadioButton* o : {m_cod, m_codQtd, m_qtdCod})
        grupo->addButton(o);
    m_cod->setChecked(true);

    makeLabel(this, QStringLiteral("Arquivo"))->setGeometry(twipsRect(3360, 2460, 1000, 255));
    m_arquivo = makeBox(this, QStringLiteral("txt_URL"));
    m_arquivo->setGeometry(twipsRect(3360, 2715, 6540, 345));
    QPushButton* escolhe = makeButton(this, QStringLiteral("Command1"), QStringLiteral("..."));
    escolhe->setGeometry(twipsRect(9960, 2715, 600, 345));
    QPushButton* processa = makeButton(this, QStringLiteral("Command2"), QStringLiteral("Processar."));
    processa->setGeometry(twipsRect(3360, 3300, 7200, 600));
    connect(escolhe, &QPushButton::clicked, this, &Valida_Arquivo::escolheArquivo);
    connect(processa, &QPushButton::clicked, this, &Valida_Arquivo::processar);
}

void Valida_Arquivo::montaFerramentas()
{
    m_ferramentas = new QGroupBox(QStringLiteral("Controles"), this);
    m_ferramentas->setObjectName(QStringLiteral("Frame_Controle"));
    m_ferramentas->setGeometry(twipsRect(120, kAlturaSemFerramentas, 10440, kAlturaComFerramentas - kAlturaSemFerramentas - 120));
    int i = 0;
    for (const Ferramenta& f : kFerramentas) {
        QPushButton* b = makeButton(m_ferramentas, QString::fromLatin1(f.nome), QString::fromUtf8(f.titulo));
        // Three buttons to a line, filled from left to right. For i = 4 the column is 1 and the
        // line is 1, which gives x = 120 + 3420 = 3540 and y = 300 + 540 = 840.
        b->setGeometry(twipsRect(120 + (i % 3) * 3420, 300 + (i / 3) * 540, 3300, 495));
        const QString tela = QString::fromLatin1(f.tela);
        if (f.modal)
            connect(b, &QPushButton::clicked, this, [this, tela] { openScreenModal(tela, this); });
        else
            connect(b, &QPushButton::clicked, this, [this, tela] { rodaFerramenta(tela); });
        ++i;
    }
}

void Valida_Arquivo::rodaFerramenta(const QString& nome)
{
    // The tool shows the row in work in this window's caption, which is put back afterwards.
    createScreen(nome, this);
    setWindowTitle(m_titulo);
}

void Valida_Arquivo::carregaLojas()
{
    CentralDb db = dbProdutos();
    const QStringList lojas = db.column(QStringLiteral("SELECT nomeLive FROM nomeLoja ORDER BY nomeLive"));
    // The entry for another supplier comes first among the origins and last among the
    // destinations, with the same text in both lists and the stores sorted in between.
    m_origem->addItem(kOutroFornecedor);
    m_origem->addItems(lojas);
    m_destino->addItems(lojas);
    m_destino->addItem(kOutroFornecedor);
    // Both lists start with nothing chosen, so the user has to pick each side before processing
    // gets past faltaEscolher.
    m_origem->setCurrentRow(-1);
    m_destino->setCurrentRow(-1);
}

void Valida_Arquivo::mostraChave()
{
    const bool entrada = m_entrada->isChecked();
    m_linhaChave->setVisible(entrada);
    m_operacao->setGeometry(twipsRect(3360, 60, 7200, entrada ? kComChave : kSemChave));
}

void Valida_Arquivo::pintaLampada(const QColor& cor)
{
    QPalette p = m_lampada->palette();
    p.setColor(QPalette::Window, cor);
    m_lampada->setPalette(p);
}

EscolhasColetor Valida_Arquivo::escolhas() const
{
    EscolhasColetor e;
    e.arquivo = m_arquivo->text();
    e.origem = textoEscolhido(m_origem);
    e.destino = textoEscolhido(m_destino);
    // Transfer is the fallback when none of the three tested options is checked, just as the
    // code-only layout is below; these are also the options preset when the window opens.
    e.tipo = m_entrada->isChecked()      ? TipoOperacao::Entrada
             : m_inventario->isChecked() ? TipoOperacao::Inventario
             : m_venda->isChecked()      ? TipoOperacao::Venda
                                         : TipoOperacao::Transferencia;
    e.leiaute = m_codQtd->isChecked()   ? CountFileLayout::CodeQuantity
                : m_qtdCod->isChecked() ? CountFileLayout::QuantityCode
                                        : CountFileLayout::Code;
    e.chave = m_chave->text();
    return e;
}

void Valida_Arquivo::poeEscolhas(const EscolhasColetor& e)
{
    m_arquivo->setText(e.arquivo);
    // The texts must match exactly. A store that isn't in the list gives a null item, which clears
    // the earlier choice instead of leaving the old store selected.
    for (auto [lista, texto] : {std::pair{m_origem, e.origem}, std::pair{m_destino, e.destino}}) {
        const QList<QListWidgetItem*> achados = lista->findItems(texto, Qt::MatchExactly);
        lista->setCurrentItem(achados.isEmpty() ? nullptr : achados.first());
    }
    const std::pair<TipoOperacao, QRadioButton*> tipos[] = {{TipoOperacao::Entrada, m_entrada},
                                                           {TipoOperacao::Inventario, m_inventario},
                                                           {TipoOperacao::Transferencia, m_transferencia},
                                                           {TipoOperacao::Venda, m_venda}};
    // Qt ignores unchecking the checked button of an exclusive group, so the false values do no
    // harm and the one true value moves the selection, wherever it stands in the array.
    for (const auto& [tipo, opcao] : tipos)
        opcao->setChecked(tipo == e.tipo);
    const std::pair<CountFileLayout, QRadioButton*> leiautes[] = {{CountFileLayout::Code, m_cod},
                                                                 {CountFileLayout::CodeQuantity, m_codQtd},
                                                                 {CountFileLayout::QuantityCode, m_qtdCod}};
    for (const auto& [leiaute, opcao] : leiautes)
        opcao->setChecked(leiaute == e.leiaute);
    m_chave->setText(e.chave);
}

void Valida_Arquivo::escolheArquivo()
{
    // The answer replaces the box's text even when it is empty, so leaving the dialog without a
    // file clears an earlier path and faltaEscolher will ask for one.
    m_arquivo->setText(chooseOpenFile(this, {false, QStringLiteral("Arquivo de contagem"), pastaDasContagens(), QString(),
                                             QStringLiteral("Contagem (*.csv)")}));
}

void Valida_Arquivo::confereChave()
{
    // Keys are often typed or pasted in groups: "1234 5678" becomes "12345678". Only the space
    // character is removed, and the box itself is rewritten, so later readers get the joined key.
    m_chave->setText(m_chave->text().remove(u' '));
    // A key of blanks alone is no key: it would be contained in every recorded one.
    if (m_chave->text().isEmpty()) {
        pintaLampada(kLampadaApagada);
        return;
    }
    // One approved item matching the key is enough for green. The lamp only informs; processing
    // makes its own check in chaveAprovada.
    pintaLampada(contaItensAprovados(m_chave->text()) > 0 ? kLampadaAprovada : kLampadaRecusada);
}

QString Valida_Arquivo::faltaEscolher() const
{
    // The first gap found is the one reported, in the order origin, destination, file, and an
    // empty result means none is missing. Only the presence of a path is tested here; a file that
    // can't be loaded is refused later by carregaContagem.
    if (textoEscolhido(m_origem).isEmpty())
        return QStringLiteral("Escolha a origem da mercadoria.");
    if (textoEscolhido(m_destino).isEmpty())
        return QStringLiteral("Escolha o destino da mercadoria.");
    if (m_arquivo->text().trimmed().isEmpty())
        return QStringLiteral("Escolha o arquivo do coletor (botão \"...\").");
    return {};
}

// A supplier's goods come in only with the key of an approved invoice.
bool Valida_Arquivo::chaveAprovada()
{
    // Repeated here so that processing doesn't depend on the key box having been left first.
    // novaPrevia then reads the joined key from the box.
    m_chave->setText(m_chave->text().remove(u' '));
    // The length is tested before the lookup: 14 characters are refused at once with the focus put
    // back in the box, while 15 go on to the search for approved items.
    if (m_chave->text().size() < kTamanhoMinimoDaChave) {
        MsgBox(QStringLiteral("CHAVE INVALIDA - PRENCHIMENTO OBRIGATÓRIO"), vbOKOnly + vbCritical, QStringLiteral("ATENÇÃO"));
        m_chave->setFocus();
        return false;
    }
    if (contaItensAprovados(m_chave->text()) == 0) {
        MsgBox(QStringLiteral("Essa nota fiscal não foi aprovada ainda. Entre em contato com o responsável\r\r"
                              "NÃO INICIAR O RECEBIMENTO DESSA NOTA"),
               vbOKOnly + vbCritical, QStringLiteral("Atenção"));
        return false;
    }
    return true;
}

void Valida_Arquivo::processar()
{
    if (const QString falta = faltaEscolher(); !falta.isEmpty()) {
        MsgBox(falta, vbOKOnly + vbExclamation, QStringLiteral("Atenção"));
        return;
    }
    // Only goods entering from a supplier need a key; for the other operations whatever stands in
    // the key box is not checked.
    if (escolhas().entradaDeFornecedor() && !chaveAprovada())
        return;
    // The preview is also a child of this window. Deleting it here, once the modal run ends, takes
    // it off the parent's list, so it is freed once and previews don't pile up while the window
    // stays open.
    if (const std::unique_ptr<Valida_Grid> previa{novaPrevia()})
        showModal(previa.get());
}

Valida_Grid* Valida_Arquivo::novaPrevia()
{
    const EscolhasColetor e = escolhas(); // with the key as the check left it
    CargaContagem carga = carregaContagem(e);
    if (!carga.ok) {
        MsgBox(carga.erro, vbOKOnly + vbExclamation, QStringLiteral("Atenção"));
        return nullptr;
    }
    // Must come before the next line, which moves the grid out of carga.
    avisaNaoBipados(carga.grade);
    return new Valida_Grid(e, std::move(carga.grade), this);
}

} // namespace faunora
