#include "batch/SobeProdutos.h"

#include "batch/ProdutosLocais.h"
#include "core/ProcessContext.h"
#include "core/routines/ErpTables.h"
#include "core/routines/FieldCheck.h"
#include "platform/ChunkedStatements.h"
#include "platform/ColumnLimits.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace faunora {

namespace {

// A column of a central table and whether the upload writes it as a text whatever the column holds
// (the ERP's texts), or as the column's own kind (numbers, dates, the ERP's flags and codes).
struct Coluna {
    const char* nome;
    bool texto;
};

// The ERP's product fields, named as the central catalogue names its columns.
constexpr Coluna kColunasProduto[] = {
    {"CODIGO", false},     {"DESCR", true},       {"GRUPO", false},      {"FIGURA", true},      {"PRECO", false},
    {"MENSAGEM", true},    {"TRIBUT", true},      {"MUDOU", false},      {"DESCMAX", false},    {"COMPLEMENT", true},
    {"ESTMIN", false},     {"PRCOMPRA", false},   {"FORNECEDOR", false}, {"CONFIG1", true},     {"CONFIG2", true},
    {"ETIQUETADO", false}, {"COD_ALT", true},     {"UNIDADE", true},     {"CL_FISCAL", false},  {"CONSIGNADO", false},
    {"COMISSAO", false},   {"UNID_CAIXA", false}, {"INATIVO", false},    {"PROMOCAO", true},    {"KIT", false},
    {"INTERESSE", false},  {"SIT_TRIBUT", true},  {"LOTEENVIO", false},  {"ESPECLOJA", false},  {"BICO", false},
    {"ACEITA_PED", false}, {"OBJECTID", true},    {"DOMAINID", true},    {"OWNERID", true},     {"CLASSID", true},
    {"SENDID", false},     {"ATUALIZAR", false},  {"PRECONOVO", false},  {"CODUSUARIO", true},  {"DTATUAL", false},
    {"CONFIG3", true},     {"CONFIG4", true},     {"FATOR", false},      {"PRECPOND", false},   {"SINCPNET", false},
    {"RECEIVEID", false},  {"DATACAD", false},    {"PREFEREN", false},   {"DATA_ALT", false},   {"OPER_ALT", false},
    {"QTDMULTCPR", false}, {"ALIQPIS", false},    {"ALIQCOFINS", false}, {"TRIBPIS", false},    {"TRIBCOFINS", false},
    {"TPPROD", false},     {"COMBUST", false},    {"TANQUE", false},     {"CODTANQUE", true},   {"DESCRRESUM", true},
    {"IAT", true},         {"IPPT", true},        {"IDMODELO", true},    {"IDCLASSX", true},    {"IDCLASSY", true},
    {"REVISTARIA", true},  {"CODIGONCM", false},  {"GUIDPAFECF", true},  {"SIT_PISCOF", true},  {"PESADO", false},
    {"CONDPROMOC", false}, {"RESTRPEDID", true},  {"TAMANHO", false},    {"GRADE", false},      {"COD_ANT", false},
    {"ORIGEM", false},
};

// PRCADAST's columns in the layout of the central copy.
constexpr Coluna kColunasPrcadast[] = {
    {"PR_COD", false},     {"PR_NOME", true},      {"PR_APLIC", true},    {"PR_CODFABR", true},
    {"PR_PRMARCA", true},  {"PR_MODELO", true},    {"PR_UNID", true},     {"PR_CUSTO", false},
    {"PR_PREC1", false},   {"PR_PRECO", false},    {"PR_PERC1", false},   {"PR_PERC2", false},
    {"PR_PERC3", false},   {"PR_PREC2", false},    {"PR_PESO", false},    {"PR_PREC3", false},
    {"PR_COMISSAO", false}, {"PR_LOCAL", true},    {"PR_ULTATU", false},  {"PR_INATIVO_GERAL", true},
    {"PR_ESTOQUE", false}, {"PR_ESTMIN", false},   {"PR_ESTMAX", false},  {"PR_DESCMAX", false},
    {"PR_MARGEM", false},  {"PR_PRECANT", false},  {"PR_QTDEMB", false},  {"PR_DATACAD", false},
    {"PR_ULTCOMPRA", false}, {"PR_PROMO", true},
};

// What an existing local row has overwritten.
const QStringList kAtualizadasPrcadast{QStringLiteral("PR_NOME"),    QStringLiteral("PR_APLIC"),  QStringLiteral("PR_CODFABR"),
                                       QStringLiteral("PR_PRMARCA"), QStringLiteral("PR_MODELO"), QStringLiteral("PR_UNID"),
                                       QStringLiteral("PR_CUSTO"),   QStringLiteral("PR_PRECO"),  QStringLiteral("PR_PREC2"),
                                       QStringLiteral("PR_PREC3"),   QStringLiteral("PR_PROMO")};

constexpr qint64 kCodigoSempreAtualizado = 23323;
constexpr qint64 kCodigoFinal = 99999;
constexpr qsizetype kLinhasPorBloco = 100;

template <size_t N>
QStringList nomes(const Coluna (&colunas)[N])
{
    QStringList lista;
    for (const Coluna& c : colunas)
        lista << QLatin1String(c.nome);
    return lista;
}

// One row headed for a central table: its code and its values in column order.
struct LinhaCentral {
    qint64 codigo = 0;
    QVariantList valores;
};

// The values of one central table's rows, checked and bound as its columns take them, written in
// blocks by their key, inserted or updated.
class EnvioCentral {
public:
    EnvioCentral(SqlSession& db, QString tabela, QList<Coluna> colunas, QString legenda, QWidget* janela)
        : m_db(db), m_tabela(std::move(tabela)), m_colunas(std::move(colunas)), m_legenda(std::move(legenda)),
          m_janela(janela), m_limites(columnLimits(db, m_tabela))
    {
    }

