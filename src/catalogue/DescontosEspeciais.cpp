/*
 * Takes a request for a discount on one product and shows the coupon code it yields. In the first
 * window the chosen type supplies the percentages and a justification, the barcode supplies the
 * description, and solicitar sends it all to solicitaDesconto once the employee is identified. The
 * coupon travels in Parametro(0) to the second window, which reads it in its constructor, so it
 * must be set before that window opens. The button of the second window closes it only after
 * registraCupomFiscal has accepted the receipt number.
 */
#include "catalogue/DescontosEspeciais.h"

#include "catalogue/DiscountRequests.h"
#include "catalogue/FormBoxes.h"
#include "core/ProcessContext.h"
#include "core/screens/EventHook.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/DbError.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace faunora {

namespace {
const QString kTituloDescontos = QStringLiteral("Solicitação de Desconto");
}

DescontosEspeciais::DescontosEspeciais(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DescontosEspeciais"));
    setWindowTitle(kTituloDescontos);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(560, 520);
    m_loja = makeLabel(this, nomeLive, QStringLiteral("LBL_LOJA"));
    m_loja->setGeometry(10, 8, 260, 22);
    m_funcionario = makeLabel(this, QStringLiteral("FUNCIONÁRIO:"), QStringLiteral("LBL_FUNCIONARIO"));
    m_funcionario->setGeometry(280, 8, 270, 22);

    makeLabel(this, QStringLiteral("TIPO DE DESCONTO"))->setGeometry(10, 40, 170, 24);
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("COMBO_TIPO"));
    m_tipo->setEditable(true);
    // An editable combo box would otherwise add typed text to its own list when Enter is pressed.
    m_tipo->setInsertPolicy(QComboBox::NoInsert);
    m_tipo->setGeometry(185, 40, 250, 24);
    m_tipo->addItems(tiposDesconto());
    // Filling an empty combo box selects its first entry; this undoes that, so staff have to
    // choose a type themselves.
    m_tipo->setCurrentIndex(-1);
    makeLabel(this, QStringLiteral("% DESCONTO"))->setGeometry(10, 72, 170, 24);
    m_desconto = new QComboBox(this);
    m_desconto->setObjectName(QStringLiteral("COMBO_DESCONTO"));
    m_desconto->setEditable(true);
    m_desconto->setInsertPolicy(QComboBox::NoInsert);
    m_desconto->setGeometry(185, 72, 100, 24);
    makeLabel(this, QStringLiteral("JUSTIFICATIVA"))->setGeometry(10, 104, 170, 24);
    m_justificativa = new QPlainTextEdit(this);
    m_justificativa->setObjectName(QStringLiteral("TXT_JUSTIFICATIVA"));
    m_justificativa->setGeometry(185, 104, 360, 110);
    // Without this, Tab would type a tab character into the text and the tab order set below would
    // stop at this box.
    m_justificativa->setTabChangesFocus(true);
    m_codBar = caixa("TXT_CODBAR", QStringLiteral("COD.BARRA PRODUTO"), 224, 180, 20);
    m_descr = makeLabel(this, QStringLiteral("DESCRICAO PRODUTO"), QStringLiteral("lbl_descr"));
    m_descr->setGeometry(185, 252, 360, 22);
    m_lote = caixa("TXT_LOTE", QStringLiteral("LOTE"), 282, 180, 40);
    m_vencimento = caixa("TXT_VENCIMENTO", QStringLiteral("VENCIMENTO"), 314, 120, 10);
    auto* solicitar = makeButton(this, QStringLiteral("CMD_SOLICITAR"), QStringLiteral("SOLICITAR DESCONTO"));
    solicitar->setGeometry(60, 420, 200, 44);
    auto* voltar = makeButton(this, QStringLiteral("CMD_VOLTAR"), QStringLiteral("CANCELAR"));
    voltar->setGeometry(300, 420, 200, 44);
    m_cpf = caixa("TXT_CPF", QStringLiteral("CPF DO CLIENTE:"), 346, 180, 14);
    setTabOrder(m_tipo, m_desconto);
    setTabOrder(m_desconto, m_justificativa);
    setTabOrder(m_justificativa, m_codBar);
    setTabOrder(m_codBar, m_lote);
    setTabOrder(m_lote, m_vencimento);
    setTabOrder(m_vencimento, solicitar);
    setTabOrder(solicitar, voltar);
    setTabOrder(voltar, m_cpf);

    // A changed type empties the justification, so a text written for one type is not sent with
    // another. This also fires when saiDoTipo blanks a type it does not know.
    connect(m_tipo, &QComboBox::editTextChanged, m_justificativa, &QPlainTextEdit::clear);
    // Waits until the box is left, since a type still being typed would not be recognised yet and
    // would be wiped.
    aoEvento(m_tipo, QEvent::FocusOut, [this] { saiDoTipo(); });
    aoEvento(m_codBar, QEvent::FocusOut, [this] { procuraProduto(true); });
    // Enter in the barcode box searches at once, with tambemCodigo false, while leaving the box
    // searches with it true. Returning true keeps the key from going on to the dialog, where Enter
    // could press a default button.
    installKeyPreview(this, [this](QKeyEvent* k) {
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || focusWidget() != m_codBar)
            return false;
        procuraProduto(false);
        return true;
    });
    connect(solicitar, &QPushButton::clicked, this, &DescontosEspeciais::solicitar);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* DescontosEspeciais::caixa(const char* name, const QString& label, int top, int width, int maxLength)
{
    return caixaRotulada(this, QString::fromLatin1(name), label, QRect(10, top, 170, 24), QRect(185, top, width, 24),
                         maxLength);
}

