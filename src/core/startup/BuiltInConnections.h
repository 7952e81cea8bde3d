#pragma once
// The connection texts the program starts with, before the remote configuration may replace them.
// Screens that go back to "the built-in value" for the rest of a run take it from here too.
#include <QString>

namespace faunora {

// FAUNORA_CNSTRING_PRODUTOS, or the installation's text for schema faunoradb2.
QString builtInCnStringProdutos();
// FAUNORA_CNSTRING_CLIENTES, or the installation's text for schema faunoradb4.
QString builtInCnStringClientes();

} // namespace faunora