    // The row of values read in column order, or nothing (the reason in *motivo) when one is not what
    // its column takes.
    std::optional<LinhaCentral> linha(const QVariantList& lidos, QString* motivo) const
    {
        const std::optional<qint64> codigo = codigoDaTabela(lidos.value(0));
        if (!codigo) {
            *motivo = QStringLiteral("o código \"%1\" não é um número inteiro").arg(textoLido(lidos.value(0)));
            return std::nullopt;
        }
        LinhaCentral linha{*codigo, {*codigo}};
        QList<FieldValue> campos{{QLatin1String(m_colunas[0].nome), *codigo, QLatin1String(m_colunas[0].nome)}};
        for (qsizetype i = 1; i < m_colunas.size(); ++i) {
            const QString nome = QLatin1String(m_colunas[i].nome);
            const std::optional<QVariant> valor = valorDaColuna(m_colunas[i], lidos.value(i));
            if (!valor) {
                *motivo = QStringLiteral("%1: \"%2\" não é %3")
                              .arg(nome, textoLido(lidos.value(i)),
                                   tipo(m_colunas[i]) == ColumnLimit::Kind::Number ? QStringLiteral("um número")
                                                                                     : QStringLiteral("uma data"));
                return std::nullopt;
            }
            linha.valores << *valor;
            campos.append({nome, *valor, nome});
        }
        *motivo = fieldMisfit(m_db, m_tabela, campos);
        if (!motivo->isEmpty())
            return std::nullopt;
        return linha;
    }

    // Inserts each row, or updates the columns `atualizadas` of the row its code names (and sets
    // `mantida` as it stands, so its automatic stamp does not move).
    void grava(const QList<LinhaCentral>& linhas, const QStringList& atualizadas, const QString& mantida,
               ResultadoEnvio& resultado)
    {
        QStringList atribuicoes;
        for (const QString& c : atualizadas)
            atribuicoes << QStringLiteral("%1 = VALUES(%1)").arg(c);
        if (!mantida.isEmpty())
            atribuicoes << QStringLiteral("%1 = %1").arg(mantida);
        m_insercao = QStringLiteral("INSERT INTO %1 (%2) VALUES %3 ON DUPLICATE KEY UPDATE %4")
                         .arg(m_tabela, nomesDasColunas().join(QStringLiteral(", ")), QStringLiteral("%1"),
                              atribuicoes.join(QStringLiteral(", ")));
        for (qsizetype inicio = 0; inicio < linhas.size(); inicio += kLinhasPorBloco) {
            const QList<LinhaCentral> bloco = linhas.mid(inicio, kLinhasPorBloco);
            mostraNaLegenda(m_janela, m_legenda + QString::number(bloco.first().codigo));
            gravaBloco(bloco, resultado);
        }
    }

    void recusa(const QString& codigo, const QString& motivo, ResultadoEnvio& resultado) const
    {
        writeRunLog(QStringLiteral("Produto %1 não enviado a %2: %3").arg(codigo, m_tabela, motivo));
        ++resultado.recusados;
    }

private:
    ColumnLimit::Kind tipo(const Coluna& coluna) const
    {
        return m_limites.value(QString::fromLatin1(coluna.nome).toLower()).kind;
    }

