#include "batch/EmailsEcommerce.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "platform/ChunkedStatements.h"
#include "platform/Settings.h"
#include "platform/SqlSession.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// Widths of the columns the passes write (db/central/faunoradb4.sql): a longer value is no amount or
// order number the shop writes, and is stored empty rather than refused by the strict session.
constexpr int kLarguraValor = 20;
constexpr int kLarguraPedido = 40;
// Rows per statement when a pass writes its rows.
constexpr int kLinhasPorComando = 300;

bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// What may stand between a label and its amount in the mails as the reader stores them.
bool antesDoValor(QChar c)
{
    return c.isSpace() || c == u'$' || c == u'_' || c == u'|' || c == QChar(0x00A0);
}

// The first place where `rotulo` starts a word of the body (letter case ignored): "Total: R" is not
// the end of "Subtotal: R$ 85,00". -1 when there is none.
qsizetype inicioDoRotulo(const QString& corpo, const QString& rotulo)
{
    for (qsizetype i = corpo.indexOf(rotulo, 0, Qt::CaseInsensitive); i >= 0;
         i = corpo.indexOf(rotulo, i + 1, Qt::CaseInsensitive))
        if (i == 0 || !corpo[i - 1].isLetterOrNumber())
            return i;
    return -1;
}

QString limitado(const QString& valor, int largura) { return valor.size() <= largura ? valor : QStringLiteral(""); }

struct EmailOpa {
    qint64 idOpa = 0;
    QString assunto;
    QString corpo;
};

QList<EmailOpa> emailsNaoTratados(SqlSession& db, const QString& filtroDoAssunto)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT idOpa, assunto, CORPOEMAIL FROM eCommerceOpa WHERE tratado = 0 AND (")
                           + filtroDoAssunto + QStringLiteral(") ORDER BY idOpa"));
    QList<EmailOpa> emails;
    while (q.next())
        emails << EmailOpa{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()}; // NULL reads as ""
    return emails;
}

bool contemTodos(const QString& texto, std::initializer_list<const char*> partes)
{
    for (const char* parte : partes)
        if (!texto.contains(QString::fromUtf8(parte), Qt::CaseInsensitive))
            return false;
    return true;
}

// Writes each row's own values (idOpa first, then one value per name of `colunas`) with `conjunto`,
// which reads them as v.<name>: one statement per chunk of rows, a derived table of bound rows
// joined on the key.
void atualizaLinhas(SqlSession& db, const QStringList& colunas, const QString& conjunto, const QList<QVariantList>& linhas)
{
    const QStringList nomes = QStringList{QStringLiteral("id")} + colunas;
    inChunks(linhas, kLinhasPorComando, [&](qsizetype quantas, const QVariantList& valores) {
        db.execute(QStringLiteral("UPDATE eCommerceOpa e JOIN (%1) v ON e.idOpa = v.id SET ").arg(valuesTable(nomes, quantas))
                       + conjunto,
                   valores);
    });
}

// Every row of the orders named gets the delivery state. An empty number names no order: it would
// otherwise reach every row whose number is empty.
void marcaPedidos(SqlSession& db, QStringList numeros, int entregue)
{
    numeros.removeAll(QString());
    numeros.removeDuplicates();
    QList<QVariantList> pedidos;
    for (const QString& n : numeros)
        pedidos << QVariantList{n};
    inChunks(pedidos, kLinhasPorComando, [&](qsizetype quantos, const QVariantList& valores) {
        db.execute(QStringLiteral("UPDATE eCommerceOpa SET entregue = ? WHERE numeroPedido IN (%1)").arg(placeholders(quantos)),
                   QVariantList{entregue} + valores);
    });
}

// Pass 1: the payment mail carries the order's number, amounts and store.
int pagamentosConfirmados(SqlSession& db)
{
    const QStringList telefones = telefonesDasLojas();
    QList<QVariantList> linhas;
    for (const EmailOpa& e : emailsNaoTratados(db, QStringLiteral("assunto LIKE '%PAGAMENTO%CONFIRMADO%'"))) {
        if (!contemTodos(e.assunto, {"Pagamento", "Confirmado"}))
            continue;
        linhas << QVariantList{e.idOpa,
                               limitado(numeroPedidoDoAssunto(e.assunto), kLarguraPedido),
                               valorAposRotulo(e.corpo, QStringLiteral("Total Geral: R$ ")),
                               valorAposRotulo(e.corpo, QStringLiteral("Total: R")),
                               valorAposRotulo(e.corpo, QStringLiteral("Frete / Serviço: R$ ")),
                               valorAposRotulo(e.corpo, QStringLiteral("Cupom de Desconto: R$ ")),
                               lojaDoCorpo(e.corpo, telefones)};
    }
    atualizaLinhas(db, {"num", "bruto", "liquido", "frete", "cupom", "loja"},
                   QStringLiteral("e.tratado = 1, e.principal = 1, e.entregue = 0, e.numeroPedido = v.num,"
                                  " e.TotalBruto = v.bruto, e.TotalLiquido = v.liquido, e.Frete = v.frete,"
                                  " e.CupomDesconto = v.cupom, e.NomeLoja = v.loja"),
                   linhas);
    return int(linhas.size());
}

