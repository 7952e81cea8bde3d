/*
 * Shows a product's ordinary price beside its price in a campaign. The constructor builds the
 * labels and asks for the campaign prefix once; calcula then runs on activation, reads the product
 * code from Parametro slot 0 and fills the labels. When there is nothing to show, fecha gives the
 * reason and closes the screen, and the m_fechando flag stops calcula from running again
 * meanwhile.
 */
#include "catalogue/PrecosEspeciais.h"

#include "catalogue/FormBoxes.h"
#include "catalogue/SpecialPrices.h"
#include "catalogue/StoreFigures.h"
#include "core/ProcessContext.h"
#include "core/screens/EventHook.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QLabel>

namespace faunora {

PrecosEspeciais::PrecosEspeciais(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrecosEspeciais"));
    setWindowTitle(QStringLiteral("Preços Especiais"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(520, 260);
    makeLabel(this, QStringLiteral("Codigo: ") + Parametro[0].toString().trimmed(), QStringLiteral("lbl_codigo"))
        ->setGeometry(10, 10, 500, 22);
    m_descr = makeLabel(this, QStringLiteral("Descrição"), QStringLiteral("lbl_descr"));
    m_descr->setGeometry(10, 36, 500, 22);
    makeLabel(this, QStringLiteral("Preço:"), QStringLiteral("lbl_prec"))->setGeometry(10, 66, 60, 22);
    m_preco = makeLabel(this, QStringLiteral("Preço:"), QStringLiteral("lbl_preco"));
    m_preco->setGeometry(80, 66, 200, 22);
    m_especial = makeLabel(this, QStringLiteral("Preço Especial:"), QStringLiteral("lbl_precoEspecial"));
    m_especial->setGeometry(10, 96, 500, 30);
    QFont grande = m_especial->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    m_especial->setFont(grande);
    QLabel* aviso = makeLabel(this, QStringLiteral("Desconto não acumulativo com NENHUMA outra promoção"), QStringLiteral("Label5"));
    aviso->setGeometry(10, 136, 500, 30);
    aviso->setStyleSheet(QStringLiteral("color: white; background-color: red; font-weight: bold;"));
    aviso->setAlignment(Qt::AlignCenter);
    auto* voltar = makeButton(this, QStringLiteral("CMD_Voltar"), QStringLiteral("[ESC] - Voltar"));
    voltar->setGeometry(180, 190, 160, 40);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    onEscape(this, [this] { reject(); });
    // The prefix is asked before the activation hook is installed, so the hook cannot run calcula
    // ahead of the answer.
    m_prefixo = InputBox(QStringLiteral("Digite o Prefixo da Campanha (4 Digitos)"), QStringLiteral("Código Promocional"),
                         QStringLiteral("0000"));
    aoAtivar(this, 300, [this] { calcula(); });
}

void PrecosEspeciais::fecha(const QString& mensagem, int icone, const QString& titulo)
{
    // Set before the message appears: closing the message box activates this window again, which
    // would otherwise repeat the calculation and the same message.
    m_fechando = true;
    MsgBox(mensagem, vbOKOnly + icone, titulo);
    // Queued, so the dialog closes from the event loop after calcula has returned, not in the
    // middle of its call.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void PrecosEspeciais::calcula()
{
    if (m_fechando)
        return;
    const PrecoEspecial r = calculaPrecoEspecial(m_prefixo, codigoDoSlot(Parametro[0]));
    if (r.situacao == PrecoEspecial::Situacao::SemTabela)
        return fecha(QStringLiteral("Essa campanha não tem tabela"), vbCritical, QStringLiteral("Tabela de Campanhas"));
    if (r.situacao == PrecoEspecial::Situacao::SemProduto)
        return fecha(QStringLiteral("Produto não encontrado"), vbExclamation, QStringLiteral("Preços Especiais"));
    m_descr->setText(r.descr);
    // The price is read back from the label, so the special price is worked out from the figure
    // the user sees.
    m_preco->setText(CStr(r.preco.toDouble()));
    double preco = 0;
    parseNumberBR(m_preco->text(), &preco);
    // fator multiplies the price and is not a discount rate: 0.9 on a price of 20 shows 18 with
    // two decimals.
    m_especial->setText(QStringLiteral("Preço Especial: ") + Format(r.fator * preco, QStringLiteral("0.00")));
}

} // namespace faunora