void DescontosEspeciais::saiDoTipo()
{
    // The old percentages go first, so an unknown type leaves none to pick from. For a known type,
    // the first percentage added becomes the selected one.
    m_desconto->clear();
    const std::optional<OpcoesDesconto> o = opcoesDoTipo(m_tipo->currentText());
    if (!o) {
        m_tipo->setEditText(QString());
        return;
    }
    m_justificativa->setPlainText(o->justificativa);
    m_desconto->addItems(o->porcentagens);
}

void DescontosEspeciais::procuraProduto(bool tambemCodigo)
{
    // A code without a match is wiped from the box, so it can't go into a request by mistake.
    const std::optional<QString> descr = descricaoDoProduto(m_codBar->text(), tambemCodigo);
    if (descr)
        m_descr->setText(*descr);
    else
        m_codBar->clear();
}

void DescontosEspeciais::solicitar()
{
    // The coupon goes to someone named: the employee identifies first.
    if (!VerificaAcesso(0, this))
        return;
    // The request below takes the employee's name from this label, so the label has to be filled
    // after the identification and before p is built.
    m_funcionario->setText(Acesso[3].toString());
    const PedidoDesconto p{m_tipo->currentText(), m_desconto->currentText(), m_justificativa->toPlainText(),
                           m_codBar->text(), m_lote->text(), m_vencimento->text(), m_loja->text(),
                           m_funcionario->text(), m_descr->text(), m_cpf->text()};
    // The key is made from these six values only. Rewording the justification between two tries
    // leaves them unchanged, while another percentage or batch makes it a different request.
    const QString chave = m_chave.keyFor({p.tipo, p.desconto, p.codigo, p.lote, p.vencimento, p.cpf});
    QString motivo;
    std::optional<QString> cupom;
    try {
        cupom = solicitaDesconto(p, &motivo, chave);
    } catch (const DbError& e) {
        // A code claimed and logged whose answer was lost goes to no one unless the same request,
        // asked again, shows it.
        if (!e.mayHaveRun())
            throw;
        // This path returns without calling m_chave.done(), so the same request, sent again, can
        // carry the same key and get the code already generated. Errors that can't have run on the
        // server are rethrown above instead.
        MsgBox(QStringLiteral("O servidor central não respondeu a tempo: o desconto pode ter sido gerado. Tecle SOLICITAR "
                              "DESCONTO de novo quando o servidor voltar: o mesmo código é mostrado, nenhum outro é gerado."),
               vbOKOnly + vbExclamation, kTituloDescontos);
        return;
    }
    if (!cupom) {
        MsgBox(motivo, vbOKOnly + vbExclamation, kTituloDescontos);
        return;
    }
    // The key is closed only when a coupon is in hand; the earlier returns leave it open for
    // another try.
    m_chave.done();
    Parametro[0] = *cupom;
    openScreenModal(QStringLiteral("DescontosEspeciaisCodigo"), this);
    // Reached after the coupon window has closed, because that window is modal; the request window
    // stays open behind it until then.
    accept();
}

DescontosEspeciaisCodigo::DescontosEspeciaisCodigo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DescontosEspeciaisCodigo"));
    setWindowTitle(QStringLiteral("Desconto Especial"));
    // Unlike the request window, this one has no close button in its title bar, which leads staff
    // to "FECHAR TELA" and its question for the receipt number.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(420, 330);
    makeLabel(this, QStringLiteral("Código de Desconto"))->setGeometry(10, 10, 400, 22);
    m_cupom = makeLabel(this, Parametro[0].toString(), QStringLiteral("lbl_CUPOM"));
    m_cupom->setGeometry(10, 36, 400, 40);
    QFont grande = m_cupom->font();
    grande.setBold(true);
    // Enlarges the code relative to the label's own font: 9 points become 17.
    grande.setPointSize(grande.pointSize() + 8);
    m_cupom->setFont(grande);
    m_cupom->setAlignment(Qt::AlignCenter);
    // A label has no double-click signal, so the copying hangs on the raw mouse event.
    aoEvento(m_cupom, QEvent::MouseButtonDblClick, [this] { QApplication::clipboard()->setText(m_cupom->text()); }, true);
    makeLabel(this, QStringLiteral("clique 2x para copiar"))->setGeometry(10, 80, 400, 20);
    QLabel* aviso = makeLabel(this, QStringLiteral("*Registre o produto do desconto separado dos outros produtos."));
    aviso->setGeometry(10, 110, 400, 40);
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("color: white; background-color: #800000;"));
    makeLabel(this, QStringLiteral("digite o código do cupom fiscal:"))->setGeometry(10, 170, 400, 22);
    m_cupomFiscal = makeBox(this, QStringLiteral("TXT_CUPOMFISCAL"), 20);
    m_cupomFiscal->setGeometry(10, 196, 200, 26);
    auto* fechar = makeButton(this, QStringLiteral("CMD_FECHAR"), QStringLiteral("FECHAR TELA"));
    fechar->setGeometry(120, 250, 180, 44);
    connect(fechar, &QPushButton::clicked, this, &DescontosEspeciaisCodigo::fechar);
}

void DescontosEspeciaisCodigo::fechar()
{
    // The coupon is read from the label and not from Parametro(0), a shared slot that may hold
    // something else by now. If the receipt number is not accepted, the window stays open for
    // another entry.
    if (!registraCupomFiscal(m_cupom->text(), m_cupomFiscal->text())) {
        MsgBox(QStringLiteral("Digite o Cupom Fiscal antes de Fechar a tela"), vbOKOnly + vbCritical, QStringLiteral("Atenção"));
        return;
    }
    accept();
}

} // namespace faunora
