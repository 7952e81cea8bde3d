/*
 * Takes the product screen's boxes and writes them to the produtos row, with dated price rows and
 * a promotion when prices changed. SalvaProduto builds the column list once, then uses a first
 * connection to look for the save's key and to check the values. With that connection closed it
 * asks its questions, and a second connection carries one transaction: claim the key, schedule the
 * class change, write prices, update the row, commit. The prompts and checks leave by exception,
 * and SalvaProduto turns each of those into a message and NaoGravada.
 */
#include "catalogue/ProductSave.h"

#include "catalogue/ProductRecord.h"
#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/FieldCheck.h"
#include "core/routines/PurchaseCost.h"
#include "core/routines/ScheduledPrices.h"
#include "core/routines/TextUtilities.h"
#include "core/screens/RefusedInput.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <optional>

namespace faunora {

namespace {

// The start a price change gets when no date is asked for; it is the same day the class prompts
// offer as "Data Automatica".
const QDate kDataAutomatica(2000, 1, 1);
// Goes as one text into promocoes.loja, so a store number above 30 must be added here to be named
// in the promotions this save writes.
const QString kTodasAsLojas = QStringLiteral(
    "00,01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30");

// Carries a refusal out of nested prompts to SalvaProduto. An empty texto means the user has
// already been told, and the handler then shows no second message.
struct RecusaGravacao {
    QString texto;
};

// A typed date, or the refusal with its message (a cancelled prompt gives an empty entry).
QDate dataDigitada(const QString& prompt, const QString& titulo, const QString& padrao, const QString& erro)
{
    // A cancelled prompt and a mistyped date end alike: both fail to parse and get the message in
    // erro.
    const QDateTime d = parseDateBR(InputBox(prompt, titulo, padrao).trimmed());
    if (!d.isValid()) {
        MsgBox(erro, vbOKOnly + vbCritical, QStringLiteral("Atenção"));
        // Thrown without text because the message box above has just given the reason. The
        // questions come before the transaction, so there is nothing to undo.
        throw RecusaGravacao{};
    }
    return d.date();
}

const QString kVigenciaInvalida = QStringLiteral("Data de Vigencia Invalida");
const QString kFimInvalido = QStringLiteral("Data de Fim de Vigencia Invalida");

// The answers to the class prompts. A fim that is not after inicio, such as the offered
// 01/01/2000, leaves promocao false without asking.
struct MudancaClasse {
    QDate inicio, fim;
    bool promocao = false;
};

std::optional<MudancaClasse> perguntaClasse(const TelaProduto& t)
{
    // config4 is the class as loaded. When it is unchanged no prompt appears, and SalvaProduto
    // reads the empty result as no class change to schedule.
    if (t.classe == t.guarda.config4)
        return std::nullopt;
    MsgBox(QStringLiteral("Identificado Alteração de Fidelidade\r\nPrencha os parametros a seguir"),
           vbOKOnly + vbExclamation, QStringLiteral("Fidelidade"));
    MudancaClasse m;
    m.inicio = dataDigitada(QStringLiteral("Para quando quer programar essa alteração?\r\nDeixe '01/01/2000' para Data Automatica"),
                            QStringLiteral("Data Inicio Vigencia"), QStringLiteral("01/01/2000"), kVigenciaInvalida);
    m.fim = dataDigitada(QStringLiteral("Deseja programar Retorno desssa alteração?\r\nDeixe '01/01/2000' para alteração DEFINITIVA"),
                         QStringLiteral("Data FIM Vigencia"), QStringLiteral("01/01/2000"), kFimInvalido);
    // A promotion needs a period, so the question depends on the end being later. Start 10/05/2030
    // with end 20/05/2030 asks; the same start with the end left at 01/01/2000 does not.
    if (m.fim > m.inicio)
        m.promocao = MsgBox(QStringLiteral("Deseja Programar Notificação de Promoção para esse preço Fidelidade"),
                            vbYesNo + vbQuestion, QStringLiteral("Promoção Fidelidade")) == vbYes;
    return m;
}

// One dated price, or two when fimPromocao is set: the new price from inicio and the loaded one
// again from fimPromocao.
struct MudancaPreco {
    QDate inicio = kDataAutomatica;
    std::optional<QDate> fimPromocao;
};

// Compares the texts, not the numbers, so "12,5" against a loaded "12,50" counts as a change.
// confereTela and perguntaPreco both rely on this test, which keeps the prices that are checked
// the same as those that will be written.
bool precoMudou(const TelaProduto& t)
{
    const GuardaProduto& g = t.guarda;
    return t.venda != g.venda || t.compra != g.compra || t.base != g.base || t.desconto != g.desconto || t.ipi != g.ipi
        || t.mva != g.mva || t.frete != g.frete;
}

// Three outcomes: nothing when no price box changed, a change from kDataAutomatica without prompts
// when programarAlteracao is off, or a change with the dates typed by the user.
std::optional<MudancaPreco> perguntaPreco(const TelaProduto& t)
{
    if (!precoMudou(t))
        return std::nullopt;
    MudancaPreco m;
    if (!t.programarAlteracao)
        return m;
    const QString hoje = Hoje().toString(QStringLiteral("dd/MM/yyyy"));
    m.inicio = dataDigitada(QStringLiteral("Digite a Data do Inicio da Vigencia do Preço Novo"),
                            QStringLiteral("Alteração Preço"), hoje, kVigenciaInvalida);
    // Only a yes sets fimPromocao, and gravaPreco takes its presence as the order to write the
    // return price and the promotion row.
    if (MsgBox(QStringLiteral("É promoção? Deseja programar a volta desse preço?"), vbYesNo + vbQuestion,
               QStringLiteral("Promoção?"))
        == vbYes)
        m.fimPromocao = dataDigitada(QStringLiteral("Digite a Data do Fim da Promoção"),
                                     QStringLiteral("Alteração Preço - Fim da Promoção"), hoje, kFimInvalido);
    return m;
}

// A price factor saved with two decimals; empty is NULL.
QVariant fator(const QString& texto, const QString& nome)
{
    const QVariant v = typedNumber(texto, nome);
    return v.isNull() ? v : QVariant(sqlNumber(v.toDouble(), 2));
}

// The unit as the save writes it: inactivating always sets "IN", reactivating "UN".
QString unidadeGravada(const TelaProduto& t)
{
    // Tested first, so an inactive product is written as "IN" whatever the unit box holds.
    if (t.inativo)
        return QStringLiteral("IN");
    // A reactivated product gets "UN" even if the box holds another unit. guardaDaTela repeats
    // this rule, so the two must change together.
    return t.guarda.unidade == u"IN" ? QStringLiteral("UN") : t.unidade;
}

// The product's own columns as the save writes them, each with its field's caption; a number box
// that is no number is refused here (RefusedInput), before anything is asked or written.
QList<FieldValue> camposDoProduto(const TelaProduto& t)
{
    const auto campo = [](const char* coluna, const QVariant& valor, const char* nome) {
        return FieldValue{QLatin1String(coluna), valor, QString::fromUtf8(nome)};
    };
    // typedNumber throws for a text that is no number, so one bad box stops the whole list from
    // being built.
    const auto medida = [&](const char* coluna, const QString& texto, const char* nome) {
        return campo(coluna, typedNumber(texto, QString::fromUtf8(nome)), nome);
    };
    // This list feeds both checkFields and the SET clause of gravaProduto, so a column added here
    // is checked and written without further code. The NCM box fills two columns. gravaProduto
    // looks up the two factor columns by these exact names; a renamed one would be read as null
    // there.
    return {campo("descr", NomeProprio(t.descr), "Descrição"),
            campo("codigoNCM", t.ncm, "NCM"),
            campo("cl_fiscal", t.ncm, "NCM"),
            campo("Unidade", unidadeGravada(t), "UNID"),
            campo("config2", t.grupo, "Grupo"),
            campo("config3", t.modelo, "Modelo"),
            campo("cnpj_fornecedor", t.cnpj, "CNPJ"),
            campo("nome_fornecedor", t.razao, "Razão Social"),
            campo("codigo_fornecedor", t.codigoFornecedor, "Codigo Fornecedor"),
            campo("fator_conversao", t.fatorConversao, "Fator Conversão"),
            campo("unidade_fornecedor", t.unidadeFornecedor, "Unidade Nota"),
            medida("altura", t.altura, "Altura"),
            medida("largura", t.largura, "Largura"),
            medida("comprimento", t.comprimento, "Comprimento"),
            medida("Peso", t.pesoBruto, "Peso Bruto"),
            medida("Peso_Liquido", t.pesoLiquido, "Peso Liquido"),
            medida("qtdmultcpr", t.multiploCompra, "Qtd por Cx/Fd"),
            campo("RappiCorredor", t.corredor, "Corredor"),
            campo("RappiSubCorredor", t.subCorredor, "SubCorredor"),
            campo("preco_Ecommerce_Fator", fator(t.fatorEcommerce, QStringLiteral("Fator Ecom")), "Fator Ecom"),
            campo("preco_APP_Fator", fator(t.fatorApp, QStringLiteral("Fator APP")), "Fator APP")};
}

// Binds the cost components on the screen and leaves the sale price and start date open, so that
// gravaPreco can record the new price and the return price through the same call.
void custoEPreco(SqlSession& db, const TelaProduto& t, const QString& venda, const QDate& inicio)
{
    AtualizaCustoCompra(db, t.codigo, venda, t.base, t.desconto, t.ipi, t.mva, t.frete, inicio);
}

// Works inside the caller's transaction. With a loaded price of 10, a new one of 8 and a promotion
// from day 1 to day 15, it records 8 from day 1, 10 from day 15, and a promotion row with both.
void gravaPreco(SqlSession& db, const TelaProduto& t, const QVariant& codigo, const MudancaPreco& m)
{
    custoEPreco(db, t, t.venda, m.inicio);
    if (!m.fimPromocao)
        return;
    custoEPreco(db, t, t.guarda.venda, *m.fimPromocao);
    // ARG1 is the loaded sale price and ARG2 the new one, the "from" and "to" of DE_POR. The
    // promotion's dates are the same two used for the price rows above.
    db.execute(QStringLiteral(
                   "INSERT INTO promocoes (idPromocoes, CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3,"
                   " DataInicio, DataFinal, Exibe, imagem, loja, Cartaz)"
                   " VALUES (NULL, ?, (SELECT DESCR FROM produtos WHERE codigo = ?), 'DE_POR', ?, ?, NULL, ?, ?,"
                   " '1', '0', ?, '0')"),
               {t.codigo.trimmed(), codigo, Format(t.guarda.venda, QStringLiteral("0.00")),
                Format(t.venda, QStringLiteral("0.00")), m.inicio.toString(Qt::ISODate),
                m.fimPromocao->toString(Qt::ISODate), kTodasAsLojas});
}

// Builds one UPDATE from the checked fields plus the columns derived from flags and factors. The
// two channel prices are computed by the database from the row's preco as it stands when this
// statement runs, after gravaPreco.
void gravaProduto(SqlSession& db, const TelaProduto& t, const QList<FieldValue>& campos, const QVariant& codigo)
{
    // Inactive overrides the boxes: with inativo set, rappi ticked and the block unticked, the row
    // still gets BloqueadoEcommerce 1 and rappi 0.
    const bool bloqueado = t.inativo || t.bloqueadoEcommerce;
    const bool rappi = !t.inativo && t.rappi;
    QStringList colunas;
    QVariantList valores;
    // Names and values are appended in step, because the placeholders are matched by position.
    for (const FieldValue& c : campos) {
        colunas << c.column + QStringLiteral(" = ?");
        valores << c.value;
    }
    const auto valorDe = [&](const QString& coluna) {
        for (const FieldValue& c : campos)
            if (c.column == coluna)
                return c.value;
        // A null factor makes preco * ? NULL, so an empty factor box clears that channel's price.
        return QVariant();
    };
    const QVariant fatorEcom = valorDe(QStringLiteral("preco_Ecommerce_Fator"));
    const QVariant fatorApp = valorDe(QStringLiteral("preco_APP_Fator"));
    // The fields' values come first, then the seven listed below in the order of their
    // placeholders, with codigo last for the WHERE. A new column here needs its value at the
    // matching place.
    db.execute(QStringLiteral("UPDATE produtos SET %1, rappi = ?, categoriaOpa = ?, integraEcommerce = ?,"
                              " BloqueadoEcommerce = ?, preco_Ecommerce = preco * ?, preco_app = preco * ?"
                              " WHERE codigo = ?")
                   .arg(colunas.join(QStringLiteral(", "))),
               valores + QVariantList{int(rappi), categoriaDoCorredor(t.corredor), t.integraEcommerce, int(bloqueado),
                                      fatorEcom, fatorApp, codigo});
}

// The keys a product keeps: its last ten saves', newest first.
constexpr int kChavesGuardadas = 10 * 33 - 1;

// Whether an earlier try of the save under `chave` is in (read before any question is asked again).
bool jaGravada(SqlSession& db, const QVariant& codigo, const QString& chave)
{
    // An empty key matches nothing and skips the query. IFNULL turns a row without any keys into a
    // plain "not found", and a product without a row also gives false.
    return !chave.isEmpty()
        && db.scalar(QStringLiteral("SELECT LOCATE(?, IFNULL(chavesGravacao, '')) > 0 FROM produtos WHERE codigo = ?"),
                     {chave, codigo})
               .toBool();
}

// The save's claim on the product, first in its transaction: its key added to the row's. No row
// taking it means the row holds it already, from an earlier try of this save that is in (the
// statement waits for that try's commit while it is under way); a product that is gone claims nothing.
bool reclamaGravacao(SqlSession& db, const QVariant& codigo, const QString& chave)
{
    // Test and write are one statement, so two tries under one key cannot both take the row. The
    // new key goes in front and LEFT cuts the oldest off: the limit of 329 characters holds ten
    // 32-character keys with nine spaces between them. A save without a key skips the claim and
    // goes on.
    if (chave.isEmpty()
        || db.execute(QStringLiteral("UPDATE produtos SET chavesGravacao = LEFT(CONCAT(?, ' ', IFNULL(chavesGravacao, '')), %1)"
                                     " WHERE codigo = ? AND LOCATE(?, IFNULL(chavesGravacao, '')) = 0")
                          .arg(kChavesGuardadas),
                      {chave, codigo, chave})
               > 0)
        return true;
    // No row changed has two causes, told apart here: the key is present, giving false, or the
    // product is gone, giving true.
    return !jaGravada(db, codigo, chave);
}

ResultadoGravacao avisaJaGravada()
{
    MsgBox(QStringLiteral("As alterações já estavam salvas: a tentativa anterior chegou ao servidor. A tela mostra o produto "
                          "como ficou gravado."),
           vbOKOnly + vbInformation, QStringLiteral("Salvar"));
    return ResultadoGravacao::JaGravada;
}

// Everything the save would refuse, told before any question is asked.
void confereTela(SqlSession& db, const TelaProduto& t, const QList<FieldValue>& campos)
{
    checkFields(db, QStringLiteral("produtos"), campos);
    // The prices are checked under the same condition that makes gravaPreco run, so values left as
    // loaded do not hold up a save of other fields.
    if (precoMudou(t))
        if (const QString recusa = precosRecusados(db, t.venda, t.base, t.desconto, t.ipi, t.mva, t.frete); !recusa.isEmpty())
            throw RefusedInput(recusa);
}

} // namespace

ResultadoGravacao SalvaProduto(const TelaProduto& t)
{
    // Null for a code that is no whole number. The numeric form is used in the WHERE clauses,
    // while the trimmed text goes to the price routines.
    const QVariant codigo = digitsOrNull(t.codigo.trimmed());
    if (codigo.isNull()) {
        MsgBox(QStringLiteral("Produto não encontrado"), vbOKOnly + vbExclamation, QStringLiteral("Salvar"));
        return ResultadoGravacao::NaoGravada;
    }
    try {
        const QList<FieldValue> campos = camposDoProduto(t);
        {
            // The block ends this connection's life before the prompts, so none is held while the
            // user is answering.
            CentralDb db = dbProdutos();
            // Comes before the checks and questions, so a repeated save is not asked for dates
            // whose answers would go unused.
            if (jaGravada(db, codigo, t.chaveGravacao))
                return avisaJaGravada();
            confereTela(db, t, campos);
        }
        // Both sets of questions are answered before the transaction opens; asked later, they
        // would keep the claimed row locked for as long as the user thinks.
        const std::optional<MudancaClasse> classe = perguntaClasse(t);
        const std::optional<MudancaPreco> preco = perguntaPreco(t);
        CentralDb db = dbProdutos();
        Transaction tr(db);
        // Looks again because an earlier try may have committed since the first look. It must be
        // the first write, so that a repeat stops before any price row is added.
        if (!reclamaGravacao(db, codigo, t.chaveGravacao))
            return avisaJaGravada();
        if (classe) {
            QDate inicio = classe->inicio;
            // Leaving here skips the commit, so the key's claim does not stay and the same key can
            // be used for the next try.
            if (!AgendaAlteracaoPreco(db, t.codigo.trimmed(), t.guarda.config4, t.classe, t.guarda.vendaFidelidade,
                                      t.vendaFidelidade, inicio, classe->fim, classe->promocao))
                return ResultadoGravacao::NaoGravada;
        }
        if (preco)
            gravaPreco(db, t, codigo, *preco);
        gravaProduto(db, t, campos, codigo);
        tr.commit();
    } catch (const RecusaGravacao& r) {
        if (!r.texto.isEmpty())
            MsgBox(r.texto, vbOKOnly + vbExclamation, QStringLiteral("Salvar"));
        return ResultadoGravacao::NaoGravada;
    } catch (const RefusedInput& e) {
        MsgBox(e.text(), vbOKOnly + vbExclamation, QStringLiteral("Salvar"));
        return ResultadoGravacao::NaoGravada;
    } catch (const DbError& e) {
        // The error can also come from the commit itself, when the outcome is unknown. Saving
        // again with the same key settles it: the claim is either found or made anew.
        MsgBox(alteracaoNaoGravada(e, QStringLiteral("Confira o produto (Desfazer Alterações mostra como ele está gravado); "
                                                   "Salvar de novo não grava duas vezes.")),
               vbOKOnly + vbCritical, QStringLiteral("Salvar"));
        return ResultadoGravacao::NaoGravada;
    }
    MsgBox(QStringLiteral("Alterações Salvas com Sucesso"), vbOKOnly + vbInformation, QStringLiteral("Salvar"));
    return ResultadoGravacao::Gravada;
}

GuardaProduto guardaDaTela(const TelaProduto& t)
{
    // Filled by position, and all members are QString, so a swapped pair would still compile and
    // make the next save compare the wrong values. The order must follow GuardaProduto.
    GuardaProduto g{t.venda, t.compra, t.classe, t.vendaFidelidade, t.unidade, t.base, t.desconto, t.ipi, t.mva, t.frete};
    // Follows unidadeGravada, so the kept unit is the one written and not the one in the box.
    // After a reactivation it is "UN", and the next save writes the box's unit again.
    if (t.inativo)
        g.unidade = QStringLiteral("IN");
    else if (t.guarda.unidade == u"IN")
        g.unidade = QStringLiteral("UN");
    return g;
}

} // namespace faunora

