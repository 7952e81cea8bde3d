#include "batch/SobeProdutos.h"

#include "batch/LegendaDoProgresso.h"
#include "batch/ProdutosLocais.h"
#include "core/ProcessContext.h"
#include "core/routines/ErpTables.h"
#include "core/routines/FieldCheck.h"
#include "platform/ChunkedStatements.h"
#include "platform/ColumnLimits.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"

#include <QSet>
#include <functional>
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

// One row headed for a central table: its code and its values in column order.
struct LinhaCentral {
    qint64 codigo = 0;
    QVariantList valores;
};

// The values of one central table's rows, checked and bound as its columns take them, written in
// blocks by their key, inserted or updated.
class EnvioCentral {
public:
    template <size_t N>
    EnvioCentral(SqlSession& db, QString tabela, const Coluna (&colunas)[N], QString legenda, QWidget* janela)
        : m_db(db), m_tabela(std::move(tabela)), m_colunas(std::begin(colunas), std::end(colunas)), m_nomes(nomes(colunas)),
          m_legenda(std::move(legenda)), m_janela(janela), m_limites(columnLimits(db, m_tabela))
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
        QList<FieldValue> campos{{chave(), *codigo, chave()}};
        for (qsizetype i = 1; i < m_colunas.size(); ++i) {
            const QString& nome = m_nomes[i];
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

    // Writes the rows by their code: a code the table holds has the columns `atualizadas` updated (and
    // `mantida` set as it stands, so that its automatic stamp does not move); a new code is inserted
    // whole when `incluiNovo` takes it. A code listed twice is written once, with its last row. Updates
    // go first, so that a product's barcode given up is free for the product that takes it.
    void grava(const QList<LinhaCentral>& linhas, const std::function<bool(qint64)>& incluiNovo, const QStringList& atualizadas,
               const QString& mantida, ResultadoEnvio& resultado)
    {
        QList<LinhaCentral> novas, conhecidas;
        divide(ultimaDeCadaCodigo(linhas), incluiNovo, atualizadas, novas, conhecidas);
        QStringList atribuicoes;
        for (const QString& c : atualizadas)
            atribuicoes << QStringLiteral("t.%1 = v.%1").arg(c);
        if (!mantida.isEmpty())
            atribuicoes << QStringLiteral("t.%1 = t.%1").arg(mantida);
        const QString atualizacao = QStringLiteral("UPDATE %1 t JOIN (%2) v ON t.%3 = v.%3 SET %4")
                                        .arg(m_tabela, QStringLiteral("%1"), chave(), atribuicoes.join(QStringLiteral(", ")));
        const QStringList colunasAtualizadas = QStringList{chave()} + atualizadas;
        escreve(conhecidas, [&](qsizetype n) { return atualizacao.arg(valuesTable(colunasAtualizadas, n)); }, resultado);
        const QString insercao = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(m_tabela, m_nomes.join(QStringLiteral(", ")));
        const QString linha = u'(' + placeholders(m_nomes.size()) + u')';
        escreve(novas, [&](qsizetype n) { return insercao + placeholders(n, linha); }, resultado);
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

    // The rows whose code the table holds, with the code and the columns `atualizadas`, and the new
    // rows that `incluiNovo` takes, whole.
    void divide(const QList<LinhaCentral>& linhas, const std::function<bool(qint64)>& incluiNovo, const QStringList& atualizadas,
                QList<LinhaCentral>& novas, QList<LinhaCentral>& conhecidas) const
    {
        QList<qint64> codigos;
        for (const LinhaCentral& l : linhas)
            codigos << l.codigo;
        const QSet<qint64> existentes = codigosCentrais(m_db, m_tabela, chave(), codigos);
        QList<int> indices;
        for (const QString& c : atualizadas)
            indices << int(m_nomes.indexOf(c));
        for (const LinhaCentral& l : linhas) {
            if (existentes.contains(l.codigo)) {
                LinhaCentral atualizacao{l.codigo, {l.codigo}};
                for (int i : indices)
                    atualizacao.valores << l.valores[i];
                conhecidas << atualizacao;
            } else if (incluiNovo(l.codigo)) {
                novas << l;
            }
        }
    }

    QString chave() const { return m_nomes.first(); }

    static QList<LinhaCentral> ultimaDeCadaCodigo(const QList<LinhaCentral>& linhas)
    {
        QSet<qint64> vistos;
        QList<LinhaCentral> unicas;
        for (auto l = linhas.crbegin(); l != linhas.crend(); ++l)
            if (!vistos.contains(l->codigo)) {
                vistos.insert(l->codigo);
                unicas.prepend(*l);
            }
        return unicas;
    }

    using Comando = std::function<QString(qsizetype linhas)>;

    void escreve(const QList<LinhaCentral>& linhas, const Comando& comando, ResultadoEnvio& resultado)
    {
        for (qsizetype inicio = 0; inicio < linhas.size(); inicio += kLinhasPorBloco) {
            const QList<LinhaCentral> bloco = linhas.mid(inicio, kLinhasPorBloco);
            mostraNaLegenda(m_janela, m_legenda + QString::number(bloco.first().codigo));
            escreveBloco(bloco, comando, resultado);
        }
    }

    // A block the server refuses (a barcode another product holds) is written again row by row, so
    // that only the refused rows are left out; the server undoes a refused statement whole.
    void escreveBloco(const QList<LinhaCentral>& bloco, const Comando& comando, ResultadoEnvio& resultado)
    {
        QVariantList valores;
        for (const LinhaCentral& l : bloco)
            valores << l.valores;
        try {
            m_db.execute(comando(bloco.size()), valores);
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
            escreveBloco({linha}, comando, resultado);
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
    QStringList m_nomes;
    QString m_legenda;
    QWidget* m_janela;
    QHash<QString, ColumnLimit> m_limites;
};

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

// What the variant inserts: every new code in the full upload; in the new-products upload a code
// above the highest the table held before the call, but the one that is only ever updated.
std::function<bool(qint64)> novosDaVariante(Variante variante, qint64 maior, qint64 sempreAtualizado)
{
    if (variante == Variante::Completa)
        return [](qint64) { return true; };
    return [=](qint64 codigo) { return codigo > maior && codigo != sempreAtualizado; };
}

ResultadoEnvio sobeProdutosDoErp(CentralDb& db, Variante variante, QWidget* janela)
{
    ResultadoEnvio resultado;
    const qint64 maior = db.scalar(QStringLiteral("SELECT COALESCE(MAX(codigo), 0) FROM produtos")).toLongLong();
    EnvioCentral envio(db, QStringLiteral("produtos"), kColunasProduto,
                       QStringLiteral("DBF "), janela);
    const QList<LinhaCentral> linhas = produtosDoErp(envio, variante, resultado);
    QStringList atualizadas = nomes(kColunasProduto).mid(1);
    if (variante == Variante::Completa)
        atualizadas.removeLast(); // an existing product keeps its ORIGEM
    Transaction t(db);
    envio.grava(linhas, novosDaVariante(variante, maior, kCodigoSempreAtualizado), atualizadas, QStringLiteral("DataModificacao"),
                resultado);
    t.commit();
    return resultado;
}

ResultadoEnvio sobePrcadast(CentralDb& db, Variante variante, QWidget* janela)
{
    ResultadoEnvio resultado;
    const qint64 maior =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(pr_cod), 0) FROM prcadast WHERE pr_cod < ?"), {kCodigoFinal}).toLongLong();
    EnvioCentral envio(db, QStringLiteral("prcadast"), kColunasPrcadast,
                       QStringLiteral("MDB "), janela);
    const QList<LinhaCentral> linhas = linhasLocais(envio, variante, resultado);
    Transaction t(db);
    envio.grava(linhas, novosDaVariante(variante, maior, -1), kAtualizadasPrcadast, QString(), resultado);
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
