#include "core/startup/BuiltInConnections.h"

#include "core/ProcessContext.h"
#include "platform/Settings.h"

namespace faunora {

// The two schemas live on two servers. The addresses are the deployment's; the settings replace
// the whole text (and so the credentials) on each installation.
QString builtInCnStringProdutos()
{
    return setting(QStringLiteral("CNSTRING_PRODUTOS"),
                   QStringLiteral("Driver={MySQL ODBC 5.2a Driver};Server=db-produtos.faunora.local;"
                                  "Database=faunoradb2;User=faunoradb2;Password=Qx71935260;Option=3;"));
}

QString builtInCnStringClientes()
{
    return setting(QStringLiteral("CNSTRING_CLIENTES"),
                   QStringLiteral("Driver={MySQL ODBC 5.2a Driver};Server=192.0.2.20;"
                                  "Database=faunoradb4;User=faunoradb4;Password=zr62917735$;Option=3;"));
}

void useSecondServerCnStringProdutos()
{
    if (const QString text = setting(QStringLiteral("CNSTRING_PRODUTOS2")).trimmed(); !text.isEmpty())
        CnStringProdutos = text;
}

} // namespace faunora