    std::optional<QVariant> valorDaColuna(const Coluna& coluna, const QVariant& lido) const
    {
        if (coluna.texto)
            return textoLido(lido);
        bool invalido = false;
        switch (tipo(coluna)) {
        case ColumnLimit::Kind::Number: {
            const std::optional<double> numero = numeroLido(lido, &invalido);
            return invalido ? std::nullopt : std::optional<QVariant>(numero.value_or(0));
        }
        case ColumnLimit::Kind::Text: {
            const QString texto = textoLido(lido);
            return texto.trimmed().isEmpty() ? QStringLiteral("0") : texto;
        }
        case ColumnLimit::Kind::Other:
            break;
        }
        const std::optional<QDate> data = dataLida(lido, &invalido);
        if (invalido)
            return std::nullopt;
        return data ? QVariant(*data) : QVariant(QMetaType(QMetaType::QDate));
    }

    QStringList nomesDasColunas() const
    {
        QStringList lista;
        for (const Coluna& c : m_colunas)
            lista << QLatin1String(c.nome);
        return lista;
    }

    void executa(const QList<LinhaCentral>& bloco)
    {
        QVariantList valores;
        for (const LinhaCentral& l : bloco)
            valores << l.valores;
        m_db.execute(m_insercao.arg(placeholders(bloco.size(), u'(' + placeholders(m_colunas.size()) + u')')), valores);
    }

    // A block the server refuses (a barcode another product holds) is written again row by row, so
    // that only the refused rows are left out; the server undoes a refused statement whole.
    void gravaBloco(const QList<LinhaCentral>& bloco, ResultadoEnvio& resultado)
    {
        try {
            executa(bloco);
            resultado.gravados += int(bloco.size());
            return;
        } catch (const DbError& e) {
            if (e.serverUnreachable())
                throw;
            if (bloco.size() == 1) {
                recusa(QString::number(bloco.first().codigo), motivoDoServidor(e), resultado);
                return;
            }
        }
        for (const LinhaCentral& linha : bloco)
            gravaBloco({linha}, resultado);
    }

    QString motivoDoServidor(const DbError& e) const
    {
        if (e.text().contains(QLatin1String("ux_produtos_cod_alt")))
            return QStringLiteral("o código de barras já é de outro produto");
        return e.text();
    }

    SqlSession& m_db;
    QString m_tabela;
    QList<Coluna> m_colunas;
    QString m_legenda;
    QWidget* m_janela;
    QHash<QString, ColumnLimit> m_limites;
    QString m_insercao;
};

// The codes among `codigos` that `tabela` holds in its key column `chave`.
QSet<qint64> codigosCentrais(SqlSession& db, const QString& tabela, const QString& chave, const QList<qint64>& codigos)
{
    QVariantList valores;
    for (qint64 c : codigos)
        valores << c;
    QSet<qint64> existentes;
    queryInChunks(db, QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)").arg(chave, tabela, QStringLiteral("%1")), {},
                  valores, [&](const QSqlQuery& q) { existentes.insert(q.value(0).toLongLong()); });
    return existentes;
}

// The rows of the new-products variant: those above `maior` (but `sempreAtualizado`) are new, the
// others are written only where the table already holds their code.
QList<LinhaCentral> linhasNovasOuExistentes(SqlSession& db, const QString& tabela, const QString& chave,
                                            const QList<LinhaCentral>& linhas, qint64 maior, qint64 sempreAtualizado)
{
    QList<qint64> conhecidos;
    for (const LinhaCentral& l : linhas)
        if (l.codigo <= maior || l.codigo == sempreAtualizado)
            conhecidos << l.codigo;
    const QSet<qint64> existentes = codigosCentrais(db, tabela, chave, conhecidos);
    QList<LinhaCentral> escolhidas;
    for (const LinhaCentral& l : linhas)
        if ((l.codigo > maior && l.codigo != sempreAtualizado) || existentes.contains(l.codigo))
            escolhidas << l;
    return escolhidas;
}

enum class Variante { Completa, Novos };

// The ERP's products as rows of `produtos`, in the variant's order; codes 0 and 1 never, and in the
// new-products variant nothing from 99999 on.
QList<LinhaCentral> produtosDoErp(const EnvioCentral& envio, Variante variante, ResultadoEnvio& resultado)
{
    const DbfTable tabela = leTabelaDbf(tabelaDoErp(QStringLiteral("produto")), nomes(kColunasProduto));
    QList<int> campos;
    for (const Coluna& c : kColunasProduto)
        campos << tabela.field(QLatin1String(c.nome));
    QList<LinhaCentral> linhas;
    for (const QVariantList& registro : tabela.records()) {
        QVariantList lidos;
        for (int campo : campos)
            lidos << registro.value(campo);
        QString motivo;
        if (const std::optional<LinhaCentral> linha = envio.linha(lidos, &motivo))
            linhas << *linha;
        else
            envio.recusa(textoLido(lidos.value(0)), motivo, resultado);
    }
    const auto fora = [variante](const LinhaCentral& l) { return l.codigo <= 1 || (variante == Variante::Novos && l.codigo >= kCodigoFinal); };
    linhas.removeIf(fora);
    std::stable_sort(linhas.begin(), linhas.end(), [variante](const LinhaCentral& a, const LinhaCentral& b) {
        return variante == Variante::Completa ? a.codigo > b.codigo : a.codigo < b.codigo;
    });
    return linhas;
}

