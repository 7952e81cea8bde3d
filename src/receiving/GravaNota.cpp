#include "receiving/GravaNota.h"

#include "core/ProcessContext.h"
#include "core/routines/FieldCheck.h"
#include "core/screens/RefusedInput.h"
#include "platform/ChunkedStatements.h"
#include "platform/Clock.h"
#include "platform/FailureCauses.h"
#include "platform/FileWrite.h"
#include "platform/ProgramPaths.h"
#include "platform/SqlSession.h"
#include "receiving/NfeReader.h"
#include "receiving/NotaGrid.h"
#include "receiving/ReceivingQueries.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace faunora {

namespace {

const QString kFormatoDoMomento = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A column of the record: its source is a grid column, or one of the recording's own values.
constexpr int kIdNfe = -1, kStatus = -2, kDataUpdate = -3;
struct ColunaRegistro {
    const char* nome;
    int origem;
    bool numero;
};

// The 45 columns in the order of the record.
const QList<ColunaRegistro>& colunasRegistro()
{
    constexpr bool N = true, T = false;
    static const QList<ColunaRegistro> colunas = {
        {"idNFE", kIdNfe, N}, {"codigoLive", kCodLive, N}, {"descricaoLive", kDescricaoLive, T},
        {"descricaoNota", kDescricaoNota, T}, {"CustoLive", kCustoLive, N}, {"CustoNota", kCustoNota, N},
        {"ipiLive", kIpiLive, N}, {"ipiNota", kIpiNota, N}, {"stLive", kStLive, N}, {"stNota", kStNota, N},
        {"mvaNota", kMvaNota, N}, {"qtdNota", kQtdNota, N}, {"unConversao", kUnConv, T},
        {"fatorConversao", kFatorC, N}, {"totalLive", kTotLive, N}, {"totalNota", kTotNota, N}, {"Tributo", kTrib, T},
        {"ncmLive", kNcmLive, T}, {"ncmNota", kNcmNota, T}, {"eanLive", kEanLive, T}, {"eanNota", kEanNota, T},
        {"CEST", kCest, T}, {"CFOP", kCfop, T}, {"codNota", kCodNota, T}, {"freteLive", kFreteLive, N},
        {"freteNota", kFreteNota, N}, {"cstNota", kCstNota, T}, {"unidadeNota", kUnNota, T}, {"Origem", kOrigem, T},
        {"OrigemCNPJ", kOrigemCnpj, T}, {"Destino", kDestino, T}, {"DestinoCNPJ", kDestinoCnpj, T},
        {"numeroNota", kNumeroNota, T}, {"Chave", kChave, T}, {"status", kStatus, T}, {"qtdPedido", kPedido, N},
        {"dataupdate", kDataUpdate, T}, {"pCredSN", kPCredSN, N}, {"vCredICMSSN", kVCredICMSSN, N},
        {"IPI_P", kIpiP, N}, {"IPI_CST", kIpiCst, N}, {"PIS_P", kPisP, N}, {"PIS_CST", kPisCst, N},
        {"COFINS_P", kCofinsP, N}, {"COFINS_CST", kCofinsCst, N},
    };
    return colunas;
}

// A grid cell bound to a numeric column: its decimal comma turned into a point, an empty cell 0.
// The grid writes no thousands points, so "40.000" that a file gave as written is forty; what is
// then no plain number is refused by the column check.
QString numeroDaGrade(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QStringLiteral("0") : QString(t).replace(u',', u'.');
}

[[noreturn]] void recusa(int linha, const QString& porque)
{
    throw RefusedInput(QStringLiteral("A nota não foi gravada: na linha %1, %2.").arg(linha).arg(porque));
}

void confere(SqlSession& db, const QString& tabela, int linha, const QList<FieldValue>& campos)
{
    const QString porque = fieldMisfit(db, tabela, campos);
    if (!porque.isEmpty())
        recusa(linha, porque);
}

// The values of every item row, each checked against its column before anything is written; the
// record's number (the first value) is 0 until it is taken.
QList<QVariantList> linhasDoRegistro(SqlSession& db, const NotaGrid& g, const QString& status, const QString& data)
{
    QList<QVariantList> linhas;
    for (int r = 1; r <= g.lastRow(); ++r) {
        QList<FieldValue> campos;
        for (const ColunaRegistro& c : colunasRegistro()) {
            const QString texto = c.origem == kIdNfe ? QStringLiteral("0")
                : c.origem == kStatus                ? status
                : c.origem == kDataUpdate            ? data
                                                     : g.text(r, c.origem);
            const QString nome = QString::fromLatin1(c.nome);
            const QString valor = c.numero ? numeroDaGrade(texto) : texto;
            campos << FieldValue{nome, valor, nome};
        }
        confere(db, QStringLiteral("nfeRecebida"), r, campos);
        if (!chaveDeAcessoValida(g.text(r, kChave)))
            recusa(r, QStringLiteral("Chave: \"%1\" não é uma chave de acesso (%2)")
                          .arg(g.text(r, kChave).left(60), formaDaChaveDeAcesso()));
        QVariantList valores;
        for (const FieldValue& f : campos)
            valores << f.value;
        linhas << valores;
    }
    return linhas;
}

// An order line the check matched to item rows, and what they deliver into it together.
struct PedidoDaLinha {
    int linha = 0;     // the first grid row that names it
    QVariant id;       // the line's key
    QVariant nota;     // the invoice's number; NULL for an invoice without one
    QVariant entregue; // the quantity the invoice delivers: that of every item that names the line
};

// The order lines the check matched, each key checked against its column, and the delivery too when
// `entrega` (an approved recording writes it). The items of one product all name its line: the line
// takes their quantities together, each item's and the sum checked against the column.
QList<PedidoDaLinha> pedidosDaGrade(SqlSession& db, const NotaGrid& g, bool entrega)
{
    QMap<QString, PedidoDaLinha> porLinha;
    QHash<QString, double> entregas;
    const QString tabela = QStringLiteral("TelaPedido");
    const QString entregue = QStringLiteral("entregue"), qtdNota = QStringLiteral("Qtd Nota");
    for (int r = 1; r <= g.lastRow(); ++r) {
        const FieldValue id{QStringLiteral("id"), numeroDaGrade(g.text(r, kIdPedido)), QStringLiteral("IdPedido")};
        confere(db, tabela, r, {id});
        if (id.value.toDouble() <= 0)
            continue; // no order line matched
        const QList<FieldValue> valores = {
            // An invoice without a number leaves the line's number NULL, as undelivered lines have it.
            {QStringLiteral("numeroNotaRecebida"), textOrNull(g.text(r, kNumeroNota)), QStringLiteral("NumeroNota")},
            {entregue, numeroDaGrade(g.text(r, kQtdNota)), qtdNota},
        };
        if (entrega)
            confere(db, tabela, r, valores);
        const QString chave = id.value.toString();
        if (!porLinha.contains(chave))
            porLinha.insert(chave, {r, id.value, valores[0].value, QVariant()});
        entregas[chave] += valores[1].value.toString().toDouble();
    }
    for (PedidoDaLinha& p : porLinha) {
        // Fifteen digits, as the grid writes a quantity: no sum of parts shows a binary remainder.
        p.entregue = QString::number(entregas.value(p.id.toString()), 'g', 15);
        if (entrega)
            confere(db, tabela, p.linha, {{entregue, p.entregue, qtdNota}});
    }
    return porLinha.values();
}

// Copies the file whole over `destino` (a file there is replaced only once the copy is complete).
// Empty when done; otherwise the cause in words.
QString copia(const QString& arquivo, const QString& destino)
{
    QFile fonte(arquivo);
    if (!fonte.open(QIODevice::ReadOnly))
        return fileCause(fonte);
    const QByteArray conteudo = fonte.readAll(); // an invoice's XML: some kilobytes
    if (fonte.error() != QFileDevice::NoError)
        return fileCause(fonte);
    QString causa;
    return writeWholeFile(destino, conteudo, &causa) ? QString() : causa;
}

void insereLinhas(SqlSession& db, const QList<QVariantList>& linhas)
{
    QStringList nomes;
    for (const ColunaRegistro& c : colunasRegistro())
        nomes << QString::fromLatin1(c.nome);
    insertInChunks(db, QStringLiteral("INSERT INTO nfeRecebida (") + nomes.join(u',') + QStringLiteral(") VALUES %1"), linhas, 500);
}

// The recordings take their turn on the one row of `nfeRecebidaVez`, locked by this statement until
// the transaction ends (and made by it where missing). A recording that comes while another holds it
// waits; the reads after it are locking reads, which see every recording committed before, whatever
// snapshot the transaction may hold.
void tomaAVez(SqlSession& db)
{
    db.execute(QStringLiteral("INSERT INTO nfeRecebidaVez (id, gravacoes) VALUES (1, 1)"
                              " ON DUPLICATE KEY UPDATE gravacoes = gravacoes + 1"));
}

// Refuses the grid when one of its invoices (keys) has a recording made after `lidaApos`: another
// check recorded it since this one read the file, or this very run did (`daConferencia`) from another
// file of the invoice. Refuses it too when a recording of this very moment holds one: the collector
// check sums the items of an invoice's latest moment, so two recordings of one moment would count
// every item twice; a later recording (the buyer's re-check, "PROCESSADO") is a moment of its own.
// Every key is an access key by then (linhasDoRegistro refuses any other), so an empty one never counts
// as recorded. Asked in the transaction that writes, after its turn.
void recusaJaGravadas(SqlSession& db, const NotaGrid& g, int lidaApos, const QDateTime& momento,
                      const QSet<int>& daConferencia)
{
    QSet<QString> chaves;
    for (int r = 1; r <= g.lastRow(); ++r)
        chaves.insert(g.text(r, kChave));
    if (chaves.isEmpty())
        return;
    QVariantList valores(chaves.cbegin(), chaves.cend());
    const qsizetype n = valores.size();
    valores << lidaApos << momento.toString(kFormatoDoMomento);
    QSqlQuery q = db.query(QStringLiteral("SELECT Chave, idNFE, dataupdate FROM nfeRecebida WHERE Chave IN (%1)"
                                          " AND (idNFE > ? OR dataupdate = ?)"
                                          " ORDER BY idNFE DESC LIMIT 1 LOCK IN SHARE MODE")
                               .arg(placeholders(n)),
                           valores);
    if (!q.next())
        return;
    const QString chave = q.value(0).toString();
    const QString quando = q.value(2).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (daConferencia.contains(q.value(1).toInt()))
        throw GravadaNestaConferencia(QStringLiteral("A nota não foi gravada de novo: esta conferência já gravou a chave %1 "
                                                     "em %2, com outro arquivo da mesma nota.")
                                          .arg(chave, quando));
    if (q.value(1).toInt() > lidaApos) {
        const QString texto = lidaApos > 0 ? QStringLiteral("A nota não foi gravada: outra conferência gravou a chave %1 em "
                                                            "%2, depois que este arquivo foi lido.")
                                           : QStringLiteral("A nota não foi gravada de novo: a chave %1 já foi gravada por "
                                                            "outra conferência em %2.");
        throw GravadaPorOutra(texto.arg(chave, quando));
    }
    throw RefusedInput(QStringLiteral("A nota não foi gravada: a chave %1 já foi gravada em %2 (por outra conferência "
                                      "ou por outro arquivo da mesma nota).")
                           .arg(chave, quando));
}

// The order lines `ids` as they stand now, locked by the writing transaction to its commit: for each
// line found, whether it is open to the invoice numbered `nota` (undelivered, or delivered by it,
// compared by the server as the check's reading compared it), and the number that holds it.
struct LinhaTravada {
    bool aberta = false;
    QString nota;
};
QHash<QString, LinhaTravada> travaLinhas(SqlSession& db, const QVariant& nota, const QVariantList& ids)
{
    QHash<QString, LinhaTravada> linhas;
    queryInChunks(db,
                  QStringLiteral("SELECT id, entregue = 0 OR numeroNotaRecebida = ?, COALESCE(numeroNotaRecebida, '')"
                                 " FROM TelaPedido WHERE id IN (%1) FOR UPDATE"),
                  {nota}, ids, [&linhas](const QSqlQuery& q) {
                      linhas.insert(q.value(0).toString(), {q.value(1).toBool(), q.value(2).toString()});
                  });
    return linhas;
}

[[noreturn]] void recusaPedido(const PedidoDaLinha& p, const QString& oQueHouve)
{
    throw RefusedInput(QStringLiteral("A nota não foi gravada: a linha de pedido %1 (item %2) %3 depois que este arquivo foi "
                                      "lido. Leia o arquivo de novo para conferir o pedido.")
                           .arg(p.id.toString())
                           .arg(p.linha)
                           .arg(oQueHouve));
}

// Refuses the grid when an order line the check matched is no longer open to its invoice (another
// invoice delivered it, or it is gone) since the file was read: taking it would deliver one line
// twice, and record an order that the check, reading the file now, would not find. One statement per
// invoice number of the grid (a recording holds one invoice).
void recusaPedidosTomados(SqlSession& db, const QList<PedidoDaLinha>& pedidos)
{
    QHash<QString, QList<PedidoDaLinha>> porNota;
    for (const PedidoDaLinha& p : pedidos)
        porNota[p.nota.toString()] << p;
    for (const QList<PedidoDaLinha>& daNota : std::as_const(porNota)) {
        QVariantList ids;
        for (const PedidoDaLinha& p : daNota)
            ids << p.id;
        const QHash<QString, LinhaTravada> linhas = travaLinhas(db, daNota.first().nota, ids);
        for (const PedidoDaLinha& p : daNota) {
            const auto linha = linhas.constFind(p.id.toString());
            if (linha == linhas.cend())
                recusaPedido(p, QStringLiteral("foi apagada"));
            if (!linha->aberta)
                recusaPedido(p, linha->nota.isEmpty() ? QStringLiteral("foi entregue por outra nota")
                                                       : QStringLiteral("foi entregue pela nota %1").arg(linha->nota));
        }
    }
}

void marcaEntregas(SqlSession& db, const QList<PedidoDaLinha>& pedidos)
{
    QList<QVariantList> linhas;
    for (const PedidoDaLinha& p : pedidos)
        linhas << QVariantList{p.id, p.nota, p.entregue};
    executaPorLinhas(db, QStringLiteral("UPDATE TelaPedido t JOIN (%1) e ON t.id = e.id"
                                        " SET t.numeroNotaRecebida = e.nota, t.entregue = e.entregue"),
                     {QStringLiteral("id"), QStringLiteral("nota"), QStringLiteral("entregue")}, linhas);
}

} // namespace

