/*
 * Reads and changes a store's request lines in the central table pedidos, and converts quantities
 * between shown text and stored numbers. Adding a product has two paths: InsereLinhaPedido makes a
 * line or returns the open one it finds, and AcrescentaNaLinha adds to a line by its id. Both lock
 * the store's row inside a transaction before they write, so adds for one store take turns. The
 * other changes are single statements without that lock.
 */
#include "counter/StoreRequests.h"

#include "core/ProcessContext.h"
#include "platform/DbError.h"
#include "platform/LocalDb.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace faunora {

namespace {

// insertLine writes this exact text, and findOpenLine and AcrescentaNaLinha compare with it. After
// a change here, lines already stored would no longer be found as open.
const QString kPendente = QStringLiteral("1-PENDENTE");
constexpr int kAmarelo = 65535;  // Windows colour value of yellow

QColor fromWindowsColour(int value)
{
    // Red sits in the lowest byte: 65535 is 0x00FFFF, which gives red 255, green 255 and blue 0.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int statusCode(const QString& status)
{
    // "1-PENDENTE" gives 1, an empty status -1, and a status that does not start with a digit 0.
    return status.isEmpty() ? -1 : status.left(1).toInt();
}

// The store's name in the ERP, read under a row lock: adds for one store run one at a time.
QString lockStore(CentralDb& db, int loja)
{
    // The row lock lasts until the transaction ends, so the caller must open one first. A store
    // without a row gives an empty name.
    QSqlQuery q = db.query(QStringLiteral("SELECT nomeLive FROM nomeLoja WHERE numLoja = ? FOR UPDATE"), {loja});
    return q.next() ? q.value(0).toString() : QString();
}

void insertLine(CentralDb& db, int loja, const QString& nomeLive, const RequestProduct& p, double quantidade,
                const QString& usuario)
{
    // The column loja takes the store's name, while codigoloja takes its number as text; the
    // searches go by codigoloja.
    db.execute(QStringLiteral("INSERT INTO pedidos (quantidade, produto, peso, codigo, codigobarra, departamento, "
                              "grupo, modelo, status, usuario, loja, codigoloja, urgente) "
                              "VALUES (?, ?, '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
               {quantidade, p.descr, p.codigo, p.cod_alt, p.config1, p.config2, p.config3, kPendente, usuario,
                nomeLive, QString::number(loja)});
}

std::optional<OpenLine> findOpenLine(CentralDb& db, int loja, const QString& codigo)
{
    // If there are several open lines, the one with the lowest idpedidos is returned.
    QSqlQuery q = db.query(QStringLiteral("SELECT idpedidos, quantidade, produto FROM pedidos "
                                          "WHERE status = ? AND codigo = ? AND codigoloja = ? ORDER BY idpedidos"),
                           {kPendente, codigo, QString::number(loja)});
    if (!q.next())
        return std::nullopt;
    return OpenLine{q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toString()};
}

QString text(const QSqlQuery& q, const char* column)
{
    const QVariant v = q.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}


} // namespace

QList<RequestLine> CarregaLinhasPedido(int loja)
{
    auto db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT idpedidos, quantidade, produto, codigo, codigobarra, urgente, "
                                          "codigoloja, status FROM pedidos "
                                          "WHERE codigoLOJA = ? AND STATUS NOT LIKE '3%' ORDER BY produto"),
                           {QString::number(loja)});
    QList<RequestLine> lines;
    while (q.next()) {
        RequestLine l;
        l.idpedidos = q.value(0).toLongLong();
        l.quantidade = TextoQuantidade(q.value(1).toDouble());
        l.produto = text(q, "produto");
        l.codigo = text(q, "codigo");
        l.codigobarra = text(q, "codigobarra");
        l.urgente = text(q, "urgente");
        l.codigoloja = text(q, "codigoloja");
        l.status = text(q, "status").toUpper();
        lines << l;
    }
    return lines;
}

