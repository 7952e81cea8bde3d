#pragma once
// The audience of a text-message campaign: the mobile numbers (and first names) of the customers
// named on the valid till receipts of a period, narrowed by postal code, products, cities and last
// purchase; or, without a buying profile, of the customers whose last purchase lies before a day.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace faunora {

// The city box as the filter writes it back: the whole text quoted, names separated by "','"
// ("A, B" -> "'A','B'"; quoting again changes nothing).
QString quoteCityList(const QString& typed);
// The names of a quoted city list ("'A',' B'" -> "A", " B").
QStringList cityNames(const QString& quoted);

// The product box as the filter writes it back: codes separated by single commas (";", line breaks,
// tabs and blanks separate too; empty parts go), anything after the last digit removed.
QString normaliseProductList(const QString& typed);
// The codes of a normalised product list; nothing when a part is no whole number (named in *bad).
std::optional<QList<int>> productCodes(const QString& normalised, QString* bad = nullptr);

struct AudienceCriteria {
    QDate inicio, final;   // receipts from the first day to the last (its midnight)
    QDate ultimaCompra;    // the customer's last purchase not after this day
    QString cep;           // start of the customer's postal code
    QList<int> produtos;   // at least one of them bought; empty: any
    QStringList cidades;   // living in one of them; empty: anywhere
    bool semPerfil = false; // customers only: last purchase before the day, or none
};

struct AudienceStatement {
    QString sql;
    QVariantList params;
    // The statement with its values written in, for the user to paste elsewhere (never run).
    QString shown() const;
};
AudienceStatement audienceStatement(const AudienceCriteria& criteria);

struct AudienceRow {
    QString celular, nome;
};
QList<AudienceRow> findAudience(const AudienceCriteria& criteria);

// One phone-list entry: the number, or the number, ";" and the first name.
QString audienceEntry(const AudienceRow& row, bool withName);

// The message's length limit once names of up to `longestName` characters go into it.
int messageLimitForNames(int longestName);

} // namespace faunora
