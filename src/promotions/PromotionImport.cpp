/*
 * Bulk import of promotions from a workbook, plus the download of the template sheet. The cells
 * are read through a SheetReader, catalogue prices are looked up once, and the rows are then
 * inserted one by one in a single transaction. The row helpers throw RefusedInput for a cell they
 * cannot accept; the loop turns that, or a database error, into an outcome naming the row and
 * returns before the commit. The save key travels on the first written row, so a repeated import
 * is recognised there.
 */
#include "promotions/PromotionImport.h"

#include "core/ProcessContext.h"
#include "core/routines/FieldCheck.h"
#include "core/routines/SaveKey.h"
#include "core/screens/RefusedInput.h"
#include "platform/DbError.h"
#include "platform/FileWrite.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"
#include "platform/Workbook.h"
#include "promotions/PromotionRegister.h"

#include <QHash>
#include <QSqlQuery>
#include <utility>

namespace faunora {

namespace {

// The order must stay that of the Column enumerators below, because the positions found for these
// headings are indexed by enumerator. rowValues also takes its field labels from here by position.
const QStringList kColumns = {"CODIGO", "DESCRICAO", "TIPO", "ARG1", "ARG2", "ARG3",
                              "INICIO", "FINAL",  "EXIBE",     "IMAGEM", "LOJAS"};
enum Column { Codigo, Descricao, Tipo, Arg1, Arg2, Arg3, Inicio, Final, Exibe, Imagem, Lojas };

// Only this exact spelling takes its prices from the catalogue; FIDELIDADE keeps the sheet's.
const QString kLoyaltyPriced = QStringLiteral("FIDELIDADEEEEE");

struct SheetReader {
    const WorkbookSheet& sheet;
    QList<int> columns;

