#include "core/routines/PurchaseCost.h"

#include "core/routines/DecimalText.h"
#include "core/routines/FieldCheck.h"
#include "core/ProcessContext.h"
#include "core/screens/RefusedInput.h"
#include "core/routines/ScheduledPrices.h"
#include "platform/ChunkedStatements.h"
#include "platform/Clock.h"
#include "platform/VbFormat.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <optional>

namespace faunora {

namespace {

struct ProdutoAchado {
    QVariant codigo;
    QDate dataCadastro;
    QStringList componentes; // as stored: base, discount, IPI, MVA, freight
};

// The columns a look-up reads of each product it finds.
const QString kProdutoAchado = QStringLiteral(
    "codigo, dataCadastro, CAST(prcompra_base AS CHAR), CAST(prcompra_DESCONTO AS CHAR), CAST(prcompra_IPI AS CHAR),"
    " CAST(prcompra_MVA AS CHAR), CAST(prcompra_FRETE AS CHAR)");

ProdutoAchado produtoDaLinha(const QSqlQuery& q, int primeira)
{
    ProdutoAchado p{q.value(primeira), q.value(primeira + 1).toDate(), {}};
    for (int i = primeira + 2; i < primeira + 7; ++i)
        p.componentes << q.value(i).toString();
    return p;
}

struct Componentes {
    QString base, desconto, ipi, mva, frete;
};

QString chaveDoProduto(const QVariant& produto)
{
    QString chave = produto.toString().trimmed();
    chave.remove(u' ');
    chave.remove(u'.');
    return chave;
}

// Every money argument is read one way (readNumberBR), so a text means the same as a price and as a component.
DecimalText valor(const QVariant& valor, const QString& nome)
{
    const auto lido = readNumberBR(valor);
    if (!lido)
        throw RefusedInput(QStringLiteral("Valor inválido para %1: \"%2\". Use vírgula para os centavos (ex.: 1.234,56).")
                               .arg(nome, valor.toString()));
    return *lido;
}

QString componente(const QVariant& v, const QString& nome) { return valor(v, nome).text; }

QString precoDeVenda(const QVariant& v)
{
    return Format(valor(v, QStringLiteral("preço de venda")).value, QStringLiteral("0.00")).replace(u',', u'.');
}

QDate diaPedido(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    const QDateTime dia = parseDateBR(valor.toString());
    if (!dia.isValid())
        throw RefusedInput(QStringLiteral("Data de início inválida: \"%1\"").arg(valor.toString()));
    return dia.date();
}

// The range of PRCOMPRA (DECIMAL(12,4)): a cost beyond it is never copied.
const QString kCustoCabe = QStringLiteral("custo_componentes BETWEEN -99999999.9999 AND 99999999.9999");

// Pedidos per statement: a few thousand values bound, far below the server's limit.
constexpr int kPorComando = 250;

// A pedido read and checked, with its product once found.
struct Pedido {
    int indice = 0;
    QString chave, venda;
    Componentes c;
    QDate inicio;
    ProdutoAchado produto;
    bool componentesGuardados = false; // the product holds these components already
};

void lePrecos(Pedido& lido, const PedidoCustoCompra& p)
{
    lido.venda = precoDeVenda(p.precoVenda);
    lido.c = {componente(p.base, QStringLiteral("preço base")), componente(p.desconto, QStringLiteral("desconto")),
              componente(p.ipi, QStringLiteral("IPI")), componente(p.mva, QStringLiteral("MVA")),
              componente(p.frete, QStringLiteral("frete"))};
}

Pedido lePedido(int indice, const PedidoCustoCompra& p)
{
    Pedido lido;
    lido.indice = indice;
    lido.chave = chaveDoProduto(p.produto);
    lePrecos(lido, p);
    lido.inicio = diaPedido(p.inicioVenda);
    return lido;
}

// The final cost the components give, as the database computes it (custo_componentes).
double custoFinal(const Componentes& c)
{
    const double base = c.base.toDouble(), desconto = c.desconto.toDouble(), ipi = c.ipi.toDouble();
    const double mva = c.mva.toDouble(), frete = c.frete.toDouble();
    const double liquido = base - base * desconto / 100;
    const double comIpi = liquido * (ipi + 100) / 100;
    return mva > 0 ? comIpi + (comIpi * (mva + 100) / 100 - liquido) * 0.18 + frete : comIpi + frete;
}

// Why a pedido's values would not fit their columns (the cost it gives included); empty when they fit.
QString foraDosLimites(SqlSession& db, const Pedido& p)
{
    const QString produto = fieldMisfit(
        db, QStringLiteral("produtos"),
        {{QStringLiteral("prcompra_base"), p.c.base, QStringLiteral("preço base")},
         {QStringLiteral("prcompra_DESCONTO"), p.c.desconto, QStringLiteral("desconto")},
         {QStringLiteral("prcompra_IPI"), p.c.ipi, QStringLiteral("IPI")},
         {QStringLiteral("prcompra_MVA"), p.c.mva, QStringLiteral("MVA")},
         {QStringLiteral("prcompra_FRETE"), p.c.frete, QStringLiteral("frete")},
         {QStringLiteral("PRCOMPRA"), custoFinal(p.c), QStringLiteral("custo final")}});
    if (!produto.isEmpty())
        return produto;
    return fieldMisfit(db, QStringLiteral("Precos"), {{QStringLiteral("Preco"), p.venda, QStringLiteral("preço de venda")}});
}

using Achados = QList<QList<ProdutoAchado>>;

// Each key's own look-up as a part of one statement, so that it finds what it would find alone.
void achaUmAUm(SqlSession& db, const QList<Pedido>& pedidos, const QList<qsizetype>& quais, Achados& achados)
{
    QStringList partes;
    QVariantList valores;
    for (qsizetype i : quais) {
        partes << QStringLiteral("(SELECT CAST(? AS SIGNED) AS pedido, %1 FROM produtos"
                                 " WHERE cod_alt = ? OR codigo = ? LIMIT 2)").arg(kProdutoAchado);
        valores << int(i) << pedidos[i].chave << digitsOrNull(pedidos[i].chave);
    }
    QSqlQuery q = db.query(partes.join(QStringLiteral(" UNION ALL ")), valores);
    while (q.next())
        achados[q.value(0).toInt()].append(produtoDaLinha(q, 1));
}

QString semEspacosAoFim(QString texto)
{
    while (texto.endsWith(u' '))
        texto.chop(1);
    return texto;
}

// Keys of digits alone (barcodes, codes) through two lists in one statement, cheaper than a part per
// key: the database takes such a key for a stored barcode exactly when they differ by trailing spaces
// at most. False, with nothing found, when it returned a product that this does not explain.
bool achaPorListas(SqlSession& db, const QList<Pedido>& pedidos, const QList<qsizetype>& quais, Achados& achados)
{
    QVariantList barras, codigos;
    for (qsizetype i : quais) {
        barras << pedidos[i].chave;
        if (const QVariant codigo = digitsOrNull(pedidos[i].chave); !codigo.isNull())
            codigos << codigo;
    }
    QString sql = QStringLiteral("SELECT cod_alt, %1 FROM produtos WHERE cod_alt IN (%2)").arg(kProdutoAchado, placeholders(barras.size()));
    if (!codigos.isEmpty())
        sql += QStringLiteral(" OR codigo IN (%1)").arg(placeholders(codigos.size()));
    QSqlQuery q = db.query(sql, barras + codigos);
    QMultiHash<QString, ProdutoAchado> porBarras;
    QHash<qlonglong, ProdutoAchado> porCodigo;
    while (q.next()) {
        const ProdutoAchado p = produtoDaLinha(q, 1);
        const QString barra = semEspacosAoFim(q.value(0).toString());
        if (!barras.contains(barra) && !codigos.contains(p.codigo.toLongLong()))
            return false;
        porBarras.insert(barra, p);
        porCodigo.insert(p.codigo.toLongLong(), p);
    }
    for (qsizetype i : quais) {
        QMap<qlonglong, ProdutoAchado> doPedido; // one entry per product, found either way
        for (const ProdutoAchado& p : porBarras.values(pedidos[i].chave))
            doPedido.insert(p.codigo.toLongLong(), p);
        const QVariant codigo = digitsOrNull(pedidos[i].chave);
        if (!codigo.isNull() && porCodigo.contains(codigo.toLongLong()))
            doPedido.insert(codigo.toLongLong(), porCodigo.value(codigo.toLongLong()));
        achados[i] = doPedido.values();
    }
    return true;
}

// The products that each key finds (two at most).
Achados linhasDasChaves(SqlSession& db, const QList<Pedido>& pedidos)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    Achados achados(pedidos.size());
    for (qsizetype inicio = 0; inicio < pedidos.size(); inicio += kPorComando) {
        QList<qsizetype> deDigitos, outras;
        for (qsizetype i = inicio; i < qMin(inicio + kPorComando, pedidos.size()); ++i)
            if (!pedidos[i].chave.isEmpty()) // an empty key would match every product without a barcode
                (digitos.match(pedidos[i].chave).hasMatch() ? deDigitos : outras) << i;
        if (!deDigitos.isEmpty() && !achaPorListas(db, pedidos, deDigitos, achados))
            outras << deDigitos;
        if (!outras.isEmpty())
            achaUmAUm(db, pedidos, outras, achados);
    }
    return achados;
}

// The key is a barcode (cod_alt) or an ERP code; one product only, so that a barcode equal to another
// product's code never changes two products.
ProdutoAchado produtoDaChave(const QString& chave, const QList<ProdutoAchado>& linhas)
{
    if (chave.isEmpty())
        throw RefusedInput(QStringLiteral("Produto não informado."));
    if (linhas.isEmpty())
        throw RefusedInput(QStringLiteral("Produto não encontrado: %1").arg(chave));
    if (linhas.size() > 1)
        throw RefusedInput(QStringLiteral("O código %1 identifica mais de um produto (código de um e código de barras "
                                          "de outro). Informe o código do produto.")
                               .arg(chave));
    if (!linhas[0].dataCadastro.isValid())
        throw RefusedInput(QStringLiteral("Produto %1 sem data de cadastro.").arg(linhas[0].codigo.toString()));
    return linhas[0];
}

QVariantList codigosDe(const QList<const Pedido*>& grupo)
{
    QVariantList codigos;
    for (const Pedido* p : grupo)
        codigos << p->produto.codigo;
    return codigos;
}

// PRCOMPRA takes the cost the stored components give (custo_componentes) for these products, where it
// fits the column.
void copiaCusto(SqlSession& db, const QVariantList& codigos)
{
    db.execute(QStringLiteral("UPDATE produtos SET PRCOMPRA = custo_componentes WHERE codigo IN (%1) AND ")
                       .arg(placeholders(codigos.size()))
                   + kCustoCabe,
               codigos);
}

// The components go in as given, unless the product holds them already, and the cost is the one the
// database computes from them as stored (custo_componentes).
void gravaComponentes(SqlSession& db, const QList<const Pedido*>& grupo)
{
    QVariantList valores;
    qsizetype linhas = 0;
    for (const Pedido* p : grupo) {
        if (p->componentesGuardados)
            continue;
        valores << p->produto.codigo << p->c.base << p->c.desconto << p->c.ipi << p->c.mva << p->c.frete;
        ++linhas;
    }
    if (linhas > 0)
        db.execute(QStringLiteral("UPDATE produtos p JOIN (%1) v ON p.codigo = v.codigo SET p.prcompra_base = v.base,"
                                  " p.prcompra_DESCONTO = v.desconto, p.prcompra_IPI = v.ipi, p.prcompra_MVA = v.mva,"
                                  " p.prcompra_FRETE = v.frete")
                       .arg(valuesTable({QStringLiteral("codigo"), QStringLiteral("base"), QStringLiteral("desconto"),
                                         QStringLiteral("ipi"), QStringLiteral("mva"), QStringLiteral("frete")},
                                        linhas)),
                   valores);
    copiaCusto(db, codigosDe(grupo)); // the components were checked to give a cost that fits
}

// The sale price starts on the automatic day, or today for a product registered today; a day asked
// for that is today or later takes precedence.
QDate inicioDaVenda(const QDate& cadastro, const QDate& pedido, const QDate& hoje)
{
    if (pedido >= hoje)
        return pedido;
    return cadastro == hoje ? hoje : CalculaInicioVigencia();
}

// A purchase row (today, the cost as computed) and a sale row (its start day) for each pedido, in
// their order.
void inserePrecos(SqlSession& db, const QList<const Pedido*>& grupo, const QDateTime& agora)
{
    const QVariantList codigos = codigosDe(grupo);
    QHash<int, double> custos;
    QSqlQuery q = db.query(QStringLiteral("SELECT codigo, PRCOMPRA FROM produtos WHERE codigo IN (%1)").arg(placeholders(codigos.size())),
                           codigos);
    while (q.next())
        custos.insert(q.value(0).toInt(), q.value(1).toDouble());
    const QDate hoje = agora.date();
    const QString quando = agora.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QVariantList valores;
    for (const Pedido* p : grupo) {
        valores << p->produto.codigo << hoje.toString(Qt::ISODate) << sqlNumber(custos.value(p->produto.codigo.toInt()), 2)
                << quando;
        valores << p->produto.codigo << inicioDaVenda(p->produto.dataCadastro, p->inicio, hoje).toString(Qt::ISODate)
                << p->venda << quando;
    }
    db.execute(QStringLiteral("INSERT INTO Precos (tabela, tipopreco, vigenciapadrao, regiao, CodigoProduto,"
                              " InicioVigencia, Preco, DataSincronia, DataModificacao) VALUES %1")
                   .arg(placeholders(grupo.size(), QStringLiteral(
                                                 "('TABELA DE PRECO COMPRA', 0, '2000-01-01 00:00:00', 'SP', ?, ?, ?,"
                                                 " '2000-01-01 00:00:00', ?), ('TABELA DE PRECO VENDA', 1,"
                                                 " '2000-01-01 00:00:00', 'SP', ?, ?, ?, '2000-01-01 00:00:00', ?)"))),
               valores);
}

// A component in ten-thousandths, as a column of four places holds it; nothing for a text the column
// would round or that is no plain decimal.
std::optional<qint64> emDecimosDeMilesimo(const QString& texto)
{
    static const QRegularExpression plano(QStringLiteral("^(-?)(\\d{1,14})(?:\\.(\\d{0,4}))?$"));
    const QRegularExpressionMatch m = plano.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 v = m.captured(2).toLongLong() * 10000 + m.captured(3).leftJustified(4, u'0').toLongLong();
    return m.captured(1).isEmpty() ? v : -v;
}

// Whether writing the pedido's components would leave the stored ones as they are (its product's first
// pedido only: a later one follows what the earlier wrote).
bool jaGuardados(const Pedido& p)
{
    const QString dados[] = {p.c.base, p.c.desconto, p.c.ipi, p.c.mva, p.c.frete};
    for (int i = 0; i < 5; ++i) {
        const std::optional<qint64> dado = emDecimosDeMilesimo(dados[i]);
        if (!dado || dado != emDecimosDeMilesimo(p.produto.componentes.value(i)))
            return false;
    }
    return true;
}

// Pedidos written together name each product once: a second pedido for a product follows the first.
QList<QList<const Pedido*>> gruposDeEscrita(const QList<Pedido>& aceitos)
{
    QList<QList<const Pedido*>> grupos;
    QSet<int> noGrupo;
    for (const Pedido& p : aceitos) {
        const int codigo = p.produto.codigo.toInt();
        if (grupos.isEmpty() || grupos.last().size() == kPorComando || noGrupo.contains(codigo)) {
            grupos.append(QList<const Pedido*>());
            noGrupo.clear();
        }
        grupos.last().append(&p);
        noGrupo.insert(codigo);
    }
    return grupos;
}

} // namespace

