/*
 * Edits the units, conversion factor, supplier data and weight of one product through text boxes
 * kept by name in m_boxes. carrega reads the product of the typed code into the boxes and records
 * that code in m_carregado; salvar gathers the boxes again and writes them only while the code box
 * still matches it. Enter in the code box and a choice from the search screen both end in carrega,
 * and a successful write closes the dialog.
 */
#include "catalogue/Valida_Arquivo_Produtos.h"

#include "catalogue/ProductEditors.h"
#include "catalogue/FormBoxes.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace faunora {

namespace {
const QString kTitulo = QStringLiteral("Alteracao Fator Conversao / Unidades de Medidas");
}

Valida_Arquivo_Produtos::Valida_Arquivo_Produtos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Valida_Arquivo_Produtos"));
    setWindowTitle(kTitulo);
    setFixedSize(560, 330);
    caixa("TXT_CODIGO", QStringLiteral("CODIGO"), 12, 150, 20);
    auto* busca = makeButton(this, QStringLiteral("cmdPesquisaProduto"), QStringLiteral("..."));
    busca->setGeometry(330, 12, 32, 24);
    connect(busca, &QPushButton::clicked, this, &Valida_Arquivo_Produtos::pesquisa);
    auto* avancada = makeButton(this, QStringLiteral("Cmd_BuscaAvancada"), QStringLiteral("BUSCA AVANCADA"));
    avancada->setGeometry(370, 12, 170, 24);
    caixa("txt_Descricao", QStringLiteral("DESCRIÇÃO"), 44, 360, 120);
    caixa("txt_unidade", QStringLiteral("UNIDADE VENDA"), 76, 80, 6);
    caixa("txt_unidadeFornecedor", QStringLiteral("UNIDADE FORNECEDOR"), 108, 80, 6);
    caixa("txt_FatorConversao", QStringLiteral("FATOR DE CONVERSAO"), 140, 100, 20);
    caixa("txt_CNPJFornecedor", QStringLiteral("CNPJ FORNECEDOR"), 172, 180, 20);
    caixa("txt_codigoFornecedor", QStringLiteral("CODIGO FORNECEDOR"), 204, 180, 40);
    caixa("txt_Peso", QStringLiteral("PESO"), 236, 100, 12);
    auto* salvar = makeButton(this, QStringLiteral("CMD_FECHA_PEDIDO"), QStringLiteral("SALVAR ALTERACAO"));
    salvar->setGeometry(180, 274, 200, 40);
    connect(salvar, &QPushButton::clicked, this, &Valida_Arquivo_Produtos::salvar);
    // Enter is taken only while the code box has the focus; elsewhere the key goes its usual way.
    installKeyPreview(this, [this](QKeyEvent* k) {
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || focusWidget() != m_boxes.value("TXT_CODIGO"))
            return false;
        carrega();
        return true;
    });
}

// Places a label and its box on one line and files the box under its name. The other methods find
// it by that same string, so a box renamed here has to be renamed there too.
QLineEdit* Valida_Arquivo_Produtos::caixa(const char* name, const QString& label, int top, int width, int maxLength)
{
    QLineEdit* b = caixaRotulada(this, QString::fromLatin1(name), label, QRect(10, top, 160, 24),
                                 QRect(175, top, width, 24), maxLength);
    m_boxes.insert(QString::fromLatin1(name), b);
    return b;
}

// The name must be one already given to caixa: for an unknown key the hash yields a null pointer.
QString Valida_Arquivo_Produtos::texto(const char* name) const { return m_boxes.value(QString::fromLatin1(name))->text(); }

void Valida_Arquivo_Produtos::carrega()
{
    QString motivo;
    const std::optional<DadosUnidade> d = leDadosUnidade(texto("TXT_CODIGO"), &motivo);
    // Without a product these boxes get empty texts, so nothing of the product loaded before stays
    // on screen.
    const std::pair<const char*, QString> caixas[] = {
        {"txt_Descricao", d ? d->descr : QString()},          {"txt_unidade", d ? d->unidade : QString()},
        {"txt_unidadeFornecedor", d ? d->unidadeFornecedor : QString()},
        {"txt_FatorConversao", d ? d->fatorConversao : QString()}, {"txt_CNPJFornecedor", d ? d->cnpj : QString()},
        {"txt_codigoFornecedor", d ? d->codigoFornecedor : QString()}, {"txt_Peso", d ? d->peso : QString()}};
    for (const auto& [nome, valor] : caixas)
        m_boxes.value(QString::fromLatin1(nome))->setText(valor);
    // Trimmed as salvar trims its side of the comparison: " 123 " is kept as "123". A failed load
    // empties it, so a typed code no longer matches.
    m_carregado = d ? texto("TXT_CODIGO").trimmed() : QString();
    if (!d)
        MsgBox(motivo.startsWith(QStringLiteral("Produto não encontrado")) ? QStringLiteral("Produto não encontrado") : motivo,
               vbOKOnly + vbExclamation, kTitulo);
}

void Valida_Arquivo_Produtos::salvar()
{
    // Filled by position, so the order of these texts must follow the members of DadosUnidade.
    const DadosUnidade d{texto("TXT_CODIGO"),        texto("txt_Descricao"),    texto("txt_unidade"),
                         texto("txt_unidadeFornecedor"), texto("txt_FatorConversao"), texto("txt_CNPJFornecedor"),
                         texto("txt_codigoFornecedor"), texto("txt_Peso")};
    // An empty description stops the save without a message; a failed load leaves the box that
    // way.
    if (d.descr.isEmpty())
        return;
    // With product 10 loaded and 20 typed over it, "20" differs from "10" and the second message
    // names both codes.
    if (d.chave.trimmed() != m_carregado) {
        MsgBox(m_carregado.isEmpty()
                   ? QStringLiteral("Tecle Enter no código para carregar o produto %1 antes de salvar.").arg(d.chave.trimmed())
                   : QStringLiteral("Os dados na tela são do produto %1. Tecle Enter no código para carregar o produto %2 "
                                    "antes de salvar.")
                         .arg(m_carregado, d.chave.trimmed()),
               vbOKOnly + vbExclamation, kTitulo);
        return;
    }
    QString motivo;
    // On failure the dialog stays open with the typed texts, and a reason is shown only if one was
    // given.
    if (gravaDadosUnidade(d, &motivo)) {
        accept();
        return;
    }
    if (!motivo.isEmpty())
        MsgBox(motivo, vbOKOnly + vbExclamation, kTitulo);
}

void Valida_Arquivo_Produtos::pesquisa()
{
    openScreenModal(QStringLiteral("Pesquisa_Produto"), this);
    // The search hands its choice back in slot 0; an empty slot leaves the boxes as they were.
    if (Parametro[0].toString().isEmpty())
        return;
    // The chosen product is loaded at once: the boxes never show one product under another's code.
    m_boxes.value("TXT_CODIGO")->setText(Parametro[0].toString());
    carrega();
}

} // namespace faunora
