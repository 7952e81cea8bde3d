/*
 * Replaces one store's stock with the figures of a sheet, in three stages: the rows are read into
 * memory, each is matched to a product code and checked, and the accepted ones are written
 * together. importStockSheet runs the stages in that order, so a sheet that cannot be read stops
 * the import before the first write. A sheet keyed by barcode first gets a table from barcode to
 * code; a null table tells codigoDaLinha that the key is already the code. Refused rows travel in
 * the result with their reason, and stockImportMessage turns them into text.
 */
#include "purchasing/StockSheetImport.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "platform/Workbook.h"
#include "purchasing/SetQueries.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace faunora {

namespace {

constexpr double kMaiorEstoque = 999999999; // estoqueLojas.estoque holds nine whole digits
// A row binds three values, so a full statement carries 1500.
constexpr qsizetype kLinhasPorInsert = 500;

struct LinhaDaPlanilha {
    int linha = 0;    // as the sheet numbers it (the header is line 1)
    QString chave;    // the product code or the barcode as the cell holds it
    QVariant estoque; // the cell
};

struct Leitura {
    bool porCodigo = false;
    QList<LinhaDaPlanilha> linhas;
    QString ultimaLinha;
};

Leitura leia(const QString& path)
{
    const Workbook livro = Workbook::open(path);
    const WorkbookSheet& folha = livro.sheet(QStringLiteral("Sheet1"));
    Leitura l;
    // The first heading alone decides how products are named. In a sheet without columns value(0)
    // is an empty text, so the barcode column is then required.
    l.porCodigo = folha.columnNames().value(0).compare(QStringLiteral("Código"), Qt::CaseInsensitive) == 0;
    const int chave = l.porCodigo ? 0 : folha.requireColumn(QStringLiteral("COD_BARRA"));
    const int estoque = folha.requireColumn(QStringLiteral("Estoque"));
    for (int r = 0; r < folha.rowCount(); ++r) {
        const QString primeira = folha.text(r, 0);
        // The first column ends the data even when the barcode stands in another one; rows below
        // such a gap are not read.
        if (primeira.trimmed().isEmpty())
            break;
        l.ultimaLinha = primeira;
        l.linhas << LinhaDaPlanilha{r + 2, folha.text(r, chave).trimmed(), folha.value(r, estoque)};
    }
    return l;
}

// The product codes of the barcodes, in one statement per thousand.
QHash<QString, int> codigosDasBarras(const QList<LinhaDaPlanilha>& linhas)
{
    QStringList barras;
    for (const LinhaDaPlanilha& l : linhas)
        barras << l.chave;
    // A barcode repeated in the sheet is asked for once; each of its rows still finds the code in
    // the table.
    barras.removeDuplicates();
    QHash<QString, int> codigos;
    CentralDb db = dbProdutos();
    queryInChunks(db, QStringLiteral("SELECT cod_alt, codigo FROM produtos WHERE cod_alt IN (%1)"), {}, textValues(barras),
                  [&](const QSqlQuery& q) { codigos.insert(q.value(0).toString(), q.value(1).toInt()); });
    return codigos;
}

// With a table, a barcode missing from it gives nothing. Without one, the key must be a whole
// number above zero: "12" passes, while "12a", "0" and "-3" do not.
std::optional<int> codigoDaLinha(const LinhaDaPlanilha& l, const QHash<QString, int>* barras)
{
    if (barras) {
        const auto achado = barras->constFind(l.chave);
        return achado == barras->cend() ? std::nullopt : std::optional<int>(*achado);
    }
    bool ok = false;
    const int codigo = l.chave.toInt(&ok);
    return ok && codigo > 0 ? std::optional<int>(codigo) : std::nullopt;
}

// Why the row is left out, or an empty text; `estoque` gets the whole units.
QString motivo(const LinhaDaPlanilha& l, const std::optional<int>& codigo, bool porCodigo, double* estoque)
{
    // The code is checked first, so a row with several problems is listed with one reason. The
    // output is written only when no reason is found.
    if (!codigo)
        return porCodigo ? QStringLiteral("código \"%1\" não é um código de produto").arg(l.chave)
                         : QStringLiteral("código de barras \"%1\" sem produto").arg(l.chave);
    if (!l.estoque.isValid() || l.estoque.toString().trimmed().isEmpty())
        return QStringLiteral("sem estoque");
    const std::optional<DecimalText> numero = readNumberBR(l.estoque);
    // The limit is applied after rounding down: 999999999.7 becomes 999999999 and passes, while
    // -999999999.5 becomes -1000000000 and is refused.
    if (!numero || std::fabs(std::floor(numero->value)) > kMaiorEstoque)
        return QStringLiteral("estoque \"%1\" inválido").arg(l.estoque.toString());
    *estoque = std::floor(numero->value);
    return QString();
}

// Zeroing comes first so that products absent from the sheet end at 0, and it runs even for an
// empty list. The insert then overwrites the zeroed rows through the duplicate key clause. A
// product listed twice keeps the later figure, not the sum: 3 and then 5 leave 5.
void grava(const QString& numeroLive, const QList<std::pair<int, double>>& estoques)
{
    QList<QVariantList> linhas;
    for (const auto& [codigo, estoque] : estoques)
        linhas.append({numeroLive, codigo, estoque});
    CentralDb db = dbProdutos();
    Transaction t(db);
    db.execute(QStringLiteral("UPDATE estoqueLojas SET estoque = 0 WHERE nomeLoja = ?"), {numeroLive});
    insertInChunks(db, QStringLiteral("INSERT INTO estoqueLojas (nomeLoja, codigo, estoque) VALUES %1"
                                      " ON DUPLICATE KEY UPDATE estoque = VALUES(estoque)"),
                   linhas, kLinhasPorInsert);
    t.commit();
}

} // namespace

StockImportResult importStockSheet(const QString& path, const QString& numeroLive)
{
    const Leitura leitura = leia(path);
    const QHash<QString, int> barras = leitura.porCodigo ? QHash<QString, int>() : codigosDasBarras(leitura.linhas);
    StockImportResult result;
    result.ultimaLinha = leitura.ultimaLinha;
    QList<std::pair<int, double>> estoques;
    for (const LinhaDaPlanilha& l : leitura.linhas) {
        const std::optional<int> codigo = codigoDaLinha(l, leitura.porCodigo ? nullptr : &barras);
        double estoque = 0;
        if (const QString porque = motivo(l, codigo, leitura.porCodigo, &estoque); !porque.isEmpty())
            result.ignoradas << QStringLiteral("linha %1: %2").arg(l.linha).arg(porque);
        else
            estoques.append({*codigo, estoque});
    }
    grava(numeroLive, estoques);
    // Counts accepted sheet rows, so a product listed twice counts twice.
    result.gravados = int(estoques.size());
    return result;
}

QString stockImportMessage(const StockImportResult& result, const QString& nomeLoja)
{
    QString texto = QStringLiteral("Atualização Estoque ") + nomeLoja + QStringLiteral(" concluida!");
    if (result.ignoradas.isEmpty())
        return texto;
    // Keeps the message box readable: with 20 rows left out, 15 are listed and the last line tells
    // of 5 more.
    const int mostradas = 15;
    texto += QStringLiteral("\n\n%1 linha(s) não gravada(s):\n").arg(result.ignoradas.size()) +
             result.ignoradas.mid(0, mostradas).join(u'\n');
    if (result.ignoradas.size() > mostradas)
        texto += QStringLiteral("\n... e mais %1.").arg(result.ignoradas.size() - mostradas);
    return texto;
}

} // namespace faunora
