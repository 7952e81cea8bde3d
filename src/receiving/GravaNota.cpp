#include "receiving/GravaNota.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/screens/RefusedInput.h"
#include "platform/Clock.h"
#include "platform/NamedLock.h"
#include "platform/ProgramPaths.h"
#include "receiving/NotaGrid.h"
#include "receiving/ReceivingQueries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace faunora {

namespace {

enum class Tipo { Numero, Inteiro, Texto };

// A column of the record: its source is a grid column, or one of the recording's own values.
constexpr int kIdNfe = -1, kStatus = -2, kDataUpdate = -3;
struct ColunaRegistro {
    const char* nome;
    int origem;
    Tipo tipo;
    int tamanho; // characters of a text column
};

// The 45 columns in the order of the record.
const QList<ColunaRegistro>& colunasRegistro()
{
    constexpr Tipo N = Tipo::Numero, T = Tipo::Texto, I = Tipo::Inteiro;
    static const QList<ColunaRegistro> colunas = {
        {"idNFE", kIdNfe, I, 0}, {"codigoLive", kCodLive, I, 0}, {"descricaoLive", kDescricaoLive, T, 255},
        {"descricaoNota", kDescricaoNota, T, 255}, {"CustoLive", kCustoLive, N, 0}, {"CustoNota", kCustoNota, N, 0},
        {"ipiLive", kIpiLive, N, 0}, {"ipiNota", kIpiNota, N, 0}, {"stLive", kStLive, N, 0}, {"stNota", kStNota, N, 0},
        {"mvaNota", kMvaNota, N, 0}, {"qtdNota", kQtdNota, N, 0}, {"unConversao", kUnConv, T, 20},
        {"fatorConversao", kFatorC, N, 0}, {"totalLive", kTotLive, N, 0}, {"totalNota", kTotNota, N, 0},
        {"Tributo", kTrib, T, 30}, {"ncmLive", kNcmLive, T, 20}, {"ncmNota", kNcmNota, T, 20},
        {"eanLive", kEanLive, T, 20}, {"eanNota", kEanNota, T, 20}, {"CEST", kCest, T, 20}, {"CFOP", kCfop, T, 10},
        {"codNota", kCodNota, T, 60}, {"freteLive", kFreteLive, N, 0}, {"freteNota", kFreteNota, N, 0},
        {"cstNota", kCstNota, T, 10}, {"unidadeNota", kUnNota, T, 10}, {"Origem", kOrigem, T, 255},
        {"OrigemCNPJ", kOrigemCnpj, T, 20}, {"Destino", kDestino, T, 255}, {"DestinoCNPJ", kDestinoCnpj, T, 20},
        {"numeroNota", kNumeroNota, T, 20}, {"Chave", kChave, T, 60}, {"status", kStatus, T, 40},
        {"qtdPedido", kPedido, N, 0}, {"dataupdate", kDataUpdate, T, 19}, {"pCredSN", kPCredSN, N, 0},
        {"vCredICMSSN", kVCredICMSSN, N, 0}, {"IPI_P", kIpiP, N, 0}, {"IPI_CST", kIpiCst, N, 0},
        {"PIS_P", kPisP, N, 0}, {"PIS_CST", kPisCst, N, 0}, {"COFINS_P", kCofinsP, N, 0},
        {"COFINS_CST", kCofinsCst, N, 0},
    };
    return colunas;
}

// The record's numbers are DECIMAL(15,4); codes are INT.
constexpr double kMaiorNumero = 99999999999.0;
constexpr double kMaiorInteiro = 2147483647.0;
constexpr double kMaiorEntregue = 999999999.0; // TelaPedido.entregue, DECIMAL(12,3)

[[noreturn]] void recusa(int linha, const QString& coluna, const QString& problema)
{
    throw RefusedInput(QStringLiteral("A nota não foi gravada: na linha %1, %2 %3.").arg(linha).arg(coluna, problema));
}

// A grid cell as the number a numeric column takes (decimal comma or point; an empty cell is 0).
double numeroDaCelula(const QString& texto, int linha, const QString& coluna, double maior)
{
    if (texto.trimmed().isEmpty())
        return 0;
    const auto n = decimalComPonto(texto);
    if (!n || !std::isfinite(n->value))
        recusa(linha, coluna, QStringLiteral("(\"%1\") não é um número").arg(texto.left(40)));
    if (std::fabs(n->value) > maior)
        recusa(linha, coluna, QStringLiteral("(\"%1\") passa do limite").arg(texto.left(40)));
    return n->value;
}

QVariant valorDaColuna(const ColunaRegistro& c, const QString& texto, int linha)
{
    const QString nome = QString::fromLatin1(c.nome);
    switch (c.tipo) {
    case Tipo::Inteiro:
        return qint64(std::llround(numeroDaCelula(texto, linha, nome, kMaiorInteiro)));
    case Tipo::Numero:
        return QString::number(numeroDaCelula(texto, linha, nome, kMaiorNumero), 'f', 4);
    case Tipo::Texto:
        if (texto.size() > c.tamanho)
            recusa(linha, nome, QStringLiteral("passa de %1 caracteres").arg(c.tamanho));
        return texto;
    }
    return QVariant();
}

// The values of every item row, checked before anything is written.
QList<QVariantList> linhasDoRegistro(const NotaGrid& g, int idNfe, const QString& status, const QString& data)
{
    QList<QVariantList> linhas;
    for (int r = 1; r <= g.lastRow(); ++r) {
        QVariantList valores;
        for (const ColunaRegistro& c : colunasRegistro()) {
            const QString texto = c.origem == kIdNfe ? QString::number(idNfe)
                : c.origem == kStatus                ? status
                : c.origem == kDataUpdate            ? data
                                                     : g.text(r, c.origem);
            valores << valorDaColuna(c, texto, r);
        }
        linhas << valores;
    }
    return linhas;
}

// The order lines an approved invoice delivers: line key, invoice number and quantity; a line that
// two items name takes the later one.
QList<QVariantList> entregas(const NotaGrid& g)
{
    QMap<qint64, QVariantList> porLinha;
    for (int r = 1; r <= g.lastRow(); ++r) {
        const qint64 id = std::llround(numeroDaCelula(g.text(r, kIdPedido), r, QStringLiteral("IdPedido"), kMaiorInteiro));
        if (id <= 0)
            continue;
        const QString nota = g.text(r, kNumeroNota);
        if (nota.size() > 20)
            recusa(r, QStringLiteral("NumeroNota"), QStringLiteral("passa de 20 caracteres"));
        const double quantidade = numeroDaCelula(g.text(r, kQtdNota), r, QStringLiteral("Qtd Nota"), kMaiorEntregue);
        porLinha.insert(id, {id, nota, QString::number(quantidade, 'f', 3)});
    }
    return porLinha.values();
}

void insereLinhas(SqlSession& db, const QList<QVariantList>& linhas)
{
    QStringList nomes;
    for (const ColunaRegistro& c : colunasRegistro())
        nomes << QString::fromLatin1(c.nome);
    const QString linha = u'(' + placeholders(nomes.size()) + u')';
    porPartes(linhas, 500, [&](qsizetype quantas, const QVariantList& valores) {
        db.execute(QStringLiteral("INSERT INTO nfeRecebida (%1) VALUES %2").arg(nomes.join(u','), placeholders(quantas, linha)),
                   valores);
    });
}

void marcaEntregas(SqlSession& db, const QList<QVariantList>& linhas)
{
    const QStringList colunas = {QStringLiteral("id"), QStringLiteral("nota"), QStringLiteral("entregue")};
    porPartes(linhas, 400, [&](qsizetype quantas, const QVariantList& valores) {
        db.execute(QStringLiteral("UPDATE TelaPedido t JOIN (%1) e ON t.id = e.id"
                                  " SET t.numeroNotaRecebida = e.nota, t.entregue = e.entregue")
                       .arg(tabelaDeValores(colunas, quantas)),
                   valores);
    });
}

} // namespace

