#include "core/routines/BillsInPayment.h"

#include "core/ProcessContext.h"
#include "core/routines/GroomingPackages.h"
#include "core/routines/RunMarks.h"
#include "platform/CentralDb.h"
#include "platform/CentralServerWatch.h"
#include "platform/DbError.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QStringList>

namespace faunora {

namespace {

const QChar kSeparador = u'|';

bool rowsKeptInContingency(const QString& chave)
{
    // Each kept statement names its row's key as a literal of its own, "'key:TYPE'".
    LocalDb db(QStringLiteral("CADASTRO_97"));
    return db.scalar(QStringLiteral("SELECT 1 FROM CONTINGENCIA WHERE instr(SQL, ?) > 0 LIMIT 1"),
                     {QStringLiteral("'%1:").arg(chave)})
        .isValid();
}

bool rowsOnTheServer(const QString& chave)
{
    CentralDb db = dbClientes();
    return db.scalar(QStringLiteral("SELECT 1 FROM recebimentoAntigo WHERE chaveRecebimento LIKE ? LIMIT 1"),
                     {likeStartsWith(chave + u':')})
        .isValid();
}

// A server that let an ask wait this long and gave no answer is silent (paused, a network cut); one
// that refuses at once (not running) costs no wait, and is asked each time.
constexpr qint64 kEsperaSemRespostaMs = 1000;

// The silence of the central server as the readers of what ended runs left met it, forgotten once the
// server is reached again (a watch finds out when it answers: platform/CentralServerWatch.h).
struct Silencio {
    bool calado = false;
    QString servidor;          // the connection text of the server that fell silent
    quint64 alcances = 0;      // the server's reached count when it fell silent
    QSet<QString> registrados; // receipts named in the run log as unknown meanwhile, named once
};

QMutex g_silencioMutex;
Silencio g_silencio;

// Whether the readers are to leave the server unasked now.
bool servidorCalado()
{
    const QMutexLocker lock(&g_silencioMutex);
    if (g_silencio.alcances != centralServerReachedCount() || g_silencio.servidor != CnStringClientes) {
        g_silencio = Silencio{};
        return false;
    }
    return g_silencio.calado;
}

void lembraSilencio()
{
    {
        const QMutexLocker lock(&g_silencioMutex);
        g_silencio.calado = true;
        g_silencio.servidor = CnStringClientes;
        g_silencio.alcances = centralServerReachedCount();
    }
    watchForCentralServer(CnStringClientes);
}

// Whether the receipt is yet to be named in the run log as unknown.
bool primeiraVezNoSilencio(const QString& chave)
{
    const QMutexLocker lock(&g_silencioMutex);
    if (g_silencio.registrados.contains(chave))
        return false;
    g_silencio.registrados.insert(chave);
    return true;
}

void registraDesconhecido(const QString& chave, const QString& motivo)
{
    writeRunLog(QStringLiteral("[Aviso] não se sabe ainda o que o recebimento %1 gravou: %2").arg(chave, motivo));
}

enum class Espera { PeloServidor, UmaVezPeloSilencio };

DinheiroDoRecebimento dinheiroGravado(const QString& chave, Espera espera)
{
    if (chave.isEmpty())
        return DinheiroDoRecebimento::Nenhum;
    QElapsedTimer pergunta;
    try {
        if (rowsKeptInContingency(chave))
            return DinheiroDoRecebimento::Algum;
        if (espera == Espera::UmaVezPeloSilencio && servidorCalado()) {
            if (primeiraVezNoSilencio(chave))
                registraDesconhecido(chave, QStringLiteral("o servidor central não respondeu há pouco; será perguntado de "
                                                           "novo quando voltar a responder."));
            return DinheiroDoRecebimento::Desconhecido;
        }
        pergunta.start();
        return rowsOnTheServer(chave) ? DinheiroDoRecebimento::Algum : DinheiroDoRecebimento::Nenhum;
    } catch (const DbError& e) {
        if (e.serverUnreachable() && pergunta.isValid() && pergunta.elapsed() >= kEsperaSemRespostaMs)
            lembraSilencio();
        primeiraVezNoSilencio(chave); // named here with the cause: the asks it spares need not name it again
        registraDesconhecido(chave, QString::fromUtf8(e.what()));
        return DinheiroDoRecebimento::Desconhecido;
    }
}

// The package bills among the ledger rows under `marca`: their visits turn paid with them.
QStringList pacotesDaMarca(LocalDb& ledger, const QString& marca)
{
    return ledger.column(QStringLiteral("SELECT DISTINCT VAC_FATURADO_USUARIO FROM VACINAS WHERE VAC_PAGO = 1 AND "
                                        "VAC_RECEBENDO = ? AND VAC_FATURADO_USUARIO IS NOT NULL AND "
                                        "instr(VAC_DESCRICAO, 'PACOTE') > 0"),
                         {marca});
}

// Settles the rows an ended run left under `texto` by what their receipt recorded: how many changed,
// or -1 when the server could not tell.
int acertaMarca(LocalDb& ledger, const QString& texto)
{
    const MarcaDeRecebimento marca = MarcaDeRecebimento::de(texto);
    const DinheiroDoRecebimento dinheiro = dinheiroDeUmaExecucaoEncerrada(marca.chave);
    if (dinheiro == DinheiroDoRecebimento::Desconhecido)
        return -1;
    if (dinheiro == DinheiroDoRecebimento::Nenhum)
        return ledger.execute(QStringLiteral("UPDATE VACINAS SET VAC_PAGO = 0, VAC_RECEBENDO = NULL "
                                             "WHERE VAC_PAGO = 1 AND VAC_RECEBENDO = ?"),
                              {texto});
    const QStringList pacotes = pacotesDaMarca(ledger, texto);
    const int recebidas = ledger.execute(QStringLiteral("UPDATE VACINAS SET VAC_LOJA = ?, VAC_RECEBENDO = NULL "
                                                        "WHERE VAC_PAGO = 1 AND VAC_RECEBENDO = ?"),
                                         {marca.detalhe, texto});
    for (const QString& pacote : pacotes)
        marcaVisitasDoPacotePagas(pacote);
    writeRunLog(QStringLiteral("Recebimento %1 de uma execução encerrada concluído pelo que foi gravado: %2 cobrança(s) "
                               "paga(s) na loja %3.")
                    .arg(marca.chave)
                    .arg(recebidas)
                    .arg(marca.detalhe));
    return recebidas;
}

} // namespace

QString MarcaDeRecebimento::texto() const
{
    if (execucao.isEmpty() || chave.isEmpty())
        return execucao;
    return QStringList{execucao, chave, detalhe}.join(kSeparador);
}

MarcaDeRecebimento MarcaDeRecebimento::de(const QString& texto)
{
    // The detail comes last, so whatever it holds stays whole.
    const QStringList partes = texto.split(kSeparador);
    if (partes.size() < 3)
        return {texto, QString(), QString()};
    return {partes[0], partes[1], partes.mid(2).join(kSeparador)};
}

MarcaDeRecebimento MarcaDeRecebimento::comChave(const QString& chaveDoRecebimento, const QString& detalheDoAcerto) const
{
    return {execucao, chaveDoRecebimento, detalheDoAcerto};
}

MarcaDeRecebimento marcaDoRecebimento() { return {marcaDestaExecucao(), QString(), QString()}; }

DinheiroDoRecebimento dinheiroDoRecebimento(const QString& chave) { return dinheiroGravado(chave, Espera::PeloServidor); }

DinheiroDoRecebimento dinheiroDeUmaExecucaoEncerrada(const QString& chave)
{
    return dinheiroGravado(chave, Espera::UmaVezPeloSilencio);
}

AcertoDasCobrancas acertaCobrancasDeExecucoesEncerradas(LocalDb& ledger)
{
    AcertoDasCobrancas acerto;
    try {
        if (!ledger.hasColumn(QStringLiteral("VACINAS"), QStringLiteral("VAC_RECEBENDO")))
            return acerto;
        for (const QString& texto : ledger.column(QStringLiteral("SELECT DISTINCT VAC_RECEBENDO FROM VACINAS "
                                                                 "WHERE VAC_RECEBENDO > '' AND VAC_PAGO = 1"))) {
            if (!execucaoEncerrada(MarcaDeRecebimento::de(texto).execucao))
                continue;
            const int acertadas = acertaMarca(ledger, texto);
            if (acertadas < 0)
                ++acerto.esperandoOServidor;
            else
                acerto.acertadas += acertadas;
        }
    } catch (const DbError& e) {
        writeRunLog(QStringLiteral("[Erro] cobranças tomadas para pagamento por execuções encerradas não puderam ser "
                                   "acertadas: %1").arg(QString::fromUtf8(e.what())));
    }
    return acerto;
}

QString condicaoCobrancaPaga(LocalDb& ledger)
{
    if (!ledger.hasColumn(QStringLiteral("VACINAS"), QStringLiteral("VAC_RECEBENDO")))
        return QStringLiteral("VAC_PAGO = 1");
    return QStringLiteral("(VAC_PAGO = 1 AND IFNULL(VAC_RECEBENDO, '') = '')");
}

} // namespace faunora
