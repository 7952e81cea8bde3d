#include "online_orders/ImportaPedidosEcommerce.h"

#include "core/ProcessContext.h"
#include "core/messaging/Geocoding.h"
#include "core/routines/CustomerByCpf.h"
#include "core/screens/RefusedInput.h"
#include "online_orders/OrderChecks.h"
#include "online_orders/OrderRouting.h"
#include "online_orders/OrderWrites.h"
#include "online_orders/ShopWorkbook.h"
#include "platform/ChunkedStatements.h"
#include "platform/DbError.h"
#include "platform/FileDialog.h"
#include "platform/Http.h"
#include "platform/MsgBox.h"
#include "platform/NamedLock.h"
#include "platform/ProgramPaths.h"
#include "platform/Settings.h"
#include "platform/Workbook.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <optional>
#include <utility>

namespace faunora {

namespace {

const QString kTitulo = QStringLiteral("Importa Pedidos e Clientes");
constexpr int kNomesPorLista = 30;
constexpr int kPedidosPorLote = 100;
// Look-ups in a row that waited the service's whole time-out before it is no longer asked in a run.
constexpr int kEsperasEsgotadas = 3;
// The server's lock of a run: one import at a time across the chain's computers.
const QString kTravaDaImportacao = QStringLiteral("faunoradb4.importaPedidosEcommerce");

// The receipts of the online orders already imported, by order code, among `codigos`.
QHash<QString, qint64> cuponsConhecidos(SqlSession& db, const QVariantList& codigos)
{
    QHash<QString, qint64> cupons;
    queryInChunks(db,
                  QStringLiteral("SELECT Numero, MIN(idcupomFiscal) FROM cupomFiscal"
                                 " WHERE DescricaoTipoDocumento = 'ECOMMERCE' AND Numero IN (%1) GROUP BY Numero"),
                  {}, codigos, [&cupons](const QSqlQuery& q) { cupons.insert(q.value(0).toString(), q.value(1).toLongLong()); });
    return cupons;
}

QVariantList codigosDaPlanilha(const PlanilhaPedidos& planilha)
{
    QSet<QString> codigos;
    for (const PedidoPlanilha& p : planilha.pedidos)
        codigos.insert(p.codigo());
    for (const ItemPlanilha& i : planilha.itens)
        codigos.insert(i.codigoPedido);
    codigos.remove(QString());
    return QVariantList(codigos.cbegin(), codigos.cend());
}

// A refusal of the database as staff read it: the cause in words; the server's text, which names
// tables and columns, goes to the run log.
QString recusaDoBanco(const QString& oQue, const QString& textoDoServidor)
{
    writeRunLog(kTitulo + QStringLiteral(": ") + oQue + QStringLiteral(" recusado pelo banco de dados: ") + textoDoServidor);
    return QStringLiteral("o banco de dados recusou a gravação (o motivo técnico está no registro de execução)");
}

// The geocoding of one run. A service that has let several look-ups in a row wait their whole
// time-out is not asked again in the run: each order left would cost the time-out again, and the
// next import takes them all the same.
class Geocodificacao {
public:
    // The position of the order's address; nothing when the service gave none (`motivo` says why).
    std::optional<Coordenadas> posicao(const PedidoPlanilha& p, QString& motivo)
    {
        if (m_esgotadasSeguidas >= kEsperasEsgotadas) {
            motivo = QStringLiteral("o serviço de geocodificação não foi consultado (não respondeu a tempo %1 vezes seguidas)")
                         .arg(kEsperasEsgotadas);
            return std::nullopt;
        }
        const LatLong achado = BuscaLatLong(p.texto("endereco") + u',' + p.texto("numeroEndereco"), p.texto("cidade"),
                                            p.texto("estado"), p.texto("cep"));
        m_esgotadasSeguidas = achado.timedOut ? m_esgotadasSeguidas + 1 : 0;
        if (!achado.ok) {
            // Only a time-out is the service not answering: a refusal or an answer refused is told as it is.
            motivo = achado.timedOut ? QStringLiteral("o serviço de geocodificação não respondeu (%1)").arg(achado.cause)
                                     : achado.cause;
            return std::nullopt;
        }
        return coordenadasLidas(achado.latitude, achado.longitude);
    }

private:
    int m_esgotadasSeguidas = 0;
};

// Where the shop platform's workbook is put: PEDIDOS_ECOMMERCE of the program folder, or the program
// folder itself when there is no such folder.
QString pastaDasPlanilhas()
{
    const QString pasta = programPath(QStringLiteral("PEDIDOS_ECOMMERCE"));
    return QFileInfo(pasta).isDir() ? pasta : programPath(QString());
}

QString listaLimitada(const QStringList& itens)
{
    QString texto = itens.mid(0, kNomesPorLista).join(QStringLiteral("\r\n"));
    if (itens.size() > kNomesPorLista)
        texto += QStringLiteral("\r\n... e mais %1").arg(itens.size() - kNomesPorLista);
    return texto;
}

// One run: the session, what the run reads once, and what it has done. New orders are written a block
// at a time, each block in one transaction; a block the database refuses is written again order by
// order, so only the order at fault stays out.
class Importacao {
public:
    Importacao(SqlSession& db, const NamedLock& vez, const QVariantList& codigos)
        : m_db(db),
          m_vez(vez),
          m_constantes(constantesEcommerce()),
          m_medidas(db),
          m_lojas(lojasEcommerce(db)),
          m_cupons(cuponsConhecidos(db, codigos))
    {
    }

