#pragma once
// The remote configuration: a text file on the chain's web host that may replace the two central
// connection texts of every store computer at once. Entries look like
//   CnStringProdutos = "Driver=...;Server=...;"|
// in any order, with anything between them; the first complete entry of each key counts.
#include <QString>

namespace faunora {

// Fetches the file (FAUNORA_REMOTE_CONFIG_URL; empty: no fetch) within a bounded time and applies it.
// Never reports a failure: whatever cannot be had keeps its built-in value.
void LeConfiguracaoRemota();

// Applies the entries of a fetched text to CnStringProdutos and CnStringClientes. Stops at the first
// entry whose value cannot be cut out; what was replaced before stays replaced. A value that is no
// connection text is ignored (the run log names its key).
void applyRemoteConfiguration(const QString& text);

QString remoteConfigurationUrl();

} // namespace faunora
