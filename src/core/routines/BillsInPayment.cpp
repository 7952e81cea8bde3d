#include "core/routines/BillsInPayment.h"

#include "core/ProcessContext.h"
#include "core/routines/GroomingPackages.h"
#include "core/routines/RunMarks.h"
#include "platform/CentralDb.h"
#include "platform/DbError.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"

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

// The package bills among the ledger rows under `marca`: their visits turn paid with them.
QStringList pacotesDaMarca(LocalDb& ledger, const QString& marca)
{
    return ledger.column(QStringLiteral("SELECT DISTINCT VAC_FATURADO_USUARIO FROM VACINAS WHERE VAC_PAGO = 1 AND "
                                        "VAC_RECEBENDO = ? AND VAC_FATURADO_USUARIO IS NOT NULL AND "
                                        "instr(VAC_DESCRICAO, 'PACOTE') > 0"),
                         {marca});
}

// Settles the rows an ended run left under `texto` by what their receipt recorded.
int acertaMarca(LocalDb& ledger, const QString& texto)
{
    const MarcaDeRecebimento marca = MarcaDeRecebimento::de(texto);
    const DinheiroDoRecebimento dinheiro =
        marca.chave.isEmpty() ? DinheiroDoRecebimento::Nenhum : dinheiroDoRecebimento(marca.chave);
    if (dinheiro == DinheiroDoRecebimento::Desconhecido)
        return 0;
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

DinheiroDoRecebimento dinheiroDoRecebimento(const QString& chave)
{
    if (chave.isEmpty())
        return DinheiroDoRecebimento::Nenhum;
    try {
        if (rowsKeptInContingency(chave) || rowsOnTheServer(chave))
            return DinheiroDoRecebimento::Algum;
        return DinheiroDoRecebimento::Nenhum;
    } catch (const DbError& e) {
        writeRunLog(QStringLiteral("[Aviso] não se sabe ainda o que o recebimento %1 gravou: %2")
                        .arg(chave, QString::fromUtf8(e.what())));
        return DinheiroDoRecebimento::Desconhecido;
    }
}

int acertaCobrancasDeExecucoesEncerradas(LocalDb& ledger)
{
    try {
        if (!ledger.hasColumn(QStringLiteral("VACINAS"), QStringLiteral("VAC_RECEBENDO")))
            return 0;
        int acertadas = 0;
        for (const QString& texto : ledger.column(QStringLiteral("SELECT DISTINCT VAC_RECEBENDO FROM VACINAS "
                                                                 "WHERE VAC_RECEBENDO > '' AND VAC_PAGO = 1")))
            if (execucaoEncerrada(MarcaDeRecebimento::de(texto).execucao))
                acertadas += acertaMarca(ledger, texto);
        return acertadas;
    } catch (const DbError& e) {
        writeRunLog(QStringLiteral("[Erro] cobranças tomadas para pagamento por execuções encerradas não puderam ser "
                                   "acertadas: %1").arg(QString::fromUtf8(e.what())));
        return 0;
    }
}

QString condicaoCobrancaPaga(LocalDb& ledger)
{
    if (!ledger.hasColumn(QStringLiteral("VACINAS"), QStringLiteral("VAC_RECEBENDO")))
        return QStringLiteral("VAC_PAGO = 1");
    return QStringLiteral("(VAC_PAGO = 1 AND IFNULL(VAC_RECEBENDO, '') = '')");
}

} // namespace faunora