    void pedidos(const QList<PedidoPlanilha>& pedidos)
    {
        for (const PedidoPlanilha& p : pedidos)
            pedido(p);
        gravaLote();
    }

    void linhas(const QList<ItemPlanilha>& itens)
    {
        QList<LinhaDoCupom> prontas;
        for (const ItemPlanilha& i : itens) {
            const qint64 cupom = m_cupons.value(i.codigoPedido, 0);
            const QStringList impedimentos = m_medidas.daLinha(i);
            if (!impedimentos.isEmpty())
                recusaLinha(i, impedimentos.join(QStringLiteral("; ")));
            else if (cupom == 0)
                recusaLinha(i, QStringLiteral("o pedido não tem cupom (não foi importado)"));
            else
                prontas << LinhaDoCupom{&i, cupom};
        }
        // Each line is written or brought up to date by its key: a second writing changes nothing.
        m_vez.confirm();
        const auto recusadas = gravaLinhas(m_db, prontas);
        for (const auto& [item, erro] : recusadas)
            recusaLinha(*item, recusaDoBanco(QStringLiteral("item da linha %1").arg(item->linha), erro));
        m_resultado.linhas = int(prontas.size() - recusadas.size());
    }

    ResultadoImportacao resultado() const { return m_resultado; }

private:
    void pedido(const PedidoPlanilha& p)
    {
        const QString codigo = p.codigo();
        if (codigo.isEmpty())
            return recusa(QStringLiteral("linha %1").arg(p.linha), QStringLiteral("sem CODIGO"));
        if (m_noLote.contains(codigo))
            gravaLote(); // the same order again: known once its first row is written
        const auto conhecido = m_cupons.constFind(codigo);
        if (conhecido != m_cupons.cend())
            return atualiza(p, conhecido.value());
        novo(p);
    }

    void atualiza(const PedidoPlanilha& p, qint64 cupom)
    {
        const QStringList impedimentos = m_medidas.doPedidoConhecido(p);
        if (!impedimentos.isEmpty())
            return naoAtualiza(p.codigo(), impedimentos.join(QStringLiteral("; ")));
        m_vez.confirm();
        try {
            Transaction t(m_db);
            atualizaPedidoConhecido(m_db, p, cupom);
            t.commit();
            ++m_resultado.conhecidos;
        } catch (const DbError& e) {
            if (e.serverUnreachable())
                throw;
            naoAtualiza(p.codigo(), recusaDoBanco(QStringLiteral("pedido ") + p.codigo(), e.text()));
        }
    }