// PRCADAST's rows as rows of `prcadast`: all of them in the full variant (in the table's order), those
// below 99999 in ascending code order in the new-products variant.
QList<LinhaCentral> linhasLocais(const EnvioCentral& envio, Variante variante, ResultadoEnvio& resultado)
{
    ProdutosLocais local;
    QSqlQuery q = local.query(QStringLiteral("SELECT %1 FROM PRCADAST ORDER BY rowid").arg(nomes(kColunasPrcadast).join(QStringLiteral(", "))));
    QList<LinhaCentral> linhas;
    while (q.next()) {
        QVariantList lidos;
        for (int i = 0; i < int(std::size(kColunasPrcadast)); ++i)
            lidos << q.value(i);
        QString motivo;
        if (const std::optional<LinhaCentral> linha = envio.linha(lidos, &motivo))
            linhas << *linha;
        else
            envio.recusa(QStringLiteral("local ") + textoLido(lidos.value(0)), motivo, resultado);
    }
    if (variante == Variante::Novos) {
        linhas.removeIf([](const LinhaCentral& l) { return l.codigo >= kCodigoFinal; });
        std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaCentral& a, const LinhaCentral& b) { return a.codigo < b.codigo; });
    }
    return linhas;
}

ResultadoEnvio sobeProdutosDoErp(CentralDb& db, Variante variante, QWidget* janela)
{
    ResultadoEnvio resultado;
    const qint64 maior = db.scalar(QStringLiteral("SELECT COALESCE(MAX(codigo), 0) FROM produtos")).toLongLong();
    EnvioCentral envio(db, QStringLiteral("produtos"), QList<Coluna>(std::begin(kColunasProduto), std::end(kColunasProduto)),
                       QStringLiteral("DBF "), janela);
    QList<LinhaCentral> linhas = produtosDoErp(envio, variante, resultado);
    QStringList atualizadas = nomes(kColunasProduto).mid(1);
    if (variante == Variante::Completa)
        atualizadas.removeLast(); // an existing product keeps its ORIGEM
    else
        linhas = linhasNovasOuExistentes(db, QStringLiteral("produtos"), QStringLiteral("CODIGO"), linhas, maior,
                                         kCodigoSempreAtualizado);
    Transaction t(db);
    envio.grava(linhas, atualizadas, QStringLiteral("DataModificacao"), resultado);
    t.commit();
    return resultado;
}

ResultadoEnvio sobePrcadast(CentralDb& db, Variante variante, QWidget* janela)
{
    ResultadoEnvio resultado;
    const qint64 maior =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(pr_cod), 0) FROM prcadast WHERE pr_cod < ?"), {kCodigoFinal}).toLongLong();
    EnvioCentral envio(db, QStringLiteral("prcadast"), QList<Coluna>(std::begin(kColunasPrcadast), std::end(kColunasPrcadast)),
                       QStringLiteral("MDB "), janela);
    QList<LinhaCentral> linhas = linhasLocais(envio, variante, resultado);
    if (variante == Variante::Novos)
        linhas = linhasNovasOuExistentes(db, QStringLiteral("prcadast"), QStringLiteral("pr_cod"), linhas, maior, -1);
    Transaction t(db);
    envio.grava(linhas, kAtualizadasPrcadast, QString(), resultado);
    t.commit();
    return resultado;
}

ResultadoSobeProdutos sobeProdutos(Variante variante, QWidget* janela)
{
    CentralDb db = dbProdutos();
    ResultadoSobeProdutos resultado;
    resultado.produtos = sobeProdutosDoErp(db, variante, janela);
    resultado.prcadast = sobePrcadast(db, variante, janela);
    writeRunLog(QStringLiteral("Produtos do ERP enviados: %1 gravados em produtos, %2 recusados; %3 gravados em prcadast, %4 recusados")
                    .arg(resultado.produtos.gravados)
                    .arg(resultado.produtos.recusados)
                    .arg(resultado.prcadast.gravados)
                    .arg(resultado.prcadast.recusados));
    return resultado;
}

} // namespace

ResultadoSobeProdutos SobeProdutosDBF(QWidget* janelaDoLote) { return sobeProdutos(Variante::Completa, janelaDoLote); }

ResultadoSobeProdutos SobeProdutosNovosDBF(QWidget* janelaDoLote) { return sobeProdutos(Variante::Novos, janelaDoLote); }

} // namespace faunora
