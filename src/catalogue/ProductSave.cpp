#include "catalogue/ProductSave.h"

#include "catalogue/ProductRecord.h"
#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/PurchaseCost.h"
#include "core/routines/ScheduledPrices.h"
#include "core/routines/TextUtilities.h"
#include "core/screens/RefusedInput.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <optional>

namespace faunora {

namespace {

const QDate kDataAutomatica(2000, 1, 1);
const QString kTodasAsLojas = QStringLiteral(
    "00,01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30");

struct RecusaGravacao {
    QString texto;
};

// A typed date, or the refusal with its message (a cancelled prompt gives an empty entry).
QDate dataDigitada(const QString& prompt, const QString& titulo, const QString& padrao, const QString& erro)
{
    const QDateTime d = parseDateBR(InputBox(prompt, titulo, padrao).trimmed());
    if (!d.isValid()) {
        MsgBox(erro, vbOKOnly + vbCritical, QStringLiteral("Atenção"));
        throw RecusaGravacao{};
    }
    return d.date();
}

const QString kVigenciaInvalida = QStringLiteral("Data de Vigencia Invalida");
const QString kFimInvalido = QStringLiteral("Data de Fim de Vigencia Invalida");

struct MudancaClasse {
    QDate inicio, fim;
    bool promocao = false;
};

std::optional<MudancaClasse> perguntaClasse(const TelaProduto& t)
{
    if (t.classe == t.guarda.config4)
        return std::nullopt;
    MsgBox(QStringLiteral("Identificado Alteração de Fidelidade\r\nPrencha os parametros a seguir"),
           vbOKOnly + vbExclamation, QStringLiteral("Fidelidade"));
    MudancaClasse m;
    m.inicio = dataDigitada(QStringLiteral("Para quando quer programar essa alteração?\r\nDeixe '01/01/2000' para Data Automatica"),
                            QStringLiteral("Data Inicio Vigencia"), QStringLiteral("01/01/2000"), kVigenciaInvalida);
    m.fim = dataDigitada(QStringLiteral("Deseja programar Retorno desssa alteração?\r\nDeixe '01/01/2000' para alteração DEFINITIVA"),
                         QStringLiteral("Data FIM Vigencia"), QStringLiteral("01/01/2000"), kFimInvalido);
    if (m.fim > m.inicio)
        m.promocao = MsgBox(QStringLiteral("Deseja Programar Notificação de Promoção para esse preço Fidelidade"),
                            vbYesNo + vbQuestion, QStringLiteral("Promoção Fidelidade")) == vbYes;
    return m;
}

struct MudancaPreco {
    QDate inicio = kDataAutomatica;
    std::optional<QDate> fimPromocao;
};

bool precoMudou(const TelaProduto& t)
{
    const GuardaProduto& g = t.guarda;
    return t.venda != g.venda || t.compra != g.compra || t.base != g.base || t.desconto != g.desconto || t.ipi != g.ipi
        || t.mva != g.mva || t.frete != g.frete;
}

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
    if (MsgBox(QStringLiteral("É promoção? Deseja programar a volta desse preço?"), vbYesNo + vbQuestion,
               QStringLiteral("Promoção?"))
        == vbYes)
        m.fimPromocao = dataDigitada(QStringLiteral("Digite a Data do Fim da Promoção"),
                                     QStringLiteral("Alteração Preço - Fim da Promoção"), hoje, kFimInvalido);
    return m;
}

// A measure box: "," as decimal, empty = NULL; anything else that is no number is refused.
QVariant medida(const QString& texto, const QString& nome)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    t.replace(u',', u'.');
    bool ok = false;
    t.toDouble(&ok);
    if (!ok)
        throw RecusaGravacao{QStringLiteral("Valor inválido em %1: \"%2\"").arg(nome, texto)};
    return t;
}

