#include "kiosk/TOTEM_EnviaEmail.h"

#include "core/ProcessContext.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"

#include <QLayout>

namespace faunora {

namespace {

MailFields camposDoBoasVindas()
{
    MailFields campos = builtInMailAccount();
    campos.to = Parametro[0].toString();
    campos.subject = QStringLiteral("Fidelidade Faunora - Cupom Desconto");
    campos.message = mensagemDeBoasVindas(Parametro[4].toString());
    // The store the customer signed up in (the hand-over slot the original appended here holds
    // whatever an earlier screen of the run left in it).
    campos.fromName = QStringLiteral("Faunora - ") + nomeLive;
    return campos;
}

} // namespace

QString mensagemDeBoasVindas(const QString& cupom)
{
    const QString crlf = QStringLiteral("\r\n");
    QString texto = QStringLiteral("<<Não Responda esse email>>") + crlf + crlf + QStringLiteral("Bem Vindo ao programa fidelidade ")
                    + crlf + QStringLiteral("Use o código XXXXXXXXXX para ativar seu desconto Fidelidade") + crlf + crlf
                    + setting(QStringLiteral("SITE_ADDRESS"), QStringLiteral("www.faunora.com.br")) + crlf;
    return texto.replace(QStringLiteral("XXXXXXXXXX"), cupom);
}

TOTEM_EnviaEmail::TOTEM_EnviaEmail(QWidget* parent)
    : EnviaEmailChamada(QStringLiteral("TOTEM_EnviaEmail"), camposDoBoasVindas(), parent)
{
    setWindowTitle(QStringLiteral("Atualizando Dados"));
    // Only the title bar shows while the mail goes; it has no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedSize(twips(1980), twips(30));
    // Nobody can read its status line or fill in a field: it closes in any case.
    closeWhenFieldsIncomplete();
    connect(this, &QDialog::finished, this, [this] {
        if (!outcome().ok)
            writeRunLog(QStringLiteral("E-mail de boas-vindas para %1 %2: %3")
                            .arg(fields().to, mailNotSentWords(outcome()), outcome().reason));
    });
}

} // namespace faunora
