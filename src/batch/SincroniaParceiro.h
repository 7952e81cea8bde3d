#pragma once
// The partner store, whose own ERP keeps a Firebird database, counted as one more store of the chain
// under the key 'VERDALIA': its customers registered in the last 15 days (`clientesVERDALIA`,
// faunoradb4), its sales of the current month per product (`giroLoja`) and its stock per product
// (`estoqueLojas`, both faunoradb2). A partner product is the catalogue product whose barcode ends
// with the partner's barcode, or code 0 when none does.
//
// The partner's data come from two Firebird files read by the embedded engine (settings
// FAUNORA_PARTNER_LOCAL_FDB, the local copy for the customers, by default GESTAO.FDB of the program
// folder; FAUNORA_PARTNER_SERVER_FDB for the sales and the stock, by default the same file), as the
// user FAUNORA_PARTNER_FDB_USER ("sysdba") with the password FAUNORA_PARTNER_FDB_PASSWORD. A source
// that cannot be read raises DbError naming it, before anything of its step is written. Each open has
// a time limit of its own (FAUNORA_PARTNER_OPEN_LIMIT_S, 120 s): past it the run log names the file
// ("abertura do banco do parceiro <file>") and the run ends (platform/RunTimeLimit.h).
#include <QDate>
#include <QString>
#include <functional>

namespace faunora {

// Where each step shows its progress (the caption of the partner sync's window).
using ProgressoParceiro = std::function<void(const QString&)>;

struct ClientesDoParceiro {
    int lidos = 0;  // registered in the period, as the partner lists them
    int novos = 0;  // added to the central table (a CNPJ already there keeps its row)
};

// The customers with a tax number registered strictly after `hoje` less 15 days, added when their
// CNPJ (the number without ".", "/" and "-") is new; the name loses its apostrophes.
ClientesDoParceiro ImportaClientesParceiro(const QDate& hoje, const ProgressoParceiro& progresso);

// The units of each partner product invoiced in the month of `hoje` (normal lines), whole units
// rounded down, under the month's first day. A product without a barcode is left out. Returns the
// number of products written.
int ImportaGiroParceiro(const QDate& hoje, const ProgressoParceiro& progresso);

// The partner's stock: its rows are zeroed and rewritten from the partner's list in one
// transaction (a product the partner no longer lists keeps 0), whole units rounded down. A product
// without a barcode is left out. Returns the number of products written.
int ImportaEstoqueParceiro(const ProgressoParceiro& progresso);

} // namespace faunora
