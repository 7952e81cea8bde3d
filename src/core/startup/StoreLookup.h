#pragma once
// The store look-ups of the store menus and the store chooser: the system's second store list
// (relacaoLojaServico, schema faunoradb4) and the store letter of nomeLoja (schema faunoradb2).
#include <QList>
#include <QString>
#include <optional>

namespace faunora {

struct ServiceStore {
    short idServico = 0; // the store's number (numLoja)
    QString nomeLoja;    // the name shown in store lists
    QString nomeLive;    // the store's name in the ERP
};

// Stores offered by the menus (Ativo >= 0), by name.
QList<ServiceStore> storesForMenus();
// The store of a list text (Ativo >= 0); nothing when no row has that name.
std::optional<ServiceStore> storeByName(const QString& nomeLoja);
// The store of a number (Ativo >= 0).
std::optional<ServiceStore> storeByNumber(int idServico);

// numLoja and lojaSelecionada become the store's number.
void setStoreNumber(const ServiceStore& store);
// letraLoja from the nomeLoja row whose numLoja is numLoja; with no such row it is cleared (the
// letter belongs to the store before). Start-up reads it by idloja instead, and keeps it when missing.
void readBackStoreLetter();

// The floating menu's look-up of its list text: on a row, number, ERP name and letter all come from
// that store; false (context unchanged) when no row has that name.
bool selectStoreForMenu(const QString& listText);

// The command line of the second copy that opens the purchase-order manager for the store:
// letraLoja followed by "E5L"; empty when letraLoja is not one letter or digit.
QString orderManagerCommand();

} // namespace faunora
