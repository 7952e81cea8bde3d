/*
 * Reads stores from relacaoLojaServico and makes one of them the current store of the process. The
 * look-ups share one select text and one row reader, so they return the same three fields.
 * selectStoreForMenu chains the look-up by name, the store number and the letter, and
 * orderManagerCommand builds its text from whatever letter is then in letraLoja.
 */
#include "core/startup/StoreLookup.h"

#include "core/ProcessContext.h"

#include <QSqlQuery>

namespace faunora {

namespace {
// storeOf reads these columns by position, so their order is fixed; the trailing blank lets a
// where clause be appended directly.
const QString kSelect = QStringLiteral("select idServico, nomeLoja, nomeLive from relacaoLojaServico ");

ServiceStore storeOf(const QSqlQuery& q)
{
    return ServiceStore{short(q.value(0).toInt()), q.value(1).toString(), q.value(2).toString()};
}

std::optional<ServiceStore> firstStore(const QString& where, const QVariant& value)
{
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(kSelect + where, {value});
    if (!q.next())
        return std::nullopt;
    return storeOf(q);
}

} // namespace

QList<ServiceStore> storesForMenus()
{
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(kSelect + QStringLiteral("where Ativo >= 0 order by nomeLoja"));
    QList<ServiceStore> stores;
    while (q.next())
        stores << storeOf(q);
    return stores;
}

std::optional<ServiceStore> storeByName(const QString& nomeLoja)
{
    return firstStore(QStringLiteral("where nomeLoja = ? and Ativo >= 0"), nomeLoja);
}

std::optional<ServiceStore> storeByNumber(int idServico)
{
    return firstStore(QStringLiteral("where idServico = ? and Ativo >= 0"), idServico);
}

void setStoreNumber(const ServiceStore& store)
{
    numLoja = store.idServico;
    lojaSelecionada = store.idServico;
}

// A letter kept from the store before would start the order manager for that store.
void readBackStoreLetter()
{
    CentralDb db = dbProdutos();
    letraLoja = db.scalar(QStringLiteral("select letraLoja from nomeLoja where numLoja = ?"), {int(numLoja)}).toString();
}

bool selectStoreForMenu(const QString& listText)
{
    const std::optional<ServiceStore> store = storeByName(listText);
    if (!store)
        return false;
    setStoreNumber(*store);
    nomeLive = store->nomeLive;
    // The letter query is keyed by numLoja, so setStoreNumber has to run first.
    readBackStoreLetter();
    return true;
}

QString orderManagerCommand()
{
    // The size test comes first, so at(0) is not reached on an empty text. "7" gives "7E5L"; "É"
    // is a letter but has code 201, so the result is empty.
    if (letraLoja.size() != 1 || !letraLoja.at(0).isLetterOrNumber() || letraLoja.at(0).unicode() > 127)
        return QString();
    return letraLoja + QStringLiteral("E5L");
}

} // namespace faunora
