/*
 * Carries the ERP's product records into the local table PRCADAST and, separately, copies product
 * units to the order rows. AtualizaPrcadast reads the whole ERP table before it opens the local
 * file, then passes each record through valoresDoRegistro, which converts or refuses it, and
 * CopiaDoErp, which updates or inserts. The converted values travel as a bare list, so their order
 * must match the placeholders of both statements. BuscaProdutoPrcadast works on what PRCADAST
 * holds at that moment, so it has to run after the copy for new units to count.
 */
#include "batch/Prcadast.h"

#include "batch/LegendaDoProgresso.h"
#include "batch/ProdutosLocais.h"
#include "core/routines/DecimalText.h"
#include "core/routines/ErpTables.h"
#include "platform/MsgBox.h"

#include <QHash>
#include <QSqlQuery>

namespace faunora {

namespace {

// With 1,200 records the caption changes at indexes 0, 500 and 1000, and again at the last one,
// 1199.
constexpr int kLinhasPorLegenda = 500;

const QStringList kCamposDoProduto{QStringLiteral("CODIGO"),  QStringLiteral("DESCR"),   QStringLiteral("PRECO"),
                                   QStringLiteral("PRCOMPRA"), QStringLiteral("COD_ALT"), QStringLiteral("CONFIG1"),
                                   QStringLiteral("CONFIG2"), QStringLiteral("CONFIG3"), QStringLiteral("CONFIG4"),
                                   QStringLiteral("INATIVO"), QStringLiteral("UNIDADE")};

// A row of PRCADAST found by its code read as a number.
struct LinhaLocal {
    // Updates address the row by this number, so PR_COD never has to match the ERP's spelling of
    // the code and stays as it was written.
    qint64 rowid = 0;
    QString nome;
};

// The rows of PRCADAST by the number their code reads as (the first row of each number).
QHash<qint64, LinhaLocal> linhasPorCodigo(LocalDb& db)
{
    QHash<qint64, LinhaLocal> linhas;
    QSqlQuery q = db.query(QStringLiteral("SELECT rowid, PR_COD, PR_NOME FROM PRCADAST ORDER BY rowid"));
    // Rows come in rowid order and a number already present is skipped, so of two rows with the
    // same number the older one is kept up to date and the other is left alone. Rows whose code is
    // no number are not indexed.
    while (q.next())
        if (const std::optional<qint64> codigo = codigoDaTabela(q.value(1)); codigo && !linhas.contains(*codigo))
            linhas.insert(*codigo, {q.value(0).toLongLong(), q.value(2).toString()});
    return linhas;
}

// A price or a cost as the local file keeps it: NULL when empty, nothing when the text is no number.
std::optional<QVariant> valorNumerico(const QVariant& valor)
{
    bool invalido = false;
    const std::optional<double> numero = numeroLido(valor, &invalido);
    if (invalido)
        return std::nullopt;
    // The result has three states: no optional for an unreadable text, a NULL typed as Double for
    // an empty value, and the number itself. Callers must test the optional, not the variant
    // inside it.
    return numero ? QVariant(*numero) : QVariant(QMetaType(QMetaType::Double));
}

// The values of one ERP record in the order of the statements below (name to unit), or nothing when
// its code, price or cost cannot be read, which the run log then names.
std::optional<std::pair<qint64, QVariantList>> valoresDoRegistro(const DbfTable& tabela, const QVariantList& registro)
{
    const auto campo = [&](const char* nome) { return registro.value(tabela.field(QLatin1String(nome))); };
    const std::optional<qint64> codigo = codigoDaTabela(campo("CODIGO"));
    const std::optional<QVariant> preco = valorNumerico(campo("PRECO")), custo = valorNumerico(campo("PRCOMPRA"));
    // An empty price or cost passes this test, because its optional holds a NULL variant; the
    // column is then written as NULL.
    if (!codigo || !preco || !custo) {
        // Used only once the code has been read. When both values are bad, the price is the one
        // named.
        const char* ruim = preco ? "PRCOMPRA" : "PRECO";
        writeRunLog(QStringLiteral("Produto do ERP fora do arquivo local: %1")
                        .arg(!codigo ? QStringLiteral("o código \"%1\" não é um número inteiro").arg(textoLido(campo("CODIGO")))
                                     : QStringLiteral("o produto %1 tem %2 \"%3\", que não é um número")
                                           .arg(*codigo)
                                           .arg(QLatin1String(ruim), textoLido(campo(ruim)))));
        return std::nullopt;
    }
    const QVariant inativo = campo("INATIVO");
    // The flag may come as a logical or as a number; an empty value or a text that is no number
    // counts as active.
    const bool estaInativo = inativo.typeId() == QMetaType::Bool ? inativo.toBool() : numeroLido(inativo).value_or(0) != 0;
    // The name must stay first, since copia takes it from there, and the rest must follow the
    // columns from PR_PRECO to PR_UNID.
    return std::pair{*codigo, QVariantList{textoLido(campo("DESCR")), *preco, *custo, textoLido(campo("COD_ALT")),
                                           textoLido(campo("CONFIG1")), textoLido(campo("CONFIG2")), textoLido(campo("CONFIG3")),
                                           textoLido(campo("CONFIG4")), estaInativo ? QStringLiteral("S") : QStringLiteral("N"),
                                           textoLido(campo("UNIDADE"))}};
}

// Keeps an index of PRCADAST in memory, read once at construction and brought up to date by each
// copia, so no record needs a lookup query.
class CopiaDoErp {
public:
    explicit CopiaDoErp(LocalDb& db) : m_db(db), m_linhas(linhasPorCodigo(db)) {}

