#pragma once
// What the order manager (`Pedido_Valida_Arquivo`) reads and decides without its window: the entries
// of its two lists, the store of the run, the filters handed to the preview and the check for new
// registrations of a supplier.
#include <QString>
#include <QStringList>

namespace faunora {

// The lists' entries: the model, exactly 100 blanks, then the address (so a fixed-pitch list shows
// the model alone); the key is the first 50 characters without blanks around.
QString modelEntryText(const QString& modelo, const QString& email);
QString modelEntryKey(const QString& entry);

struct ModelEntries {
    QStringList fornecedores; // supplier models (List_Origem)
    QStringList grupos;       // product groups, Grupo = 1 (List_Origem_Grupo)
};
// The active rows of pedidosModelosDiretos, by model.
ModelEntries loadModelEntries();

// The store of the run as the manager keeps it.
struct ManagerStore {
    QString nome;        // NomeLive; "CD" is the distribution centre
    QString numeroLive;  // the ERP's number, the store key of estoqueLojas
    int preInaugura = 0; // above 0: a store being prepared for opening
    bool isCD() const { return nome == QLatin1String("CD"); }
    // The distribution centre and a store before its opening approve orders.
    bool reviewing() const { return preInaugura > 0 || isCD(); }
};
// The nomeLoja row of store `numLoja`; a store without one is a failure naming it.
ManagerStore loadManagerStore(int numLoja);

// The three filters of a new order as the boxes hold them.
struct OrderFilters {
    QString texto1;
    QString texto2;
    QString peso;
    bool operator==(const OrderFilters&) const = default;
};
// The defaults the preview gets: "%" for an empty first pattern, the first for an empty second one,
// " >= 0 " for a blank weight condition, whose decimal commas become points.
OrderFilters filtersWithDefaults(OrderFilters typed);
// What the boxes keep after the order: the defaults taken away again (a second pattern equal to the
// first goes, a first pattern "%" goes, the weight " >= 0 " goes).
OrderFilters filtersAfterOrder(OrderFilters shown);

// The code of a product of the supplier model whose registration waits for release (one with a
// photo of the chain's own), or an empty text.
QString pendingRegistration(const QString& modelo);

} // namespace faunora
