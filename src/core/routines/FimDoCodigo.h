#pragma once
// "The barcode ends with the code": how the collector check matches counted codes against the
// catalogue and the store requests, and the partner store sync its barcodes against the catalogue.
// The central tables keep each barcode backwards as well
// (`produtos.cod_alt_invertido`, `pedidos.codigobarra_invertido`), so the codes of a whole count
// are prefix ranges of an index, read with a few grouped statements; the rows that come back are
// then told apart here, by the codes each barcode ends with.

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace faunora {

class SqlSession;

// The text with its characters in reverse order.
QString invertido(const QString& texto);

// Runs `sql`, whose "%1" becomes "(<coluna> LIKE ? OR ...)" for a chunk of `codigos` (each code
// backwards, its "%", "_" and "\" matching literally, followed by "%"), binding `fixos` first, and
// hands every row to `linha`. Nothing runs for no codes.
void consultaPorFins(SqlSession& db, const QString& sql, const QString& coluna, const QVariantList& fixos,
                     const QStringList& codigos, const std::function<void(const QSqlQuery&)>& linha);

// Which of a list of codes a barcode ends with, compared as the database compares them (letter case
// ignored). An empty code ends nothing.
class FinsDeCodigo {
public:
    explicit FinsDeCodigo(const QStringList& codigos);
    // The positions in the list of the codes `barra` ends with, shorter codes first.
    QList<qsizetype> terminacoes(const QString& barra) const;

private:
    QHash<QString, QList<qsizetype>> m_porCodigo; // by the upper-cased code
    QList<qsizetype> m_tamanhos;                  // the codes' lengths, shorter first
};

} // namespace faunora