    // Checked and geocoded now; written with its block.
    void novo(const PedidoPlanilha& p)
    {
        const QStringList impedimentos = m_medidas.doPedidoNovo(p);
        if (!impedimentos.isEmpty())
            return recusa(p.codigo(), impedimentos.join(QStringLiteral("; ")));
        QString semPosicao;
        const std::optional<Coordenadas> posicao = m_geocodificacao.posicao(p, semPosicao);
        if (!posicao)
            return recusa(p.codigo(), semPosicao);
        m_lote << PedidoNovo{&p, *posicao, DefineLojaResponsavel(m_lojas, posicao->latitude, posicao->longitude)};
        m_noLote.insert(p.codigo());
        if (m_lote.size() >= kPedidosPorLote)
            gravaLote();
    }

    void gravaLote()
    {
        const QList<PedidoNovo> lote = std::exchange(m_lote, {});
        m_noLote.clear();
        if (lote.isEmpty() || grava(lote))
            return;
        for (const PedidoNovo& n : lote)
            grava({n}, true);
    }

    // The orders' rows in one transaction; false when the database refused them (told when `sozinho`).
    // The receipts read at the start may be out of date: the unique key on an online receipt's order
    // code refuses an order another import wrote since, and the order alone is then named as already
    // imported, not written again.
    // A block that met another computer's write of a new customer's CPF, where the customers have no
    // unique key on it yet, is written once more at once (the server lock still confirmed, since a
    // rollback keeps it) and finds that customer.
    bool grava(const QList<PedidoNovo>& lote, bool sozinho = false)
    {
        m_vez.confirm();
        try {
            const QHash<QString, qint64> cupons = retryAfterDeadlock([&] {
                Transaction t(m_db);
                QHash<QString, qint64> gravados = gravaPedidosNovos(m_db, lote, m_constantes);
                t.commit();
                return gravados;
            });
            m_cupons.insert(cupons);
            m_resultado.novos += int(lote.size());
            registraSemCliente(lote);
            return true;
        } catch (const DbError& e) {
            if (e.serverUnreachable())
                throw;
            if (sozinho && !(e.duplicateKey() && importadoEntretanto(lote.first().pedido->codigo())))
                recusa(lote.first().pedido->codigo(),
                       recusaDoBanco(QStringLiteral("pedido ") + lote.first().pedido->codigo(), e.text()));
            return false;
        }
    }

    // An order whose receipt another import has written since this one began: its lines go onto that
    // receipt.
    bool importadoEntretanto(const QString& codigo)
    {
        const QHash<QString, qint64> cupom = cuponsConhecidos(m_db, {codigo});
        if (cupom.isEmpty())
            return false;
        m_cupons.insert(cupom);
        m_resultado.pedidosJaImportados << codigo;
        return true;
    }

    // The orders written without a customer row, once each.
    static void registraSemCliente(const QList<PedidoNovo>& lote)
    {
        for (const PedidoNovo& n : lote)
            if (!n.pedido->temCpf())
                writeRunLog(kTitulo + QStringLiteral(": pedido %1 sem CPF: gravado sem cadastro de cliente.")
                                          .arg(n.pedido->codigo()));
    }

    void recusa(const QString& quem, const QString& motivo) { m_resultado.pedidosRecusados << quem + ": " + motivo; }
    void naoAtualiza(const QString& quem, const QString& motivo)
    {
        m_resultado.pedidosNaoAtualizados << quem + ": " + motivo;
    }
    void recusaLinha(const ItemPlanilha& i, const QString& motivo)
    {
        m_resultado.linhasRecusadas << QStringLiteral("linha %1, pedido %2: %3").arg(i.linha).arg(i.codigoPedido, motivo);
    }

