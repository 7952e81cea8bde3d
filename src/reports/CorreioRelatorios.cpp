#include "reports/CorreioRelatorios.h"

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
    const QStringList partes = setting(QStringLiteral("REPORTS_MANAGEMENT_MAIL")).split(QRegularExpression(QStringLiteral("[;,]")));
    for (const QString& parte : partes)
        if (!parte.trimmed().isEmpty())
            enderecos << parte.trimmed();
    return enderecos;
}

QString emailDoGerente() { return setting(QStringLiteral("REPORTS_MANAGER_MAIL")).trimmed(); }

} // namespace faunora