void AtualizaCustoCompra(const QVariant& produto, const QVariant& precoVenda, const QVariant& base,
                         const QVariant& desconto, const QVariant& ipi, const QVariant& mva, const QVariant& frete,
                         const QVariant& inicioVenda)
{
    CentralDb db = dbProdutos();
    Transaction t(db);
    AtualizaCustoCompra(db, produto, precoVenda, base, desconto, ipi, mva, frete, inicioVenda);
    t.commit();
}

void AtualizaCustoCompra(SqlSession& db, const QVariant& produto, const QVariant& precoVenda, const QVariant& base,
                         const QVariant& desconto, const QVariant& ipi, const QVariant& mva, const QVariant& frete,
                         const QVariant& inicioVenda)
{
    const QString recusa =
        AtualizaCustoCompraLote(db, {{produto, precoVenda, base, desconto, ipi, mva, frete, inicioVenda}}).constFirst();
    if (!recusa.isEmpty())
        throw RefusedInput(recusa);
}

QStringList AtualizaCustoCompraLote(SqlSession& db, const QList<PedidoCustoCompra>& pedidos)
{
    QStringList recusas(pedidos.size());
    QList<Pedido> lidos;
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        try {
            const Pedido p = lePedido(int(i), pedidos[i]);
            if (const QString fora = foraDosLimites(db, p); !fora.isEmpty())
                throw RefusedInput(fora);
            lidos.append(p);
        } catch (const RefusedInput& e) {
            recusas[i] = e.text();
        }
    }
    const QDateTime agora = Agora();
    // Nothing the routine writes changes what a key finds, so every key is looked up first.
    const Achados linhas = linhasDasChaves(db, lidos);
    QList<Pedido> aceitos;
    QSet<qlonglong> vistos;
    for (qsizetype i = 0; i < lidos.size(); ++i) {
        try {
            lidos[i].produto = produtoDaChave(lidos[i].chave, linhas[i]);
            const qlonglong codigo = lidos[i].produto.codigo.toLongLong();
            lidos[i].componentesGuardados = !vistos.contains(codigo) && jaGuardados(lidos[i]);
            vistos.insert(codigo);
            aceitos.append(lidos[i]);
        } catch (const RefusedInput& e) {
            recusas[lidos[i].indice] = e.text();
        }
    }
    for (const QList<const Pedido*>& grupo : gruposDeEscrita(aceitos)) {
        gravaComponentes(db, grupo);
        inserePrecos(db, grupo, agora);
    }
    return recusas;
}

