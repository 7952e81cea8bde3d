#pragma once
// The connection texts the program starts with, before the remote configuration may replace them.
// Screens that go back to "the built-in value" for the rest of a run take it from here too.
#include <QString>

namespace faunora {

// FAUNORA_CNSTRING_PRODUTOS, or the installation's text for schema faunoradb2.
QString builtInCnStringProdutos();
// FAUNORA_CNSTRING_CLIENTES, or the installation's text for schema faunoradb4.
QString builtInCnStringClientes();

// Points CnStringProdutos at FAUNORA_CNSTRING_PRODUTOS2, schema faunoradb2 on the chain's second
// central server, for the rest of the run (the store performance report and the supplier workbook
// read it once they open); unset, the run keeps the text it has. A secret (it holds a password):
// never logged or shown.
void useSecondServerCnStringProdutos();

} // namespace faunora
