/*
 * Reads and writes the promotions register, the table promocoes, and holds the parsing rules that
 * the workbook import shares. A save first runs through checkFieldsOf, which yields dates and
 * arguments in their written form, then through the code and column checks, and only then reaches
 * the SQL; a failed check comes back as a RegisterOutcome with a message. Inserting may cover
 * several codes and, for the online shop, also sets the offer in produtos within the same
 * transaction. Listing and loading select one fixed column list and address it by position.
 */
#include "promotions/PromotionRegister.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/FieldCheck.h"
#include "core/routines/PromotionsOfDay.h"
#include "core/routines/SaveKey.h"
#include "platform/DbError.h"
#include "platform/VbFormat.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <utility>

namespace faunora {

namespace {

// Read by position: 0 is idPromocoes, 3 Tipo, 4 to 6 the arguments, 9 Exibe, 11 loja and 12
// Cartaz. A column added or moved shifts the constants below and the indices in loadPromotion. The
// trailing blank separates the WHERE clause that callers append.
const QString kRegisterColumns = QStringLiteral(
    "SELECT idPromocoes, CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio, DataFinal, Exibe,"
    " imagem, loja, Cartaz FROM promocoes ");
// Columns 0 to 11 become visible cells; the same number is then the index of Cartaz, which follows
// them and is read only as a flag.
constexpr int kListedColumns = 12;
constexpr int kTypeColumn = 3, kFirstArgument = 4; // Tipo, then ARG1 to ARG3
// Index into PromotionFields::lojas. That store ticked together with a DE_POR type makes
// insertPromotions write the offer as well.
constexpr int kOnlineShop = 17;

RegisterOutcome refused(const QString& message) { return {false, message}; }

// An update that matched no row: the promotion may still be there with the same values (the count
// is then of changed rows), or gone.
bool promotionWritten(SqlSession& db, int changed, int id)
{
    return changed > 0 || db.scalar(QStringLiteral("SELECT 1 FROM promocoes WHERE idPromocoes = ?"), {id}).isValid();
}

RegisterOutcome promotionGone(int id, const QString& nothingDone)
{
    return refused(promotionGoneText(QString::number(id), nothingDone));
}

// The dates and arguments may be used only while `message` is empty; after a refusal they can
// still be unset.
struct CheckedFields {
    QDate inicio, final;
    std::array<QString, 3> args;
    QString message; // empty when the fields can be written
};

CheckedFields checkDates(const PromotionFields& f)
{
    CheckedFields c;
    const std::optional<QDate> inicio = promotionDay(f.inicio);
    const std::optional<QDate> final = promotionDay(f.final);
    if (!inicio)
        c.message = QStringLiteral("Data de início inválida: \"%1\".").arg(f.inicio);
    else if (!final)
        c.message = QStringLiteral("Data final inválida: \"%1\".").arg(f.final);
    else {
        c.inicio = *inicio;
        c.final = *final;
    }
    return c;
}

// The codes of the code text: one code, or (with a ";" that does not begin it) each part before a
// ";". Empty parts are passed over. Nothing when a part is no whole number (named in *message).
std::optional<QList<int>> codesOf(const QString& text, QString* message)
{
    // "12;;34;" gives 12 and 34. ";12" is left in one piece and refused, since ";" is no digit; an
    // empty text is refused the same way.
    QStringList parts{text};
    if (text.contains(u';') && !text.startsWith(u';'))
        parts = text.split(u';', Qt::SkipEmptyParts);
    QList<int> codes;
    for (const QString& part : std::as_const(parts)) {
        const std::optional<int> code = wholeNumber(part);
        if (!code) {
            *message = QStringLiteral("Código de produto inválido: \"%1\".").arg(part);
            return std::nullopt;
        }
        codes << *code;
    }
    return codes;
}

// The descriptions of the codes in `produtos`, by one query.
QHash<int, QString> descriptionsOf(SqlSession& db, const QList<int>& codes)
{
    // One placeholder per code, so `codes` must not be empty. A code missing from produtos is
    // simply absent from the result, which is how insertPromotions finds unknown products.
    QStringList marks;
    QVariantList params;
    for (int code : codes) {
        marks << QStringLiteral("?");
        params << code;
    }
    QSqlQuery q = db.query(QStringLiteral("SELECT codigo, descr FROM produtos WHERE codigo IN (%1)").arg(marks.join(u',')),
                           params);
    QHash<int, QString> found;
    while (q.next())
        found.insert(q.value(0).toInt(), q.value(1).toString());
    return found;
}

// Ten values in the column order shared by the INSERT and the UPDATE; the caller appends the save
// key or the id as the last parameter. imagem is not among them, so neither statement sets that
// column.
QVariantList rowValues(int code, const QString& descricao, const PromotionFields& f, const CheckedFields& c)
{
    return {code,   descricao, f.tipo,        c.args[0], c.args[1], c.args[2], c.inicio.toString(Qt::ISODate),
            c.final.toString(Qt::ISODate), f.exibe ? 1 : 0, registerStoreList(f.lojas)};
}

// Why a row of rowValues would not fit promocoes, naming the register's field; empty when it fits.
QString rowMisfit(SqlSession& db, const QVariantList& row)
{
    const char* const columns[] = {"CodigoProduto", "DescricaoProduto", "Tipo", "ARG1", "ARG2", "ARG3"};
    const char* const names[] = {"CODIGO DO PRODUTO", "DESCRIÇÃO", "TIPO PROMOÇÃO", "ARG1", "ARG2", "ARG3"};
    QList<FieldValue> fields;
    for (int i = 0; i < 6; ++i)
        fields << FieldValue{QLatin1String(columns[i]), row[i], QString::fromUtf8(names[i])};
    return fieldMisfit(db, QStringLiteral("promocoes"), fields);
}

// A save that failed: nothing written, or, when the server's answer was lost after it went, maybe
// written (`what`: "a promoção", "a alteração da promoção").
QString notWritten(const DbError& e, const QString& what)
{
    if (e.mayHaveRun())
        return QStringLiteral("O servidor central não respondeu a tempo: %1 pode ter sido gravada. Confira na lista de "
                              "promoções; SALVAR de novo não grava duas vezes. (%2)")
            .arg(what, e.text());
    return QStringLiteral("Nada foi gravado: o banco de dados recusou a promoção (%1).").arg(e.text());
}

// The dates and the arguments as they are written; the message says what was refused.
CheckedFields checkFieldsOf(const PromotionFields& f)
{
    CheckedFields c = checkDates(f);
    if (!c.message.isEmpty())
        return c;
    if (const auto args = keptArguments(f.tipo, {f.arg1, f.arg2, f.arg3}, &c.message))
        c.args = *args;
    return c;
}

} // namespace

QString promotionGoneText(const QString& id, const QString& consequence)
{
    return QStringLiteral("A promoção %1 não foi encontrada (excluída em outro computador?). ").arg(id) + consequence;
}

std::optional<int> wholeNumber(const QString& text)
{
    // Nine digits at most keep the result within a 32-bit int: 999999999 is below 2147483647. A
    // sign or a decimal part is refused; "007" gives 7.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

std::optional<std::array<QString, 3>> keptArguments(const QString& tipo, const std::array<QString, 3>& args,
                                                    QString* message)
{
    std::array<QString, 3> kept = args;
    const PromotionType* type = findPromotionType(tipo);
    // An unknown type skips the loop and keeps the three texts as given. For a known one, only
    // arguments that are prices and not blank are read and rewritten by priceText. `message` is
    // written without a null test, so the caller must pass one.
    for (int i = 0; type && i < 3; ++i) {
        if (!promotionArgumentIsPrice(tipo, i) || args[i].trimmed().isEmpty())
            continue;
        const std::optional<DecimalText> price = readNumberBR(args[i]);
        if (!price) {
            *message = QStringLiteral("ARG%1 (%2): \"%3\" não é um preço (ex.: 139,90)")
                           .arg(i + 1)
                           .arg(QString::fromUtf8(type->arguments[i]).remove(u':').trimmed(), args[i]);
            return std::nullopt;
        }
        kept[i] = priceText(price->value);
    }
    return kept;
}

std::optional<QDate> promotionDay(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate().isValid() ? std::optional<QDate>(value.toDate()) : std::nullopt;
    // The comparison with 1 is negated so that a NaN is refused too.
    if (holdsNumber(value)) {
        // A date serial; below 1 it is a time of day alone.
        if (!(value.toDouble() >= 1))
            return std::nullopt;
        const QDateTime moment = serialToDate(value.toDouble());
        return moment.isValid() ? std::optional<QDate>(moment.date()) : std::nullopt;
    }
    // The text must open with a day in one of the two shapes, followed by a blank or the end:
    // "05/03/2024 10:00" passes and loses its time, "10:00" alone does not. The pattern tests the
    // shape only; parseDateBR decides whether it is a date.
    static const QRegularExpression withDay(QStringLiteral(R"(^\s*(\d{1,2}/\d{1,2}/\d{2,4}|\d{4}-\d{1,2}-\d{1,2})(\s|$))"));
    const QString text = value.toString();
    if (!withDay.match(text).hasMatch())
        return std::nullopt;
    const QDateTime moment = parseDateBR(text.trimmed());
    return moment.isValid() ? std::optional<QDate>(moment.date()) : std::nullopt;
}

std::optional<int> promotionFlag(const QString& text)
{
    const QString t = text.trimmed();
    if (t == u"0" || t == u"1")
        return t.toInt();
    return std::nullopt;
}

QList<RegisterRow> listRegisterPromotions(bool ativa, bool porData, const QDate& today)
{
    QString where;
    QVariantList params;
    // Past promotions are those that began in the last 250 days and ended before today: on day 254
    // of a year that reaches back to day 4. `porData` is not consulted for them. The active list
    // asks only that the end is not past, so promotions yet to begin are in it. idPromocoes
    // settles ties, which keeps the order stable between refreshes.
    if (!ativa) {
        where = QStringLiteral("WHERE DataInicio >= ? AND DataFinal < ? AND loja NOT LIKE '%INAUGURA%'"
                               " ORDER BY DataInicio DESC, idPromocoes");
        params << today.addDays(-250) << today;
    } else {
        where = QStringLiteral("WHERE DataFinal >= ? AND loja NOT LIKE '%INAUGURA%' ORDER BY ")
                + (porData ? QStringLiteral("DataInicio DESC") : QStringLiteral("DescricaoProduto")) + QStringLiteral(", idPromocoes");
        params << today;
    }
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(kRegisterColumns + where, params);
    QList<RegisterRow> rows;
    while (q.next()) {
        RegisterRow row;
        for (int c = 0; c < kListedColumns; ++c)
            row.cells << promotionCellText(q.value(c));
        // Done after the row is filled, because how an argument is shown depends on the type cell.
        for (int a = 0; a < 3; ++a)
            row.cells[kFirstArgument + a] = shownPromotionArgument(row.cells[kTypeColumn], a, row.cells[kFirstArgument + a]);
        row.cartaz = !q.value(kListedColumns).isNull() && q.value(kListedColumns).toInt() == 1;
        rows << row;
    }
    return rows;
}

QString registerStoreList(const std::array<bool, kRegisterStores>& lojas)
{
    QString list;
    for (int n = 0; n < kRegisterStores; ++n) {
        if (lojas[n])
            list += promotionStoreCode(n) + u',';
    }
    return list;
}

// A plain substring test: the code is found wherever it stands in the text, with or without a
// comma after it.
bool storeListHas(const QString& loja, int store) { return loja.contains(promotionStoreCode(store)); }

// "12, 34" becomes "12;34". Line breaks vanish without leaving a separator, so codes on two lines
// need a comma or ";" between them: otherwise 12 and 34 would be read as 1234.
QString normaliseCodeText(const QString& text)
{
    QString t = text;
    t.replace(u',', u';');
    t.remove(u' ');
    t.remove(u'\r');
    t.remove(u'\n');
    return t;
}

// Checks that need no database run first, then those that ask it; the transaction opens only after
// all have passed. Either every code gets its promotion or none does.
RegisterOutcome insertPromotions(const PromotionFields& f)
{
    const CheckedFields checked = checkFieldsOf(f);
    if (!checked.message.isEmpty())
        return refused(checked.message);
    QString message;
    const QString codeText = normaliseCodeText(f.codigos);
    const std::optional<QList<int>> codes = codesOf(codeText, &message);
    if (!codes)
        return refused(message);
    if (codes->isEmpty())
        return refused(QStringLiteral("Informe o código do produto."));
    // The online shop takes the promotional price as its offer (a number with a decimal point).
    const bool offer = f.lojas[kOnlineShop] && f.tipo.contains(QLatin1String("DE_POR"));
    // args[1] is ARG2 as keptArguments left it. `price` can be empty when there is no offer, so it
    // is dereferenced only under `offer`.
    const std::optional<DecimalText> price = readNumberBR(checked.args[1]);
    if (offer && !price)
        return refused(QStringLiteral("O preço POR \"%1\" não é um número: a oferta do ecommerce precisa dele.").arg(f.arg2));

    CentralDb db = dbProdutos();
    QHash<int, QString> descriptions;
    // A ";" marks a list, even in "12;": descriptions then come from produtos, f.descricao is
    // ignored and one unknown code refuses all. A single code keeps the typed description and is
    // not looked up.
    if (codeText.contains(u';')) {
        descriptions = descriptionsOf(db, *codes);
        QStringList unknown;
        for (int code : *codes) {
            if (!descriptions.contains(code))
                unknown << QString::number(code);
        }
        if (!unknown.isEmpty())
            return refused(QStringLiteral("Produto não cadastrado: %1. Nenhuma promoção foi gravada.").arg(unknown.join(QStringLiteral(", "))));
    } else {
        descriptions.insert(codes->first(), f.descricao);
    }
    if (const QString misfit = rowMisfit(db, rowValues(codes->first(), descriptions.value(codes->first()), f, checked));
        !misfit.isEmpty())
        return refused(misfit);
    if (offer)
        if (const QString misfit = fieldMisfit(db, QStringLiteral("produtos"),
                                               {{QStringLiteral("oferta_ecommerce"), price->text, QStringLiteral("ARG2 (POR)")}});
            !misfit.isEmpty())
            return refused(misfit);
    try {
        Transaction t(db);
        QVariant key = textOrNull(f.chaveGravacao); // on the first row only
        for (int code : *codes) {
            // A key found again means the earlier try was committed with all its rows, so the
            // return below skips the remaining codes and the offers.
            if (!insertOnce(db, kPromotionSaveKey,
                            QStringLiteral("INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3,"
                                           " DataInicio, DataFinal, Exibe, loja, chaveGravacao)"
                                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            rowValues(code, descriptions.value(code), f, checked) << std::exchange(key, QVariant())))
                return {true, QStringLiteral("A promoção já estava gravada: a tentativa anterior chegou ao servidor. A lista "
                                             "mostra como ela ficou.")};
            // Inside the transaction, so promotion and offer are kept or dropped together. The
            // offer lasts from the first second of the first day to the last second of the final
            // day.
            if (offer)
                db.execute(QStringLiteral("UPDATE produtos SET oferta_ecommerce = ?, inicio_oferta = ?, final_oferta = ?"
                                          " WHERE codigo = ?"),
                           {price->text, checked.inicio.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"),
                            checked.final.toString(Qt::ISODate) + QStringLiteral(" 23:59:59"), code});
        }
        t.commit();
    } catch (const DbError& e) {
        return refused(notWritten(e, QStringLiteral("a promoção")));
    }
    return {true, QString()};
}

RegisterOutcome updatePromotion(int id, const PromotionFields& f)
{
    const CheckedFields checked = checkFieldsOf(f);
    if (!checked.message.isEmpty())
        return refused(checked.message);
    // Taken without normaliseCodeText or codesOf: an edit concerns one row, so "12;34" is refused.
    const std::optional<int> code = wholeNumber(f.codigos);
    if (!code)
        return refused(QStringLiteral("Código de produto inválido: \"%1\".").arg(f.codigos));
    QVariantList params = rowValues(*code, f.descricao, f, checked);
    CentralDb db = dbProdutos();
    if (const QString misfit = rowMisfit(db, params); !misfit.isEmpty())
        return refused(misfit);
    params << id;
    int changed = 0;
    try {
        changed = db.execute(QStringLiteral("UPDATE promocoes SET CodigoProduto = ?, DescricaoProduto = ?, Tipo = ?,"
                                            " ARG1 = ?, ARG2 = ?, ARG3 = ?, DataInicio = ?, DataFinal = ?, Exibe = ?,"
                                            " loja = ? WHERE idPromocoes = ?"),
                             params);
    } catch (const DbError& e) {
        return refused(notWritten(e, QStringLiteral("a alteração da promoção")));
    }
    if (!promotionWritten(db, changed, id))
        return promotionGone(id, QStringLiteral("Nada foi gravado."));
    return {true, QString()};
}

// The count of deleted rows is not looked at, so an id already gone passes silently; a DbError
// reaches the caller.
void deletePromotion(int id)
{
    CentralDb db = dbProdutos();
    db.execute(QStringLiteral("DELETE FROM promocoes WHERE idPromocoes = ?"), {id});
}

RegisterOutcome markPosterMade(int id)
{
    CentralDb db = dbProdutos();
    // Making the poster again sets Cartaz to the 1 it already holds, which can count as no change;
    // promotionWritten then looks whether the row exists.
    if (!promotionWritten(db, db.execute(QStringLiteral("UPDATE promocoes SET Cartaz = 1 WHERE idPromocoes = ?"), {id}), id))
        return promotionGone(id, QStringLiteral("O cartaz não foi registrado."));
    return {true, QString()};
}

std::optional<StoredPromotion> loadPromotion(int id)
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(kRegisterColumns + QStringLiteral("WHERE idPromocoes = ?"), {id});
    if (!q.next())
        return std::nullopt;
    StoredPromotion p;
    // The targets follow the order of kRegisterColumns, so target c takes column c.
    QString* cells[] = {&p.id, &p.codigo, &p.descricao, &p.tipo, &p.arg1, &p.arg2, &p.arg3, &p.inicio, &p.final};
    for (int c = 0; c < int(std::size(cells)); ++c)
        *cells[c] = promotionCellText(q.value(c));
    QString* args[] = {&p.arg1, &p.arg2, &p.arg3};
    for (int a = 0; a < 3; ++a)
        *args[a] = shownPromotionArgument(p.tipo, a, *args[a]);
    p.exibe = q.value(9).toInt() == 1;
    p.loja = promotionCellText(q.value(11));
    return p;
}

} // namespace faunora
