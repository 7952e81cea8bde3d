// Confirming an order: the centre's lines into the store's request list, the supplier lines into the
// supplier order file (recorded in pedidosFornecedores), the order saved in TelaPedido, then the
// supplier mail. Everything is checked first; the database writes go in one transaction, and the file
// takes its name just before that transaction commits (and loses it when the commit surely failed), so
// a failure leaves the request list, the saved orders and PEDIDOS as they were. A commit whose answer
// was lost may be in: the file stays, the clerk is told so, and the next confirmation first asks the
// server whether that one is in (by the saved order's ChaveURL, made before the first try, or the
// file's lines), finishing it as a confirmation instead of writing again. A saved order (a draft,
// an order awaiting approval) is taken first in that transaction, in one statement: of two computers
// confirming it at once, the second finds it taken, writes nothing and is told. The file is named to
// the minute and the supplier reads every file: a file of the same name that another confirmation
// made (another order to this supplier and store in the same minute) is never replaced, and this
// confirmation is refused before anything is recorded.
#include "purchasing/OrderPreview.h"

#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/DelimitedField.h"
#include "platform/FileWrite.h"
#include "platform/MsgBox.h"
#include "platform/ProgramPaths.h"
#include "platform/ScreenRegistry.h"
#include "platform/Text1252.h"
#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderLines.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <cmath>
#include <optional>