QHash<int, int> CoresStatus()
{
    LocalDb db(QStringLiteral("PEDIDOS"));
    QSqlQuery q = db.query(QStringLiteral("SELECT Codigo, COR FROM STATUS ORDER BY rowid"));
    QHash<int, int> colours;
    // The first row for a code wins; later duplicates in rowid order are passed over.
    while (q.next())
        if (!colours.contains(q.value(0).toInt()))
            colours.insert(q.value(0).toInt(), q.value(1).toInt());
    return colours;
}

QColor CorDaLinha(const RequestLine& line, const QHash<int, int>& colours)
{
    const int code = statusCode(line.status);
    // Urgency changes the colour for code 1 only: an urgent line of code 2 keeps its status
    // colour.
    if (line.urgente == QLatin1String("S") && code == 1)
        return fromWindowsColour(kAmarelo);
    return fromWindowsColour(colours.value(code, 0xFFFFFF));
}

// An empty status (-1) and one without a leading digit (0) also pass this test.
bool LinhaEditavel(const QString& status) { return statusCode(status) <= 1; }

std::optional<int> QuantidadeInteira(const QString& text)
{
    // At most nine digits are taken, so the largest value, 999999999, fits an int. The sign is
    // kept: " -3 " gives -3.
    static const QRegularExpression whole(QStringLiteral("^\\s*([+-]?\\d{1,9})\\s*$"));
    const auto m = whole.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

std::optional<double> QuantidadePedido(const QString& text, bool fracionada)
{
    // Whole numbers pass in both modes; `fracionada` matters only for text with a comma.
    if (const auto whole = QuantidadeInteira(text))
        return *whole;
    static const QRegularExpression decimal(QStringLiteral("^\\s*([+-]?\\d{1,9}),(\\d{1,3})\\s*$"));
    const auto m = decimal.match(text);
    if (!fracionada || !m.hasMatch())
        return std::nullopt;
    return (m.captured(1) + QLatin1Char('.') + m.captured(2)).toDouble();
}

// Quantities are kept as decimals on the server (three places).
QString TextoQuantidade(double quantidade)
{
    const qint64 whole = qRound64(quantidade);
    // 0.0005 is half of the third decimal place: 2.9996 differs from 3 by 0.0004 and is shown as
    // "3".
    if (qAbs(quantidade - double(whole)) < 0.0005)
        return QString::number(whole);
    // 2.5 goes from "2.500" to "2.5" and ends as "2,5".
    return QString::number(quantidade, 'f', 3).remove(QRegularExpression(QStringLiteral("0+$"))).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool QuantidadeFracionada(const QString& shown) { return shown.contains(QLatin1Char(',')); }

double ValorQuantidade(const QString& shown)
{
    // The pattern is not tied to the end of the text, so "2,5 KG" gives 2.5. Unlike the check of
    // typed input, it sets no limit on digits.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+(,\\d+)?)"));
    const auto m = leading.match(shown);
    return m.hasMatch() ? m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() : 0;
}

void AlteraQuantidade(qint64 idpedidos, double quantidade)
{
    auto db = dbProdutos();
    // This replaces the stored quantity whatever the line's status; AcrescentaNaLinha is the
    // routine that adds to it.
    db.execute(QStringLiteral("UPDATE pedidos SET quantidade = ? WHERE idpedidos = ?"), {quantidade, idpedidos});
}

void ExcluiLinha(qint64 idpedidos)
{
    auto db = dbProdutos();
    db.execute(QStringLiteral("DELETE FROM pedidos WHERE idpedidos = ?"), {idpedidos});
}

void DefineUrgencia(qint64 idpedidos, bool urgente)
{
    auto db = dbProdutos();
    // Clearing the flag binds a non-null string, because Qt would send a null QString as SQL NULL.
    db.execute(QStringLiteral("UPDATE pedidos SET URGENTE = ? WHERE idpedidos = ?"),
               {urgente ? QStringLiteral("S") : QString(""), idpedidos});
}

int LimpaPendentes(int loja)
{
    auto db = dbProdutos();
    return db.execute(QStringLiteral("DELETE FROM pedidos WHERE codigoLoja = ? AND status LIKE '%PENDENTE%'"),
                      {QString::number(loja)});
}

QList<RequestProduct> BuscaProdutosPedido(const QString& typed, bool inativos)
{
    // Text of ten or more digits, such as a 13-digit barcode, is compared only with the start of
    // description and barcode, not with the code.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    // A code is a number: text that is not one matches no code (rather than code 0).
    const QVariant code = digits.match(typed).hasMatch() ? QVariant(typed.toLongLong()) : QVariant(-1);
    // Only one of these two fixed texts goes into the statement through %1; the typed text is
    // bound to the placeholders.
    const QString units = inativos ? QStringLiteral("p.unidade = 'IN'")
                                   : QStringLiteral("p.unidade <> 'IN' AND p.unidade <> 'CR'");
    auto db = dbProdutos();
    QSqlQuery q = db.query(
        QStringLiteral("SELECT p.codigo, p.descr, p.preco, p.cod_alt, p.config1, p.config2, p.config3, "
                       "EXISTS (SELECT 1 FROM pedidosModelosDiretos m WHERE m.modelo = p.config3 AND m.ativo = 1) "
                       "FROM produtos p WHERE p.inativo = 0 AND %1 "
                       "AND (p.descr LIKE ? OR p.cod_alt LIKE ? OR p.codigo = ?) ORDER BY p.descr")
            .arg(units),
        {likeStartsWith(typed), likeStartsWith(typed), code});
    QList<RequestProduct> found;
    while (q.next()) {
        RequestProduct p;
        p.codigo = q.value(0).toString();
        p.descr = q.value(1).toString();
        p.preco = q.value(2).toDouble();
        p.cod_alt = q.value(3).toString();
        p.config1 = q.value(4).toString();
        p.config2 = q.value(5).toString();
        p.config3 = q.value(6).toString();
        // The EXISTS column is 1 when an active row of pedidosModelosDiretos names this product's
        // config3 as its model.
        p.modeloDireto = q.value(7).toInt() != 0;
        found << p;
    }
    return found;
}

std::optional<OpenLine> LinhaAberta(int loja, const QString& codigo)
{
    auto db = dbProdutos();
    return findOpenLine(db, loja, codigo);
}

std::optional<OpenLine> InsereLinhaPedido(int loja, const RequestProduct& product, int quantidade,
                                          const QString& usuario)
{
    auto db = dbProdutos();
    Transaction t(db);
    // The lock must come before the look-up: a second computer then waits here and afterwards
    // finds the line the first one made. Looking first would let both see no line and both insert.
    const QString nomeLive = lockStore(db, loja);
    // Leaving here skips the commit, and nothing has been written yet.
    if (auto open = findOpenLine(db, loja, product.codigo))
        return open;
    insertLine(db, loja, nomeLive, product, quantidade, usuario);
    t.commit();
    return std::nullopt;
}

void AcrescentaNaLinha(int loja, qint64 idpedidos, const RequestProduct& product, double acrescimo,
                       const QString& usuario)
{
    // Amounts below half of the third decimal place would not change a quantity kept to three
    // places.
    if (qAbs(acrescimo) < 0.0005)
        return;
    auto db = dbProdutos();
    Transaction t(db);
    const QString nomeLive = lockStore(db, loja);
    // The server does the addition, so a quantity changed meanwhile is not overwritten: 4 plus 2
    // becomes 6 even if the caller last saw 3. The status condition keeps a line that is no longer
    // open from being changed.
    const int changed = db.execute(QStringLiteral("UPDATE pedidos SET quantidade = quantidade + ? "
                                                  "WHERE idpedidos = ? AND status = ?"),
                                   {acrescimo, idpedidos, kPendente});
    // No row changed means the line is gone or no longer open; the new line holds only the added
    // amount, 2 in that example.
    if (changed == 0)
        insertLine(db, loja, nomeLive, product, acrescimo, usuario);
    t.commit();
}

} // namespace faunora
