/*
 * Runs one payment check as soon as the dialog is shown, then closes it. The key comes from a box
 * on the open Form3, confirmaPagamentoDoPacote decides the outcome and marks the visits, and only
 * the text on that screen is updated here.
 */
#include "packages/Form_VerificaPgto.h"

#include "packages/PackagePayments.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QLineEdit>
#include <QTimer>

namespace faunora {

namespace {

QLineEdit* caixaDoDetalhe(const char* nome)
{
    QWidget* detalhe = findOpenScreen(QStringLiteral("Form3"));
    return detalhe ? detalhe->findChild<QLineEdit*>(QLatin1String(nome)) : nullptr;
}

} // namespace

Form_VerificaPgto::Form_VerificaPgto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_VerificaPgto"));
    setWindowTitle(QStringLiteral("Form5"));
    resize(twips(4680), twips(3090));
}

void Form_VerificaPgto::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The zero timer waits for the event loop, so the show event is over before a message box
    // opens or accept closes the dialog.
    QTimer::singleShot(0, this, [this] {
        verifica();
        accept();
    });
}

void Form_VerificaPgto::verifica()
{
    QLineEdit* codigo = caixaDoDetalhe("txt_CodigoPacote");
    if (!codigo)
        return;
    switch (confirmaPagamentoDoPacote(codigo->text())) {
    // An empty key or a key without a bill ends without a message.
    case PagamentoDoPacote::SemFatura:
        return;
    case PagamentoDoPacote::Pago:
        if (QLineEdit* pacote = caixaDoDetalhe("txt_PACOTE"))
            pacote->setText(QStringLiteral("S"));
        MsgBox(QStringLiteral("PAGAMENTO CONFIRMADO COM SUCESSO!"));
        return;
    case PagamentoDoPacote::NaoPago:
        MsgBox(QStringLiteral("PAGAMENTO NÃO ENCONTRADO!"));
        return;
    }
}

} // namespace faunora
