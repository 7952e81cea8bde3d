/*
 * Reads the manager's lists, its store and a supplier's waiting registration from the products
 * database, and prepares the filters around an order. filtersWithDefaults fills the blanks before
 * the order and filtersAfterOrder takes the same values out again, so the two must agree on every
 * default.
 */
#include "purchasing/OrderManagerData.h"

#include "core/ProcessContext.h"
#include "core/routines/TextUtilities.h"

#include <QSqlQuery>
#include <stdexcept>

namespace faunora {

namespace {

const QString kPesoPadrao = QStringLiteral(" >= 0 ");

} // namespace

QString modelEntryText(const QString& modelo, const QString& email) { return modelo + QString(100, u' ') + email; }

// A model of 20 characters leaves 30 blanks in the cut, which the trim drops. The 100 blanks keep
// the address out of the first 50 characters; a model longer than 50 comes back shortened.
QString modelEntryKey(const QString& entry) { return trimBlanks(entry.left(50)); }

ModelEntries loadModelEntries()
{
    ModelEntries entries;
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT modelo, email, Grupo FROM pedidosModelosDiretos WHERE ativo = 1 ORDER BY modelo"));
    while (q.next()) {
        const QString entry = modelEntryText(q.value(0).toString(), q.value(1).toString());
        (q.value(2).toInt() == 1 ? entries.grupos : entries.fornecedores) << entry;
    }
    return entries;
}

ManagerStore loadManagerStore(int numLoja)
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT nomeLive, numeroLive, preInaugura FROM nomeLoja WHERE numLoja = ?"), {numLoja});
    if (!q.next())
        throw std::runtime_error(QStringLiteral("A loja %1 não está cadastrada (nomeLoja): o Gerenciador de Pedidos não abre.")
                                     .arg(numLoja)
                                     .toStdString());
    return ManagerStore{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()};
}

OrderFilters filtersWithDefaults(OrderFilters f)
{
    if (f.texto1.isEmpty())
        f.texto1 = QStringLiteral("%");
    // Runs after the first pattern has its default, so two empty boxes both become "%".
    if (f.texto2.isEmpty())
        f.texto2 = f.texto1;
    if (f.peso.trimmed().isEmpty())
        f.peso = kPesoPadrao;
    f.peso.replace(u',', u'.');
    return f;
}

OrderFilters filtersAfterOrder(OrderFilters f)
{
    // Must run before the first pattern is cleared: with "%" in both, the other order would
    // compare "%" with an empty text and leave the second box filled.
    if (f.texto2 == f.texto1)
        f.texto2.clear();
    if (f.texto1 == QLatin1String("%"))
        f.texto1.clear();
    if (f.peso == kPesoPadrao)
        f.peso.clear();
    return f;
}

QString pendingRegistration(const QString& modelo)
{
    CentralDb db = dbProdutos();
    return db.scalar(QStringLiteral("SELECT codigo FROM produtos WHERE config3 = ? AND cadastroLiberado = 0"
                                    " AND urlFoto LIKE '%faunora%' LIMIT 1"),
                     {modelo})
        .toString();
}

} // namespace faunora