QString precosRecusados(SqlSession& db, const QVariant& precoVenda, const QVariant& base, const QVariant& desconto,
                        const QVariant& ipi, const QVariant& mva, const QVariant& frete)
{
    try {
        Pedido p;
        lePrecos(p, {QVariant(), precoVenda, base, desconto, ipi, mva, frete, QVariant()});
        return foraDosLimites(db, p);
    } catch (const RefusedInput& e) {
        return e.text();
    }
}

void RecalculaCustoCompra(SqlSession& db)
{
    // Through the pending-cost index always: pending products are few, but right after a large run of
    // writes its estimate can be far off and the database would read the whole table instead. A cost
    // PRCOMPRA cannot hold (components written before they were checked) stays pending rather than
    // failing the whole statement.
    db.execute(QStringLiteral("UPDATE produtos FORCE INDEX (ix_produtos_custo_pendente) SET PRCOMPRA = custo_componentes"
                              " WHERE codigo > 0 AND custo_pendente = 1 AND ") + kCustoCabe);
}

QList<qint64> RecalculaCustoDosProdutos(SqlSession& db, const QList<qint64>& codigos)
{
    QList<qint64> foraDoLimite;
    for (qsizetype inicio = 0; inicio < codigos.size(); inicio += kPorComando) {
        QVariantList parte;
        for (qsizetype i = inicio; i < qMin(inicio + kPorComando, codigos.size()); ++i)
            parte << codigos[i];
        QSqlQuery q = db.query(
            QStringLiteral("SELECT codigo FROM produtos WHERE codigo IN (%1) AND NOT ").arg(placeholders(parte.size())) + kCustoCabe,
            parte);
        while (q.next())
            foraDoLimite << q.value(0).toLongLong();
        copiaCusto(db, parte);
    }
    return foraDoLimite;
}

} // namespace faunora
