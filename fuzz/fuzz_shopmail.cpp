// The online shop's notification mails on arbitrary text (an outside mail reader stores them as they
// came): the order number of a subject is digits, each amount after its label is empty or a decimal
// number with a point that fits its column, and the store found is one of the table's labels.
// fuzz-qt: Core Sql
// fuzz-sources: batch/EmailsEcommerce.cpp core/routines/DecimalText.cpp platform/Settings.cpp platform/VbFormat.cpp
#include "batch/EmailsEcommerce.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString numero = numeroPedidoDoAssunto(text);
    for (const QChar c : numero)
        if (c < u'0' || c > u'9')
            abort();
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    for (const char* rotulo : {"Total Geral: R$ ", "Total: R", "Frete / Serviço: R$ ", "Cupom de Desconto: R$ "}) {
        const QString valor = valorAposRotulo(text, QString::fromUtf8(rotulo));
        if (valor.isEmpty())
            continue;
        bool ok = false;
        const double n = valor.toDouble(&ok);
        if (valor.size() > 20 || !decimal.match(valor).hasMatch() || !ok || !std::isfinite(n))
            abort();
    }
    QStringList telefones;
    for (int i = 0; i < rotulosDasLojas().size(); ++i)
        telefones << QString::number(1133330000LL + i);
    const QString loja = lojaDoCorpo(text, telefones);
    if (!loja.isEmpty() && !rotulosDasLojas().contains(loja))
        abort();
    return 0;
}
