/*
 * Reads the report mail addresses from the settings at each call, and sends one report mail whose
 * failure is logged and handed back as a value, so a caller with several recipients can go on to
 * the next.
 */
#include "reports/CorreioRelatorios.h"

#include "core/messaging/Mail.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"

#include <QRegularExpression>

namespace faunora {

QString remetenteDosRelatorios()
{
    return setting(QStringLiteral("REPORTS_MAIL_FROM"), QStringLiteral("naoresponda@faunora.com.br")).trimmed();
}

QStringList destinatariosDaGerencia()
{
    QStringList enderecos;
    // "a; ,b;" splits into four parts; the two blank ones are dropped, leaving a and b.
    const QStringList partes = setting(QStringLiteral("REPORTS_MANAGEMENT_MAIL")).split(QRegularExpression(QStringLiteral("[;,]")));
    for (const QString& parte : partes)
        if (!parte.trimmed().isEmpty())
            enderecos << parte.trimmed();
    return enderecos;
}

QString emailDoGerente() { return setting(QStringLiteral("REPORTS_MANAGER_MAIL")).trimmed(); }

SendResult enviaEmailDoRelatorio(const QString& para, const QString& assunto, const QString& texto, const QString& anexo,
                                 const QString& remetente)
{
    SendResult enviado = EnviaEmail(para, assunto, texto, anexo, remetente);
    // One arg call fills all four markers, so a "%2" inside a subject stays text.
    if (!enviado)
        writeRunLog(QStringLiteral("Email \"%1\" %2 para \"%3\": %4").arg(assunto, mailNotSentWords(enviado), para, enviado.reason));
    return enviado;
}

} // namespace faunora