    // Updates the row of the code, with the weight of the name it had, or adds one, weightless.
    void copia(qint64 codigo, QVariantList valores, ResultadoPrcadast& resultado)
    {
        const QString nome = valores.first().toString();
        const auto existente = m_linhas.find(codigo);
        if (existente != m_linhas.end()) {
            // The weight and the rowid fill the last two placeholders. The weight comes from the
            // stored name, before this update replaces it: with "AREIA\2" stored and "AREIA\3"
            // arriving, PR_PESO becomes 2.
            valores << (existente->nome.isEmpty() ? 0.0 : Extrair_Peso(existente->nome)) << existente->rowid;
            m_db.execute(QStringLiteral("UPDATE PRCADAST SET PR_NOME = ?, PR_PRECO = ?, PR_CUSTO = ?, PR_CODFABR = ?, PR_APLIC = ?,"
                                        " PR_PRMARCA = ?, PR_MODELO = ?, PR_PROMO = ?, PR_INATIVO_GERAL = ?, PR_UNID = ?, PR_PESO = ?"
                                        " WHERE rowid = ?"),
                         valores);
            // Keeps the index equal to the table, so a code repeated in the ERP's table takes its
            // weight from the name just written.
            existente->nome = nome;
            ++resultado.atualizados;
            return;
        }
        valores << 0.0 << QString::number(codigo);
        const QVariant rowid = m_db.lastInsertId(QStringLiteral("INSERT INTO PRCADAST (PR_NOME, PR_PRECO, PR_CUSTO, PR_CODFABR, PR_APLIC,"
                                                                " PR_PRMARCA, PR_MODELO, PR_PROMO, PR_INATIVO_GERAL, PR_UNID, PR_PESO,"
                                                                " PR_COD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                                 valores);
        // Without this entry, a second record with the same code would insert another row instead
        // of updating this one.
        m_linhas.insert(codigo, {rowid.toLongLong(), nome});
        ++resultado.incluidos;
    }

private:
    LocalDb& m_db;
    QHash<qint64, LinhaLocal> m_linhas;
};

} // namespace

double Extrair_Peso(const QString& produto)
{
    const qsizetype barra = produto.lastIndexOf(u'\\');
    if (barra < 0)
        return 0;
    QString cauda = produto.mid(barra + 1);
    cauda.replace(u'.', u',');
    const std::optional<DecimalText> peso = readNumberBR(cauda);
    return peso ? peso->value : 0;
}

ResultadoPrcadast AtualizaPrcadast(QWidget* janelaDoLote)
{
    const QString caminho = tabelaDoErp(QStringLiteral("produto"));
    const DbfTable tabela = leTabelaDbf(caminho, kCamposDoProduto);
    ProdutosLocais db;
    CopiaDoErp copia(db);
    ResultadoPrcadast resultado;
    const QList<QVariantList>& registros = tabela.records();
    const int codigo = tabela.field(QStringLiteral("CODIGO"));
    // The row index was built before this point and is changed along with the table, so it is only
    // valid for this one run.
    Transaction t(db);
    for (qsizetype i = 0; i < registros.size(); ++i) {
        if (i % kLinhasPorLegenda == 0 || i + 1 == registros.size())
            mostraNaLegenda(janelaDoLote, textoLido(registros[i].value(codigo)));
        if (const auto valores = valoresDoRegistro(tabela, registros[i]))
            copia.copia(valores->first, valores->second, resultado);
        else
            ++resultado.recusados;
    }
    t.commit();
    writeRunLog(QStringLiteral("Produtos do ERP (%1) no arquivo local: %2 incluídos, %3 atualizados, %4 recusados")
                    .arg(caminho)
                    .arg(resultado.incluidos)
                    .arg(resultado.atualizados)
                    .arg(resultado.recusados));
    return resultado;
}

int BuscaProdutoPrcadast()
{
    ProdutosLocais db;
    // Without the EXISTS test, rows with no matching product would have RESPONSAVEL set to NULL,
    // which is what the inner SELECT gives when it finds nothing.
    return db.execute(QStringLiteral("UPDATE PEDIDO_RESPONSAVEL SET RESPONSAVEL ="
                                     " (SELECT p.PR_UNID FROM PRCADAST p WHERE p.PR_COD = PEDIDO_RESPONSAVEL.CODIGO)"
                                     " WHERE EXISTS (SELECT 1 FROM PRCADAST p WHERE p.PR_COD = PEDIDO_RESPONSAVEL.CODIGO)"));
}

} // namespace faunora