// Passes 2 and 3: the mail's own row is treated with the state (a cancellation also takes the order
// number), then every row of its order gets the state; both writes land together.
int estadosDoPedido(SqlSession& db, const QString& filtro, std::initializer_list<const char*> marcas, int entregue,
                    bool gravaNumero)
{
    QList<QVariantList> linhas;
    QStringList numeros;
    for (const EmailOpa& e : emailsNaoTratados(db, filtro)) {
        bool tem = false;
        for (const char* marca : marcas)
            tem = tem || contemTodos(e.assunto, {marca});
        if (!tem)
            continue;
        const QString numero = limitado(numeroPedidoDoAssunto(e.assunto), kLarguraPedido);
        linhas << QVariantList{e.idOpa, numero};
        numeros << numero;
    }
    if (linhas.isEmpty())
        return 0;
    Transaction t(db);
    atualizaLinhas(db, {"num"},
                   QStringLiteral("e.tratado = 1, e.principal = 0, e.entregue = %1%2")
                       .arg(entregue)
                       .arg(gravaNumero ? QStringLiteral(", e.numeroPedido = v.num") : QString()),
                   linhas);
    marcaPedidos(db, numeros, entregue);
    t.commit();
    return int(linhas.size());
}

} // namespace

QString numeroPedidoDoAssunto(const QString& assunto)
{
    const qsizetype ultimo = assunto.size() - 1; // the last character is never looked at
    for (qsizetype i = 0; i < ultimo; ++i) {
        if (!ehDigito(assunto[i]))
            continue;
        for (qsizetype j = i; j < ultimo; ++j)
            if (!ehDigito(assunto[j]))
                return assunto.mid(i, j - i).trimmed();
        return QString();
    }
    return QString();
}

QString valorAposRotulo(const QString& corpo, const QString& rotulo)
{
    const qsizetype achado = inicioDoRotulo(corpo, rotulo);
    if (achado < 0)
        return QString();
    qsizetype i = achado + rotulo.size();
    while (i < corpo.size() && antesDoValor(corpo[i]))
        ++i;
    const qsizetype inicio = i;
    if (i < corpo.size() && corpo[i] == u'-') // a discount the shop writes as a negative amount
        ++i;
    while (i < corpo.size() && (ehDigito(corpo[i]) || corpo[i] == u'.' || corpo[i] == u','))
        ++i;
    QString valor = corpo.mid(inicio, i - inicio);
    while (valor.endsWith(u'.') || valor.endsWith(u',')) // the end of a sentence
        valor.chop(1);
    const std::optional<DecimalText> lido = readNumberBR(valor);
    return lido ? limitado(lido->text, kLarguraValor) : QString();
}

const QStringList& rotulosDasLojas()
{
    static const QStringList rotulos = {
        QStringLiteral("LJ-CAS CATA"),     QStringLiteral("LJ-FN CAMPESTRE"), QStringLiteral("LJ-FN RIBEIRINHA"),
        QStringLiteral("LJ-FN LAVANTA"),   QStringLiteral("LJ-TARVINA"),      QStringLiteral("LJ-JD DO MIRANTE"),
        QStringLiteral("LJ-VELMORA"),      QStringLiteral("LJ-BOSQUINHO"),    QStringLiteral("LJ - FN CERRáDO"),
        QStringLiteral("LJ-FN POMâRINA"),  QStringLiteral("LJ-FN COLINAS"),   QStringLiteral("ECOMMERCE"),
    };
    return rotulos;
}

QStringList telefonesDasLojas()
{
    QStringList telefones;
    for (int n = 1; n <= rotulosDasLojas().size(); ++n)
        telefones << setting(QStringLiteral("ECOMMERCE_TELEFONE_%1").arg(n)).trimmed();
    return telefones;
}

QString lojaDoCorpo(const QString& corpo, const QStringList& telefones)
{
    QString loja;
    for (qsizetype i = 0; i < telefones.size() && i < rotulosDasLojas().size(); ++i)
        if (!telefones[i].isEmpty() && corpo.contains(telefones[i]))
            loja = rotulosDasLojas()[i];
    return loja;
}

int ProcessaEmailsEcommerce()
{
    CentralDb db = dbClientes();
    int tratados = pagamentosConfirmados(db);
    tratados += estadosDoPedido(db, QStringLiteral("assunto LIKE '%está em transporte%' OR assunto LIKE '%foi entregue%'"),
                                {"está em transporte", "foi entregue"}, 1, false);
    tratados += estadosDoPedido(db, QStringLiteral("assunto LIKE '%CANCELADO%'"), {"CANCELADO"}, -1, true);
    return tratados;
}

} // namespace faunora
