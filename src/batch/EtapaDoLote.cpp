/*
 * Rethrows a captured failure with the step's name before its text; a DbError stays a DbError,
 * while other standard exceptions become a runtime_error.
 */
#include "batch/EtapaDoLote.h"

#include "platform/DbError.h"

#include <stdexcept>

namespace faunora {

void relancaNaEtapa(const QString& etapa, const std::exception_ptr& falha)
{
    const QString antes = etapa + QStringLiteral(": ");
    try {
        std::rethrow_exception(falha);
    } catch (const DbError& e) {
        throw e.prefixed(antes);
    } catch (const std::exception& e) {
        throw std::runtime_error((antes + QString::fromUtf8(e.what())).toStdString());
    }
}

} // namespace faunora