// A price factor saved with two decimals.
QVariant fator(const QString& texto, const QString& nome)
{
    if (texto.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    if (!IsNumeric(texto))
        throw RecusaGravacao{QStringLiteral("Valor inválido em %1: \"%2\"").arg(nome, texto)};
    return Format(texto, QStringLiteral("0.00")).replace(u',', u'.');
}

void custoEPreco(SqlSession& db, const TelaProduto& t, const QString& venda, const QDate& inicio)
{
    AtualizaCustoCompra(db, t.codigo, venda, t.base, t.desconto, t.ipi, t.mva, t.frete, inicio);
}

void gravaPreco(SqlSession& db, const TelaProduto& t, const QVariant& codigo, const MudancaPreco& m)
{
    custoEPreco(db, t, t.venda, m.inicio);
    if (!m.fimPromocao)
        return;
    custoEPreco(db, t, t.guarda.venda, *m.fimPromocao);
    db.execute(QStringLiteral(
                   "INSERT INTO promocoes (idPromocoes, CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3,"
                   " DataInicio, DataFinal, Exibe, imagem, loja, Cartaz)"
                   " VALUES (NULL, ?, (SELECT DESCR FROM produtos WHERE codigo = ?), 'DE_POR', ?, ?, NULL, ?, ?,"
                   " '1', '0', ?, '0')"),
               {t.codigo.trimmed(), codigo, Format(t.guarda.venda, QStringLiteral("0.00")),
                Format(t.venda, QStringLiteral("0.00")), m.inicio.toString(Qt::ISODate),
                m.fimPromocao->toString(Qt::ISODate), kTodasAsLojas});
}

void gravaProduto(SqlSession& db, const TelaProduto& t, const QVariant& codigo)
{
    QString unidade = t.unidade;
    bool bloqueado = t.bloqueadoEcommerce, rappi = t.rappi;
    if (t.inativo) {
        unidade = QStringLiteral("IN");
        bloqueado = true;
        rappi = false;
    } else if (t.guarda.unidade == u"IN") {
        unidade = QStringLiteral("UN");
    }
    const QVariant fatorEcom = fator(t.fatorEcommerce, QStringLiteral("Fator Ecom"));
    const QVariant fatorApp = fator(t.fatorApp, QStringLiteral("Fator APP"));
    db.execute(QStringLiteral(
                   "UPDATE produtos SET descr = ?, codigoNCM = ?, cl_fiscal = ?, Unidade = ?, config2 = ?, config3 = ?,"
                   " cnpj_fornecedor = ?, nome_fornecedor = ?, codigo_fornecedor = ?, fator_conversao = ?,"
                   " unidade_fornecedor = ?, altura = ?, largura = ?, comprimento = ?, Peso = ?, Peso_Liquido = ?,"
                   " qtdmultcpr = ?, rappi = ?, rappiCorredor = ?, categoriaOpa = ?, RappiSubCorredor = ?,"
                   " integraEcommerce = ?, BloqueadoEcommerce = ?, preco_Ecommerce_Fator = ?, preco_APP_Fator = ?,"
                   " preco_Ecommerce = preco * ?, preco_app = preco * ? WHERE codigo = ?"),
               {NomeProprio(t.descr), t.ncm, t.ncm, unidade, t.grupo, t.modelo, t.cnpj, t.razao, t.codigoFornecedor,
                t.fatorConversao, t.unidadeFornecedor, medida(t.altura, QStringLiteral("Altura")),
                medida(t.largura, QStringLiteral("Largura")), medida(t.comprimento, QStringLiteral("Comprimento")),
                medida(t.pesoBruto, QStringLiteral("Peso Bruto")), medida(t.pesoLiquido, QStringLiteral("Peso Liquido")),
                medida(t.multiploCompra, QStringLiteral("Qtd por Cx/Fd")), int(rappi), t.corredor,
                categoriaDoCorredor(t.corredor), t.subCorredor, t.integraEcommerce, int(bloqueado), fatorEcom,
                fatorApp, fatorEcom, fatorApp, codigo});
}

} // namespace

bool SalvaProduto(const TelaProduto& t)
{
    const QVariant codigo = digitsOrNull(t.codigo.trimmed());
    if (codigo.isNull()) {
        MsgBox(QStringLiteral("Produto não encontrado"), vbOKOnly + vbExclamation, QStringLiteral("Salvar"));
        return false;
    }
    try {
        const std::optional<MudancaClasse> classe = perguntaClasse(t);
        const std::optional<MudancaPreco> preco = perguntaPreco(t);
        CentralDb db = dbProdutos();
        Transaction tr(db);
        if (classe) {
            QDate inicio = classe->inicio;
            if (!AgendaAlteracaoPreco(db, t.codigo.trimmed(), t.guarda.config4, t.classe, t.guarda.vendaFidelidade,
                                      t.vendaFidelidade, inicio, classe->fim, classe->promocao))
                return false;
        }
        if (preco)
            gravaPreco(db, t, codigo, *preco);
        gravaProduto(db, t, codigo);
        tr.commit();
    } catch (const RecusaGravacao& r) {
        if (!r.texto.isEmpty())
            MsgBox(r.texto, vbOKOnly + vbExclamation, QStringLiteral("Salvar"));
        return false;
    } catch (const RefusedInput& e) {
        MsgBox(e.text(), vbOKOnly + vbExclamation, QStringLiteral("Salvar"));
        return false;
    }
    MsgBox(QStringLiteral("Alterações Salvas com Sucesso"), vbOKOnly + vbInformation, QStringLiteral("Salvar"));
    return true;
}

GuardaProduto guardaDaTela(const TelaProduto& t)
{
    GuardaProduto g{t.venda, t.compra, t.classe, t.vendaFidelidade, t.unidade, t.base, t.desconto, t.ipi, t.mva, t.frete};
    if (t.inativo)
        g.unidade = QStringLiteral("IN");
    else if (t.guarda.unidade == u"IN")
        g.unidade = QStringLiteral("UN");
    return g;
}

} // namespace faunora

