// The postal-code service's answer on arbitrary data, from the depth guard on: it never reads outside
// the data, gives at most the six parts in their order, reads nothing from an answer the guard does not
// pass with the answer's budget (nested too deep, a document type, past its limits or the namespaces
// in scope, not readable to its end),
// and an answer that says the code is unknown gives no part.
// fuzz-qt: Core Sql
// fuzz-sources: kiosk/AddressLookups.cpp platform/XmlDepth.cpp platform/VbFormat.cpp
#include "kiosk/AddressLookups.h"
#include "platform/XmlDepth.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    const RespostaCep resposta = lerRespostaCep(xml);
    if (resposta.valores.size() > 6)
        abort();
    if (resposta.erro && !resposta.valores.isEmpty())
        abort();
    XmlBudget budget(limitesDaRespostaCep());
    if (!guardXml(xml, XmlNamespaces::On, budget).sound() && (resposta.erro || !resposta.valores.isEmpty()))
        abort();
    for (int i = 1; i <= 3 && i < resposta.valores.size(); ++i)
        if (resposta.valores[i].contains(QLatin1Char('\'')))
            abort();
    return 0;
}