int GravaNota(const NotaGrid& grade, const QString& status)
{
    const QString data = Agora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Everything is checked before the lock is asked for: a refused invoice writes nothing.
    linhasDoRegistro(grade, 0, status, data);
    const QList<QVariantList> entregues = status == kStatusAprovada ? entregas(grade) : QList<QVariantList>();

    CentralDb db = dbProdutos();
    const NamedLock vez(db, QStringLiteral("faunoradb2.nfeRecebida"), 30);
    Transaction tx(db);
    const int id = db.scalar(QStringLiteral("SELECT COALESCE(MAX(idNFE), 0) + 1 FROM nfeRecebida")).toInt();
    insereLinhas(db, linhasDoRegistro(grade, id, status, data));
    marcaEntregas(db, entregues);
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
    const QString destino = QDir(pasta).filePath(origem.fileName());
    if (QFile::exists(destino) && !QFile::remove(destino)) {
        *motivo = QStringLiteral("Não foi possível substituir %1.").arg(destino);
        return false;
    }
    QFile fonte(arquivo);
    if (!fonte.copy(destino)) {
        *motivo = QStringLiteral("Não foi possível copiar %1 para %2: %3").arg(origem.fileName(), pasta, fonte.errorString());
        return false;
    }
    if (!QFile::remove(arquivo)) {
        *motivo = QStringLiteral("O arquivo %1 foi copiado para %2, mas não pôde ser apagado.").arg(origem.fileName(), pasta);
        return false;
    }
    return true;
}

} // namespace faunora