    QString text(int row, Column c) const { return sheet.text(row, columns[c]); }
    QVariant value(int row, Column c) const { return sheet.value(row, columns[c]); }
    // A cell of blanks alone counts as empty. The raw text is tested, so a CODIGO of "+" is not
    // passed over: importedText empties it later and codeOf refuses the row.
    bool skipped(int row) const { return text(row, Codigo).trimmed().isEmpty() || text(row, Descricao).trimmed().isEmpty(); }
    // Compares the raw cell, neither trimmed nor put in capitals, so a trailing blank or a small
    // letter makes the row keep its own arguments.
    bool loyaltyPriced(int row) const { return text(row, Tipo) == kLoyaltyPriced; }
};

int codeOf(const SheetReader& r, int row)
{
    const std::optional<int> code = wholeNumber(importedText(r.text(row, Codigo)).trimmed());
    if (!code)
        throw RefusedInput(QStringLiteral("o código \"%1\" não é um número").arg(r.text(row, Codigo)));
    return *code;
}

QString dateOf(const SheetReader& r, int row, Column c, const char* name)
{
    const std::optional<QDate> day = promotionDay(r.value(row, c));
    if (!day)
        throw RefusedInput(QStringLiteral("%1 \"%2\" não é uma data").arg(QLatin1String(name), r.text(row, c)));
    return day->toString(Qt::ISODate);
}

// EXIBE and IMAGEM: 1 or 0, as the register writes them; an empty cell is 0.
int flagOf(const SheetReader& r, int row, Column c, const char* name)
{
    const QString text = r.text(row, c).trimmed();
    if (text.isEmpty())
        return 0;
    const std::optional<int> flag = promotionFlag(text);
    if (!flag)
        throw RefusedInput(QStringLiteral("%1 \"%2\" não é 0 nem 1").arg(QLatin1String(name), text));
    return *flag;
}

// A text as the register writes it: never NULL, an empty cell an empty text.
QString textOf(const QString& cell) { return cell.isNull() ? QString() : importedText(cell); }

// ARG1 to ARG3 of a loyalty-priced row: the catalogue price, that price less the sheet's ARG1 per
// cent, and the sheet's ARG1.
QStringList loyaltyArguments(const SheetReader& r, int row, const QHash<int, double>& prices, int code)
{
    if (!prices.contains(code))
        throw RefusedInput(QStringLiteral("o produto %1 não está cadastrado").arg(code));
    double percent = 0;
    const QVariant cell = r.value(row, Arg1);
    // A cell holding a double gives the percentage directly; the comma expression stores it and
    // yields true. Any other cell goes through the parser for number text, whose result decides.
    const bool number = cell.typeId() == QMetaType::Double ? (percent = cell.toDouble(), true)
                                                           : parseNumberBR(cell.toString(), &percent);
    if (!number)
        throw RefusedInput(QStringLiteral("o desconto \"%1\" não é um número").arg(r.text(row, Arg1)));
    const double price = prices.value(code);
    // With a price of 50 and an ARG1 of 10 the second argument is 50 * (100 - 10) / 100 = 45. The
    // third keeps the cell's own text.
    return {Format(price, QStringLiteral("0.00")), Format(price * (100 - percent) / 100, QStringLiteral("0.00")),
            r.text(row, Arg1)};
}

// The values stand in the order of the INSERT's columns up to loja; the caller appends the save
// key as the last one.
QVariantList rowValues(SqlSession& db, const SheetReader& r, int row, const QHash<int, double>& prices)
{
    const int code = codeOf(r, row);
    QStringList args{r.text(row, Arg1), r.text(row, Arg2), r.text(row, Arg3)};
    if (r.loyaltyPriced(row))
        args = loyaltyArguments(r, row, prices, code);
    const QString tipo = textOf(r.text(row, Tipo));
    QString message;
    const auto kept = keptArguments(tipo, {textOf(args[0]), textOf(args[1]), textOf(args[2])}, &message);
    if (!kept)
        throw RefusedInput(message);
    const QVariantList values{code,
                              textOf(r.text(row, Descricao)),
                              tipo,
                              (*kept)[0],
                              (*kept)[1],
                              (*kept)[2],
                              dateOf(r, row, Inicio, "INICIO"),
                              dateOf(r, row, Final, "FINAL"),
                              flagOf(r, row, Exibe, "EXIBE"),
                              flagOf(r, row, Imagem, "IMAGEM"),
                              textOf(r.text(row, Lojas))};
    // Entry i describes values[i + 1], since values[0] is the code, which codeOf has already
    // limited to nine digits.
    QList<FieldValue> fields;
    const char* const columns[] = {"DescricaoProduto", "Tipo", "ARG1", "ARG2", "ARG3"};
    for (int i = 0; i < 5; ++i)
        fields << FieldValue{QLatin1String(columns[i]), values[i + 1], kColumns[i + 1]};
    fields << FieldValue{QStringLiteral("loja"), values[10], kColumns[Lojas]};
    checkFields(db, QStringLiteral("promocoes"), fields);
    return values;
}

// The catalogue prices of the loyalty-priced rows, by one query.
QHash<int, double> loyaltyPrices(SqlSession& db, const SheetReader& r)
{
    QStringList marks;
    QVariantList codes;
    for (int row = 0; row < r.sheet.rowCount(); ++row) {
        // The same conversion as in codeOf, but a bad code is merely left out: rowValues refuses
        // that row later, where its number can be reported.
        const std::optional<int> code = wholeNumber(importedText(r.text(row, Codigo)).trimmed());
        if (!r.skipped(row) && r.loyaltyPriced(row) && code) {
            marks << QStringLiteral("?");
            codes << *code;
        }
    }
    QHash<int, double> prices;
    // Without codes the query would end in "IN ()", which is not valid SQL.
    if (codes.isEmpty())
        return prices;
    QSqlQuery q = db.query(QStringLiteral("SELECT codigo, preco FROM produtos WHERE codigo IN (%1)").arg(marks.join(u',')),
                           codes);
    while (q.next())
        prices.insert(q.value(0).toInt(), q.value(1).toDouble());
    return prices;
}

ImportOutcome refusedRow(int row, const QString& why)
{
    return {false, 0,
            QStringLiteral("A linha %1 da planilha foi recusada: %2.\nNenhuma promoção foi importada.").arg(row + 2).arg(why)};
}

} // namespace

// "Leve 3|pague 2+" becomes "LEVE 3,PAGUE 2". Blanks are kept, so callers that need a bare code
// trim the result themselves.
QString importedText(const QString& cell)
{
    QString t = cell;
    t.replace(u'|', u',');
    t.remove(u'+');
    t.remove(u'\\');
    return t.toUpper();
}

ImportOutcome importPromotionSheet(const WorkbookSheet& sheet, const std::function<void(const QString&)>& progress,
                                   const QString& chaveGravacao)
{
    const SheetReader r{sheet, sheet.requireColumns(kColumns)};
    CentralDb db = dbProdutos();
    const QHash<int, double> prices = loyaltyPrices(db, r);
    // Only the commit after the loop keeps the rows; a return inside the loop leaves `t`
    // uncommitted and so undoes the rows inserted before it.
    Transaction t(db);
    int inserted = 0;
    QVariant key = textOrNull(chaveGravacao); // on the first row written only
    for (int row = 0; row < sheet.rowCount(); ++row) {
        if (r.skipped(row))
            continue;
        if (progress)
            progress(r.text(row, Descricao));
        try {
            // std::exchange gives the key to the first row that is not passed over and leaves a
            // null QVariant for those after it. False means the key is already in promocoes, which
            // counts as success with nothing inserted.
            if (!insertOnce(db, kPromotionSaveKey,
                            QStringLiteral("INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3,"
                                           " DataInicio, DataFinal, Exibe, imagem, loja, chaveGravacao)"
                                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            rowValues(db, r, row, prices) << std::exchange(key, QVariant())))
                return {true, 0, QStringLiteral("A planilha já estava importada: a importação anterior chegou ao servidor. "
                                                "Nada foi importado de novo.")};
        } catch (const RefusedInput& e) {
            return refusedRow(row, e.text());
        } catch (const DbError& e) {
            return refusedRow(row, e.text());
        }
        ++inserted;
    }
    try {
        t.commit();
    } catch (const DbError& e) {
        // An error at commit can leave the result unknown. Only then does it become an outcome
        // asking the user to look; an error that surely stopped the commit goes on to the caller
        // as an exception.
        if (!e.mayHaveRun())
            throw;
        return {false, 0, QStringLiteral("O servidor central não respondeu a tempo: as promoções da planilha podem ter sido "
                                         "importadas. Confira na lista de promoções; importar a mesma planilha de novo não as "
                                         "grava duas vezes.\n\n%1")
                              .arg(e.text())};
    }
    return {true, inserted, QString()};
}

ImportOutcome importPromotionWorkbook(const QString& path, const std::function<void(const QString&)>& progress,
                                      const QString& chaveGravacao)
{
    // Only workbook errors become an outcome here; a DbError thrown on from the commit passes
    // through to the caller.
    try {
        const Workbook book = Workbook::open(path);
        return importPromotionSheet(book.sheet(QStringLiteral("Sheet")), progress, chaveGravacao);
    } catch (const WorkbookError& e) {
        return {false, 0, e.text()};
    }
}

QString promotionTemplateUrl()
{
    return QStringLiteral("http://") + setting(QStringLiteral("DEVELOPER_HOST"), QStringLiteral("dev.faunora.local"))
           + QStringLiteral("/PlanilhaPromocao.xls");
}

namespace {
// Why an answer cannot become the template's file; empty when it can.
QString templateAnswerProblem(const HttpResponse& answer, const QString& peer)
{
    if (!answer.ok)
        return answer.error;
    if (answer.status != 200)
        return QStringLiteral("o %1 respondeu %2").arg(peer).arg(answer.status);
    return QString();
}
} // namespace

bool Baixa_Planilha(const QString& LocalArquivo, const QString& LocalURLArquivo, QString* causa)
{
    HttpOptions options = serviceRequestOptions(QStringLiteral("WEB_TIMEOUT"), 60);
    options.peer = QStringLiteral("servidor da planilha modelo");
    const HttpResponse answer = httpGet(LocalURLArquivo, options);
    QString problem = templateAnswerProblem(answer, options.peer);
    // The file is touched only after the answer has passed the check. writeWholeFile fills the
    // same `problem`, so the lines below report either cause; on success `causa` is left as it
    // was.
    if (problem.isEmpty() && writeWholeFile(LocalArquivo, answer.body, &problem))
        return true;
    if (causa)
        *causa = problem;
    return false;
}

} // namespace faunora
