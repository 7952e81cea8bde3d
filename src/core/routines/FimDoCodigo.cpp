/*
 * Finds which codes a barcode ends with, in two steps. consultaPorFins reads candidate rows by
 * matching reversed codes as prefixes of a reversed column, and FinsDeCodigo then tells in memory
 * which codes a given barcode ends with. The two share no state; the caller joins them through
 * `linha`.
 */
#include "core/routines/FimDoCodigo.h"

#include "platform/ChunkedStatements.h"
#include "platform/SqlSession.h"

#include <algorithm>

namespace faunora {

namespace {
// Codes per statement: the server weighs every range of the "OR" before it reads, and a few hundred
// ranges a statement cost it least.
constexpr qsizetype kFinsPorConsulta = 250;
}

QString invertido(const QString& texto)
{
    QList<uint> letras = texto.toUcs4(); // by code point, so no surrogate pair is split
    std::reverse(letras.begin(), letras.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData()), letras.size());
}

void consultaPorFins(SqlSession& db, const QString& sql, const QString& coluna, const QVariantList& fixos,
                     const QStringList& codigos, const std::function<void(const QSqlQuery&)>& linha)
{
    QList<QVariantList> padroes;
    padroes.reserve(codigos.size());
    // Code 456 becomes the prefix 654, which matches 123456 stored backwards as 654321.
    for (const QString& c : codigos)
        padroes << QVariantList{likeStartsWith(invertido(c))};
    const QString cada = coluna + QStringLiteral(" LIKE ?");
    inChunks(padroes, kFinsPorConsulta, [&](qsizetype n, const QVariantList& valores) {
        // `fixos` is bound first, so its placeholders must stand before "%1" in `sql`. A row that
        // matches codes of two chunks reaches `linha` twice.
        QSqlQuery q = db.query(sql.arg(u'(' + QStringList(n, cada).join(QStringLiteral(" OR ")) + u')'), fixos + valores);
        while (q.next())
            linha(q);
    });
}

FinsDeCodigo::FinsDeCodigo(const QStringList& codigos)
{
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        if (codigos[i].isEmpty())
            continue;
        m_porCodigo[codigos[i].toUpper()] << i;
        if (!m_tamanhos.contains(codigos[i].size()))
            m_tamanhos << codigos[i].size();
    }
    std::sort(m_tamanhos.begin(), m_tamanhos.end());
}

QList<qsizetype> FinsDeCodigo::terminacoes(const QString& barra) const
{
    QList<qsizetype> achados;
    const QString comparada = barra.toUpper();
    // For the codes 56, 456, 56 and barcode 123456, the lengths 2 and 3 are tried, giving
    // positions 0, 2, 1. Lengths ascend, so the first one too long ends the search.
    for (const qsizetype n : m_tamanhos) {
        if (n > comparada.size())
            break;
        const auto it = m_porCodigo.constFind(comparada.right(n));
        if (it != m_porCodigo.cend())
            achados << *it;
    }
    return achados;
}

} // namespace faunora