    SqlSession& m_db;
    const NamedLock& m_vez;
    const ConstantesEcommerce m_constantes;
    const MedidasDasColunas m_medidas;
    const QList<LojaEcommerce> m_lojas;
    Geocodificacao m_geocodificacao;
    QHash<QString, qint64> m_cupons;
    QList<PedidoNovo> m_lote;
    QSet<QString> m_noLote;
    ResultadoImportacao m_resultado;
};

} // namespace

QString ResultadoImportacao::mensagem() const
{
    QStringList partes;
    if (!interrompida.isEmpty())
        partes << QStringLiteral("A importação parou: o servidor central deixou de responder. %1 pedidos novos e %2"
                                 " atualizados ficaram gravados%3; a próxima importação traz o restante.\r\n\r\n%4")
                      .arg(novos)
                      .arg(conhecidos)
                      .arg(ultimoTalvezGravado ? QStringLiteral(", e os da última gravação, cuja resposta se perdeu, podem"
                                                                " ter ficado também (a próxima importação os reconhece e não"
                                                                " os grava de novo)")
                                               : QString())
                      .arg(interrompida);
    if (!pedidosRecusados.isEmpty())
        partes << QStringLiteral("Pedidos não importados (a próxima importação os traz como novos):\r\n")
                + listaLimitada(pedidosRecusados);
    if (!pedidosJaImportados.isEmpty())
        partes << QStringLiteral("Pedidos já importados por outra importação enquanto esta corria (não foram gravados de"
                                 " novo):\r\n")
                + listaLimitada(pedidosJaImportados);
    if (!pedidosNaoAtualizados.isEmpty())
        partes << QStringLiteral("Pedidos já importados cuja situação não foi atualizada (a próxima importação tenta de"
                                 " novo):\r\n")
                + listaLimitada(pedidosNaoAtualizados);
    if (!linhasRecusadas.isEmpty())
        partes << QStringLiteral("Itens da planilha Itens não gravados:\r\n") + listaLimitada(linhasRecusadas);
    return partes.join(QStringLiteral("\r\n\r\n"));
}

ResultadoImportacao importaPedidos(const PlanilhaPedidos& planilha)
{
    if (planilha.pedidos.isEmpty())
        return {};
    CentralDb db = dbClientes();
    // Held on this session until the run ends; the receipts are read only once it is held.
    const std::unique_ptr<NamedLock> vez = NamedLock::tryTake(db, kTravaDaImportacao, kTitulo);
    if (!vez)
        throw RefusedInput(QStringLiteral("Outra importação de pedidos está em andamento: nenhum pedido foi importado"
                                          " agora. Espere ela terminar e importe de novo, se precisar."));
    Importacao importacao(db, *vez, codigosDaPlanilha(planilha));
    try {
        importacao.pedidos(planilha.pedidos);
        importacao.linhas(planilha.itens);
    } catch (const DbError& e) {
        if (!e.serverUnreachable())
            throw;
        ResultadoImportacao r = importacao.resultado();
        r.interrompida = e.text();
        r.ultimoTalvezGravado = e.mayHaveRun();
        return r;
    }
    return importacao.resultado();
}

void ImportaPedidosEcommerce(QWidget* host)
{
    const QString arquivo = chooseOpenFile(host, {false, kTitulo, pastaDasPlanilhas(), QString(),
                                                  QStringLiteral("Planilhas (*.xlsx *.xls);;Todos os arquivos (*)")});
    if (arquivo.isEmpty())
        return;
    QString texto;
    try {
        texto = importaPedidos(lePlanilhaPedidos(Workbook::open(arquivo))).mensagem();
    } catch (const WorkbookError& e) {
        texto = e.text() + QStringLiteral("\r\n\r\nNenhum pedido foi importado.");
    } catch (const RefusedInput& e) {
        texto = e.text();
    } catch (const DbError& e) {
        texto = (e.serverUnreachable() ? QStringLiteral("O servidor central não respondeu")
                                       : QStringLiteral("O banco de dados recusou a importação"))
            + QStringLiteral(": nenhum pedido foi importado.\r\n\r\n") + e.text();
    }
    if (!texto.isEmpty())
        MsgBox(texto, vbOKOnly + vbExclamation, kTitulo);
}

} // namespace faunora