namespace faunora {

namespace {

// The PREMIER origins whose suppliers read the comma layout.
const QStringList kOrigensVirgula = {QStringLiteral("PREMIER"),        QStringLiteral("PREMIER GOLDEN"),   QStringLiteral("PREMIER A"),
                                     QStringLiteral("PREMIER B"),      QStringLiteral("PREMIER SNACK"),    QStringLiteral("PREMIER GOLDEN A"),
                                     QStringLiteral("PREMIER GOLDEN B")};

// A part of the file name from a typed text: "*" and blanks dropped, letters, digits, "-" and "_"
// kept, anything else "_", so no text can reach another folder.
QString parteDoNome(const QString& texto)
{
    QString parte;
    for (QChar c : texto) {
        if (c == u'*' || c.isSpace())
            continue;
        parte += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : QChar(u'_');
    }
    return parte;
}

// Every byte of the supplier file goes down, under its temporary name, before anything is recorded
// as sent.
bool escreveArquivo(FileBeingWritten& emDisco, const QStringList& linhas, QString* causa)
{
    if (!emDisco.create(causa))
        return false;
    emDisco.write(toWindows1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return emDisco.flush(causa);
}

// Why the supplier file could not be written or named: the file's own cause, or what has its name:
// another confirmation's file of this minute, that confirmation's claim on a stick while it puts its
// file there, or an empty file that one cut off at its claim left and this one could not take over.
void avisaArquivoNaoGravado(const FileBeingWritten& emDisco, const QString& caminho, const QString& texto, const QString& causa)
{
    if (!emDisco.nameTaken()) {
        MsgBox(texto.arg(caminho, causa), vbExclamation, QStringLiteral("Pedido ao Fornecedor"));
        return;
    }
    QString oQueTemONome;
    switch (claimOnName(caminho)) {
    case ClaimOnName::Held:
        oQueTemONome = QStringLiteral("está sendo gravado agora por outro pedido a este fornecedor, confirmado neste mesmo minuto.");
        break;
    case ClaimOnName::Left:
        oQueTemONome = QStringLiteral("está vazio: ficou de uma confirmação interrompida neste mesmo minuto e não pôde ser substituído.");
        break;
    case ClaimOnName::None:
        oQueTemONome = QStringLiteral("já existe: outro pedido a este fornecedor foi confirmado neste mesmo minuto, e o arquivo dele fica "
                                      "como está.");
        break;
    }
    MsgBox(QStringLiteral("O arquivo do fornecedor %1 %2\nNada foi gravado nem enviado; confirme de novo quando o minuto virar.")
               .arg(caminho, oQueTemONome),
           vbExclamation, QStringLiteral("Pedido ao Fornecedor"));
}

// The saved order was taken by another computer between the opening of this preview and its confirmation.
struct PedidoJaTomado {};

// What became of a saved order another computer took, by the state it saved it in.
QString oQueAconteceu(const QString& estadoAtual)
{
    if (estadoAtual == QLatin1String("ENVIADO"))
        return QStringLiteral("Este pedido já foi enviado por outro computador.");
    if (estadoAtual == QLatin1String("CANCELADO"))
        return QStringLiteral("Este pedido já foi recusado por outro computador.");
    if (estadoAtual == QLatin1String("APROVAR") || estadoAtual == QLatin1String("RASCUNHO"))
        return QStringLiteral("Este pedido já foi salvo de novo por outro computador.");
    return QStringLiteral("Este pedido já foi alterado por outro computador.");
}

} // namespace

std::optional<OrderPreview::LojaDoPedido> OrderPreview::lojaDoPedido(SqlSession& db) const
{
    QSqlQuery q = db.query(QStringLiteral("SELECT nomeLive, numLoja FROM nomeLoja WHERE nomeLive = ? ORDER BY idloja LIMIT 1"), {loja});
    if (!q.next()) {
        MsgBox(QStringLiteral("A loja \"%1\" não está na tabela de lojas: os pedidos ao CD não foram gerados.").arg(loja), vbExclamation,
               QStringLiteral("Pedido Interno - F9"));
        return std::nullopt;
    }
    return LojaDoPedido{q.value(0).toString(), q.value(1).toString()};
}

bool OrderPreview::substituiPedidoSalvo() const
{
    return !chaveSalva.isEmpty() && pedidoSalvo && (estado == QLatin1String("RASCUNHO") || estado == QLatin1String("APROVAR"));
}

bool OrderPreview::tomaPedidoSalvo(SqlSession& db) const
{
    if (!substituiPedidoSalvo())
        return true;
    return db.execute(QStringLiteral("DELETE FROM TelaPedido WHERE idTelaPedido = ? AND Modelo = ? AND Loja = ? AND status = ?"),
                      {pedidoSalvo->chave, pedidoSalvo->modelo, pedidoSalvo->loja, estado}) > 0;
}

// The newest save of the order's origin and store since the order was saved: what the other computer
// made of it. The preview then holds that state, read-only, and its screen closes.
void OrderPreview::avisaPedidoJaTomado(SqlSession& db)
{
    const QString estadoAtual =
        db.scalar(QStringLiteral("SELECT status FROM TelaPedido WHERE Modelo = ? AND Loja = ? AND idTelaPedido >= ?"
                                 " ORDER BY idTelaPedido DESC, id DESC LIMIT 1"),
                  {pedidoSalvo->modelo, pedidoSalvo->loja, pedidoSalvo->chave})
            .toString();
    MsgBox(oQueAconteceu(estadoAtual) + QStringLiteral(" Nada foi gravado nem enviado deste computador; a lista de pedidos mostra como ele "
                                                       "está agora."),
           vbExclamation, QStringLiteral("Pedido"));
    if (!estadoAtual.isEmpty())
        estado = estadoAtual;
    tomadoPorOutro = true;
    HabilitaEdicao(false);
}

// The CD takes whole units only, and so does the comma layout's file, whose reader would take a
// decimal comma for its separator: the quantity and the rest of the line would land in the wrong fields.
bool OrderPreview::recusaFracoes(const Envio& envio) const
{
    const bool virgula = envio.fornecedor && kOrigensVirgula.contains(origem);
    for (int r = 1; r <= m_rows->lastRow(); ++r) {
        const bool doCD = linhaDoCD(*m_rows, r);
        const double unidades = quantidadeEmUnidades(*m_rows, r, modoCaixa);
        if (!(doCD ? envio.cd : virgula) || unidades <= 0 || unidades == std::floor(unidades))
            continue;
        const QString quem = doCD ? QStringLiteral("o CD só recebe unidades inteiras.")
                                  : QStringLiteral("o arquivo do fornecedor %1 só leva unidades inteiras.").arg(origem);
        MsgBox(QStringLiteral("A quantidade de \"%1\" (%2) não é um número inteiro de unidades: %3")
                   .arg(m_rows->text(Grid::Flex1, r, kDescricao), m_rows->text(Grid::Flex1, r, kPedido), quem),
               vbExclamation, doCD ? QStringLiteral("Pedido Interno - F9") : QStringLiteral("Pedido ao Fornecedor"));
        return true;
    }
    return false;
}

void OrderPreview::gravaPedidosDoCD(SqlSession& db, const LojaDoPedido& destino)
{
    if (origem == kOrigemFarmacia)
        db.execute(QStringLiteral("DELETE FROM pedidos WHERE grupo LIKE ? AND status LIKE '%PENDENTE%' AND loja = ?"),
                   {likeStartsWith(origem), destino.nomeLive});
    for (int r = 1; r <= m_rows->lastRow(); ++r) {
        const double unidades = quantidadeEmUnidades(*m_rows, r, modoCaixa);
        if (!linhaDoCD(*m_rows, r) || unidades <= 0)
            continue;
        auto texto = [&](int c) { return QVariant(m_rows->text(Grid::Flex1, r, c)); };
        db.execute(QStringLiteral("DELETE FROM pedidos WHERE codigo = ? AND status LIKE '%PENDENTE%' AND loja = ?"),
                   {texto(kCodLive), destino.nomeLive});
        db.execute(QStringLiteral("INSERT INTO pedidos (quantidade, produto, peso, codigo, codigobarra, departamento, grupo, modelo,"
                                  " status, usuario, loja, codigoloja, urgente) VALUES (?, ?, '0', ?, ?, ?, ?, ?, '1-PENDENTE',"
                                  " 'PEDIDO_AUTOMATICO', ?, ?, '')"),
                   {unidades, texto(kDescricao), texto(kCodLive), texto(kCodBarra), texto(kDepartamento), texto(kGrupo),
                    texto(kModeloProduto), destino.nomeLive, destino.numLoja});
    }
}

OrderPreview::ArquivoFornecedor OrderPreview::montaArquivoFornecedor(const QDateTime& momento) const
{
    ArquivoFornecedor a;
    a.caminho = programPath(QStringLiteral("PEDIDOS\\") + momento.toString(QStringLiteral("yy-MM-dd_HH-mm")) + QStringLiteral("_PEDIDO_") +
                            parteDoNome(origem) + u'_' + parteDoNome(loja) + QStringLiteral(".csv"));
    const bool virgula = kOrigensVirgula.contains(origem);
    // Boxes when the grid shows them, or always for a supplier that takes whole boxes only.
    const bool emCaixas = modoCaixa || soCaixa;
    if (virgula)
        a.linhas << QStringLiteral("COD FORNECEDOR,PEDIDO (UNIT)");
    else
        a.linhas << QStringLiteral("LOJA;COD INTERNO;CODBAR;COD FORNECEDOR;DESCRICAO;MODELO;%1;PESO;QTD POR FD/CX;VENDA UNITARIO;"
                                   "CUSTO FINAL UNITARIO;CUSTO BASE UNITARIO;DESCONTO;IPI;MVA;FRETE")
                        .arg(emCaixas ? QStringLiteral("PEDIDO (CX/FD)") : QStringLiteral("PEDIDO (UNIT)"));
    for (int r = 1; r <= m_rows->lastRow(); ++r) {
        auto f1 = [&](int c) { return m_rows->text(Grid::Flex1, r, c); };
        const QString quantidade = quantidadeMostrada(*m_rows, r, modoCaixa, emCaixas);
        if (m_rows->back(Grid::Flex1, r, kCodBarra) != CellColour::LightYellow)
            a.registros.append({f1(kCodBarra), f1(kDescricao), f1(kModelo), orderCellNumber(f1(kCD)), orderCellNumber(f1(kEstoq)),
                                orderCellNumber(f1(kGiro1Mes)), orderCellNumber(quantidade), f1(kCodFornecedor), f1(kJustificativa),
                                orderCellNumber(f1(kSugestaoOriginal)), a.caminho, loja});
        if (linhaDoCD(*m_rows, r) || orderCellNumber(quantidade) <= 0)
            continue;
        // Each value as the supplier's CSV reader must find it, one field of its line; the quantity is
        // whole units here (a fraction was refused before anything was written), so it has no comma.
        if (virgula) {
            const QChar s = u',';
            a.linhas << QStringList{delimitedField(f1(kCodFornecedor), s), orderCellText(quantidadeEmUnidades(*m_rows, r, modoCaixa)),
                                    delimitedField(f1(kDescricao), s), delimitedField(f1(kCodBarra), s)}
                            .join(s);
            continue;
        }
        const QChar s = u';';
        const QString barras = f1(kCodBarra);
        QStringList campos{loja, f1(kCodLive), (barras.size() == 11 ? QStringLiteral("'0") : QStringLiteral("'")) + barras,
                           f1(kCodFornecedor), f1(kDescricao), f1(kModelo),
                           quantidade + (emCaixas ? QStringLiteral("cx/fd") : QStringLiteral("un")), f1(kPeso), f1(kCX)};
        for (int c : {kVenda, kCFin, kCBas, kDesc, kIpi, kMva, kFrete})
            campos << m_rows->text(Grid::FLEX2, r, c);
        for (QString& c : campos)
            c = delimitedField(c, s);
        a.linhas << campos.join(s);
    }
    return a;
}

bool OrderPreview::executaEnvio(const Envio& envio)
{
    if (envio.salva && !diasDoPeriodo())
        return false;
    if (recusaFracoes(envio))
        return false;
    if (m_envioIncerto && envioIncertoGravado())
        return true;
    const QDateTime momento = Agora();
    CentralDb db = dbProdutos();
    std::optional<LojaDoPedido> destino;
    if (envio.cd && !(destino = lojaDoPedido(db)))
        return false;
    // The supplier file is written under a temporary name and takes its own only once the order is in.
    ArquivoFornecedor arquivo;
    std::optional<FileBeingWritten> arquivoEmDisco;
    if (envio.fornecedor) {
        arquivo = montaArquivoFornecedor(momento);
        ensureProgramFolder(QStringLiteral("PEDIDOS"));
        arquivoEmDisco.emplace(arquivo.caminho, ExistingFile::Refuse);
        QString causa;
        if (!escreveArquivo(*arquivoEmDisco, arquivo.linhas, &causa)) {
            avisaArquivoNaoGravado(*arquivoEmDisco, arquivo.caminho,
                                   QStringLiteral("Não foi possível gravar o arquivo do fornecedor %1: %2\nNada foi enviado."), causa);
            return false;
        }
    }
    // Made before the first try: a confirmation whose answer was lost is found by it.
    const QString chaveUrl = envio.salva ? novaChaveUrl(momento) : QString();
    bool temFornecedor = false;
    try {
        Transaction t(db);
        if (envio.salva && !tomaPedidoSalvo(db))
            throw PedidoJaTomado();
        if (envio.cd)
            gravaPedidosDoCD(db, *destino);
        for (const QVariantList& registro : arquivo.registros)
            db.execute(QStringLiteral("INSERT INTO pedidosFornecedores (codigoBarra, Descricao, modelo, estoqueCD, estoqueLoja, giro,"
                                      " pedido, codigoFornecedor, justificaAlteracao, pedidoOriginal, arquivo, loja)"
                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       registro);
        if (envio.salva)
            GravaTelaPedido(db, momento, envio.status, chaveUrl, &temFornecedor);
        // The file takes its name before the order is in: a file that cannot get it leaves nothing
        // saved as sent, and an order that surely did not get in takes its file away again.
        QString causa;
        if (arquivoEmDisco && !arquivoEmDisco->commit(&causa)) {
            avisaArquivoNaoGravado(*arquivoEmDisco, arquivo.caminho,
                                   QStringLiteral("O arquivo do fornecedor não pôde ficar com o nome %1: %2\nNada foi gravado nem "
                                                  "enviado; confira e tente de novo."),
                                   causa);
            return false;
        }
        try {
            t.commit();
        } catch (const DbError& e) {
            if (envio.fornecedor && !e.mayHaveRun())
                QFile::remove(arquivo.caminho);
            throw;
        }
    } catch (const PedidoJaTomado&) {
        if (arquivoEmDisco)
            arquivoEmDisco->discard();
        avisaPedidoJaTomado(db);
        return false;
    } catch (const DbError& e) {
        if (e.mayHaveRun()) {
            m_envioIncerto = EnvioIncerto{envio, chaveUrl, arquivo.caminho, temFornecedor};
            avisaEnvioIncerto(*m_envioIncerto, e.text());
            return false;
        }
        if (arquivoEmDisco)
            arquivoEmDisco->discard();
        MsgBox(QStringLiteral("O pedido não foi confirmado: %1\nNada foi gravado; confira e tente de novo.").arg(e.text()), vbCritical,
               QStringLiteral("Pedido"));
        return false;
    }
    concluiEnvio(envio, arquivo.caminho, chaveUrl, temFornecedor);
    return true;
}

void OrderPreview::concluiEnvio(const Envio& envio, const QString& arquivo, const QString& chaveUrl, bool temFornecedor)
{
    if (envio.cd)
        MsgBox(QStringLiteral("Sistema de Pedidos Interno (F9) Atualizado com Sucesso!"), vbInformation, QStringLiteral("Pedido Interno - F9"));
    if (envio.fornecedor) {
        arquivoFornecedor = arquivo;
        MsgBox(QStringLiteral("Exportado para ") + arquivo, vbInformation, QStringLiteral("Pedido ao Fornecedor"));
    }
    if (envio.salva && envio.fornecedor && temFornecedor)
        entregaEmail(chaveUrl);
    if (envio.status == QLatin1String("APROVAR"))
        MsgBox(QStringLiteral("Seu pedido foi salvo e enviado para Aprovação\r\nO Vendedor não receberá email com o pedido enquanto a "
                              "aprovação não for realizada"),
               vbInformation, QStringLiteral("Pedido enviado para Aprovação"));
    if (envio.status == QLatin1String("RASCUNHO"))
        MsgBox(QStringLiteral("Seu pedido foi salvo e poderá ser editado mais tarde - Você tem 3 dias para concluir o pedido\r\nO Vendedor "
                              "não receberá email com o pedido enquanto não for Concluido"),
               vbInformation, QStringLiteral("Rascunho"));
}

// Only a COMMIT can have been sent without its answer here: every row of the confirmation, its file
// included, is in, or none is.
void OrderPreview::avisaEnvioIncerto(const EnvioIncerto& incerto, const QString& causa)
{
    const QString arquivo = incerto.envio.fornecedor
                                ? QStringLiteral(" O arquivo do fornecedor %1 ficou na pasta até se saber.").arg(incerto.arquivo)
                                : QString();
    MsgBox(QStringLiteral("O servidor central não respondeu a tempo à confirmação: o pedido pode ter sido gravado.%1 Confira "
                          "na lista de pedidos; CONFIRMAR de novo não grava o pedido duas vezes.\n\n%2")
               .arg(arquivo, causa),
           vbExclamation, QStringLiteral("Pedido"));
}

bool OrderPreview::envioIncertoGravado()
{
    const EnvioIncerto incerto = *m_envioIncerto;
    // Its rows are told apart by its saved order's key or, without a save, by its file's lines (the
    // request list alone is written again as it was). A locking read waits for that confirmation's
    // commit while the server still runs it.
    bool gravado = false;
    if (incerto.envio.salva || incerto.envio.fornecedor) {
        const bool salva = incerto.envio.salva;
        gravado = dbProdutos()
                      .scalar(salva ? QStringLiteral("SELECT COUNT(*) FROM TelaPedido WHERE ChaveURL = ? LOCK IN SHARE MODE")
                                    : QStringLiteral("SELECT COUNT(*) FROM pedidosFornecedores WHERE arquivo = ? LOCK IN SHARE MODE"),
                              {salva ? incerto.chaveUrl : incerto.arquivo})
                      .toInt()
                  > 0;
    }
    m_envioIncerto.reset();
    if (!gravado) {
        if (incerto.envio.fornecedor)
            QFile::remove(incerto.arquivo);
        return false;
    }
    MsgBox(QStringLiteral("O pedido já estava gravado: a confirmação anterior chegou ao servidor. Nada foi gravado de novo.")
               + (incerto.envio.status.isEmpty() ? QString() : QStringLiteral(" Ele ficou como %1.").arg(incerto.envio.status)),
           vbInformation, QStringLiteral("Pedido"));
    concluiEnvio(incerto.envio, incerto.arquivo, incerto.chaveUrl, incerto.temFornecedor);
    return true;
}

void OrderPreview::entregaEmail(const QString& chaveUrl)
{
    Parametro[0] = QString();
    Parametro[0] = InputBox(QStringLiteral("Digite o Email para enviar o pedido\r\nDeixe em Branco para não enviar."),
                            QStringLiteral("Envio de Email Automatico"), email);
    if (Parametro[0].toString().size() <= 5)
        return;
    Parametro[1] = loja;
    Parametro[4] = origem;
    Parametro[5] = InputBox(QStringLiteral("DIGITE O COMENTARIO PARA INCLUIR NO EMAIL"), QStringLiteral("EMAIL"));
    Parametro[2] = arquivoFornecedor;
    Parametro[3] = chaveUrl;
    openScreenModal(QStringLiteral("Pedido_Valida_EnviaEmail"));
}

bool OrderPreview::Confirma(EnvioPedido opcao)
{
    if (tomadoPorOutro)
        return false;
    if (opcao == EnvioPedido::Recusa &&
        MsgBox(QStringLiteral("Seu pedido será Cancelado e não poderá ser editado novamente. Confirma?\r\n"), vbYesNo | vbInformation,
               QStringLiteral("Recusar/Cancelar")) == vbNo)
        return false;
    Envio envio;
    envio.salva = true;
    envio.cd = opcao == EnvioPedido::Tudo || opcao == EnvioPedido::CD;
    envio.fornecedor = opcao == EnvioPedido::Tudo || opcao == EnvioPedido::Fornecedor;
    envio.status = opcao == EnvioPedido::Aprovacao ? QStringLiteral("APROVAR")
                   : opcao == EnvioPedido::Rascunho ? QStringLiteral("RASCUNHO")
                   : opcao == EnvioPedido::Recusa   ? QStringLiteral("CANCELADO")
                                                    : QStringLiteral("ENVIADO");
    return executaEnvio(envio);
}

bool OrderPreview::EnviaAmarelosF9()
{
    Envio envio;
    envio.cd = true;
    return executaEnvio(envio);
}

bool OrderPreview::ExportaPedidoFornecedor()
{
    Envio envio;
    envio.fornecedor = true;
    return executaEnvio(envio);
}

} // namespace faunora
