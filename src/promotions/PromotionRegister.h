#pragma once
// What the promotion register reads and writes in `promocoes` (and, for a new online-shop price
// offer, in `produtos`), callable without its window.
#include "promotions/PromotionTypes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace faunora {

// The register's list: ended promotions that began within the last 250 days, or (ativa) those not
// yet ended, by first day (porData, newest first) or by description. Never a store list holding
// "INAUGURA".
struct RegisterRow {
    QStringList cells;   // the first twelve columns as text, prices shown as every screen shows them
    bool cartaz = false; // Cartaz is 1
};
QList<RegisterRow> listRegisterPromotions(bool ativa, bool porData, const QDate& today);

// The record fields as typed.
struct PromotionFields {
    QString codigos;     // one code, or (new promotions) several separated by ";"
    QString descricao, tipo, arg1, arg2, arg3;
    QString inicio, final; // dates as typed, "dd/mm/yyyy"
    bool exibe = true;
    std::array<bool, kRegisterStores> lojas{};
    QString chaveGravacao; // new promotions: the save's key, made by the window before its first try
};

// The unique key of `promocoes.chaveGravacao`, which the first row of a save or a sheet's import carries.
inline const QString kPromotionSaveKey = QStringLiteral("ux_promocoes_gravacao");

// The ticked stores as two digits, each followed by a comma: "00,05,17,".
QString registerStoreList(const std::array<bool, kRegisterStores>& lojas);
// Whether store `store` is in a stored list (as two digits anywhere in it).
bool storeListHas(const QString& loja, int store);
// The code text as the register keeps it: "," becomes ";", blanks and line breaks go.
QString normaliseCodeText(const QString& text);

struct RegisterOutcome {
    bool ok = false;
    // Not ok: why nothing was written, or that the server's answer was lost and the save may be in.
    // Ok: empty, or what staff are told instead of the save's success (an earlier try was in).
    QString message;
};

// New promotions: one row per code, all or none. Several codes take their descriptions from
// `produtos` (an unknown code refuses the save and is named); one code keeps the typed description.
// A DE_POR type with store 17 ticked also sets each product's online-shop offer. The save's first row
// carries its key: a save tried again after its answer was lost finds the earlier try's rows (its
// commit waited for, if still under way) and writes nothing more.
RegisterOutcome insertPromotions(const PromotionFields& fields);
// The promotion `id` rewritten from the fields (the online-shop offer is left alone); refused when
// the promotion is gone.
RegisterOutcome updatePromotion(int id, const PromotionFields& fields);
void deletePromotion(int id);
// Refused when the promotion is gone (deleted meanwhile on another computer).
RegisterOutcome markPosterMade(int id);

struct StoredPromotion {
    QString id, codigo, descricao, tipo, arg1, arg2, arg3, inicio, final; // NULL as empty, dates dd/MM/yyyy,
                                                                          // prices shown ("139,90")
    bool exibe = false;
    QString loja;
};
std::optional<StoredPromotion> loadPromotion(int id);
// What staff are told of a promotion that is no longer there, and what followed from it.
QString promotionGoneText(const QString& id, const QString& consequence);

// A code, id or flag as a whole number (digits only); nothing otherwise.
std::optional<int> wholeNumber(const QString& text);

// The arguments as a promotion keeps them: each price of a known type (ARG1 and ARG2 of DE_POR and
// FIDELIDADE, ARG2 of PARTIR_P and F_PARTIR_P, ARG1 of OUTRA_P) read by readNumberBR and written
// priceText ("139.90" and "139,9" become "139,90"), an empty one left empty; the other arguments as
// they are. Nothing, with *message naming the argument, when a price is no number.
std::optional<std::array<QString, 3>> keptArguments(const QString& tipo, const std::array<QString, 3>& args,
                                                    QString* message);

// A promotion's first or last day as typed or read from a cell: a date (with or without a time),
// never a time alone ("10:30" is no day); nothing otherwise.
std::optional<QDate> promotionDay(const QVariant& value);

// EXIBE and IMAGEM as the register writes them: 1 or 0.
std::optional<int> promotionFlag(const QString& text);

} // namespace faunora
