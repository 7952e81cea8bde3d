/*
 * Fills one mail from shared state: the recipient from a `Parametro` slot, the subject stamped
 * with the current time and the body from the check window's text box. The fields are gathered
 * before the base class is constructed, so recipient and report must be ready by then.
 */
#include "receiving/ValidaBematech_EnviaEmail.h"

#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/ScreenRegistry.h"
#include "receiving/DivergenciasPDV.h"

#include <QPlainTextEdit>

namespace faunora {

namespace {

MailFields camposDasDivergencias(QWidget* chamador)
{
    MailFields campos = builtInMailAccount();
    campos.to = Parametro[0].toString();
    campos.subject = assuntoDivergencias(Agora());
    campos.message = relatorioDaConferencia(chamador);
    campos.fromName = QStringLiteral("Faunora - PreçoPDV");
    return campos;
}

} // namespace

QString relatorioDaConferencia(QWidget* chamador)
{
    // The calling window comes first; the search among open screens serves a null parent or one of
    // another name. If neither yields a check window, the report is empty text.
    QWidget* conferencia = chamador && chamador->objectName() == QLatin1String("ValidaBematech")
                               ? chamador
                               : findOpenScreen(QStringLiteral("ValidaBematech"));
    const auto* texto = conferencia ? conferencia->findChild<QPlainTextEdit*>(QStringLiteral("Text1")) : nullptr;
    // The box keeps its lines apart by LF alone; the report's lines end in CR LF.
    return texto ? texto->toPlainText().replace(u'\n', QStringLiteral("\r\n")) : QString();
}

ValidaBematech_EnviaEmail::ValidaBematech_EnviaEmail(QWidget* parent)
    : EnviaEmailChamada(QStringLiteral("ValidaBematech_EnviaEmail"), camposDasDivergencias(parent), parent)
{
    setWindowTitle(QStringLiteral("Atualizando Dados"));
}

} // namespace faunora