int ultimaGravacao()
{
    return dbProdutos().scalar(QStringLiteral("SELECT COALESCE(MAX(idNFE), 0) FROM nfeRecebida")).toInt();
}

int GravaNota(const NotaGrid& grade, const QString& status, int lidaApos, const QSet<int>& daConferencia)
{
    const QDateTime momento = Agora();
    const QString data = momento.toString(kFormatoDoMomento);
    CentralDb db = dbProdutos();
    // Everything is checked before the turn is taken: a refused invoice writes nothing.
    QList<QVariantList> linhas = linhasDoRegistro(db, grade, status, data);
    const bool entrega = status == kStatusAprovada;
    const QList<PedidoDaLinha> pedidos = pedidosDaGrade(db, grade, entrega);

    Transaction tx(db);
    tomaAVez(db);
    recusaJaGravadas(db, grade, lidaApos, momento, daConferencia);
    recusaPedidosTomados(db, pedidos);
    const int id =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(idNFE), 0) + 1 FROM nfeRecebida LOCK IN SHARE MODE")).toInt();
    for (QVariantList& linha : linhas)
        linha[0] = QString::number(id);
    insereLinhas(db, linhas);
    if (entrega)
        marcaEntregas(db, pedidos);
    tx.commit();
    return id;
}

QString pastaProcessado()
{
    const QString relativa = QStringLiteral("NFE\\Processado");
    return ensureProgramFolder(relativa) ? programPath(relativa) : QString();
}

bool moveParaProcessado(const QString& arquivo, QString* motivo)
{
    const QFileInfo origem(arquivo);
    const QString pasta = pastaProcessado();
    if (pasta.isEmpty()) {
        *motivo = QStringLiteral("Não foi possível criar a pasta NFE\\Processado.");
        return false;
    }
    if (!origem.isFile()) {
        *motivo = QStringLiteral("O arquivo %1 não existe mais.").arg(QDir::toNativeSeparators(arquivo));
        return false;
    }
    if (origem.absoluteDir().canonicalPath() == QDir(pasta).canonicalPath())
        return true;
    if (const QString causa = copia(arquivo, QDir(pasta).filePath(origem.fileName())); !causa.isEmpty()) {
        *motivo = QStringLiteral("Não foi possível copiar %1 para %2: %3.").arg(origem.fileName(), QDir::toNativeSeparators(pasta), causa);
        return false;
    }
    if (!QFile::remove(arquivo)) {
        *motivo = QStringLiteral("O arquivo %1 foi copiado para %2, mas não pôde ser apagado.").arg(origem.fileName(), pasta);
        return false;
    }
    return true;
}

} // namespace faunora
