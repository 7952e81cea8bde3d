#include "catalogue/NewProductImport.h"

#include "catalogue/SheetTools.h"
#include "core/ProcessContext.h"
#include "core/routines/FieldCheck.h"
#include "core/routines/PurchaseCost.h"
#include "core/routines/TextUtilities.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/Workbook.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace faunora {

namespace {

// The columns of the sheet, in the order the row reads them.
enum Col {
    Produto, Fornecedor, CodBarras, PesoBruto, PesoLiquido, Ncm, Departamento, Grupo, Modelo, UnidProduto,
    UnidFornecedor, FatorC, QtdMult, PrecoCompra, CustoBase, CustoMva, CustoIpi, CustoDesconto, CustoFrete, Tribut,
    PrecoVenda, Cnpj, CodFornecedor, NumColunas
};
const QStringList kColunas = {
    "Produto", "Fornecedor", "Código de Barras", "Peso Bruto", "Peso Líquido", "NCM", "DEPARTAMENTO", "GRUPO",
    "MODELO", "UnidadeMedidaProduto", "UnidadeMedidaFornecedor", "FatorC", "QTDMULTCPR", "Preço Compra", "CustoBase",
    "CustoMVA", "CustoIPI", "CustoDesconto", "CustoFrete", "Tribut", "Preço Venda", "CPF/CNPJ",
    "Código ProdutoFornecedor"};
const Col kNumeros[] = {PesoBruto, PesoLiquido, FatorC, QtdMult, PrecoCompra, CustoBase,
                        CustoMva, CustoIpi, CustoDesconto, CustoFrete, PrecoVenda};
constexpr int kUltimoCodigo = 99998; // codes from 99999 up are neither given nor counted
constexpr int kLinhasPorBloco = 250;

struct Recusa {
    QString motivo;
};

class Linha {
public:
    Linha(const WorkbookSheet& f, const QList<int>& colunas, int linha) : m_f(f), m_c(colunas), m_linha(linha) {}
    QString texto(Col c) const { return m_f.text(m_linha, m_c[c]); }
    // A text as the import stores it: cleaned and trimmed, so that what is checked is what is written.
    QString limpo(Col c) const { return limpaTextoPlanilha(texto(c)).trimmed(); }
    double numero(Col c) const
    {
        const QVariant celula = m_f.value(m_linha, m_c[c]);
        const std::optional<double> v = numeroDaCelula(celula);
        if (!v)
            throw Recusa{celula.toString().trimmed().isEmpty() ? QStringLiteral("%1: vazio").arg(kColunas[c])
                                                               : QStringLiteral("%1: não é um número").arg(kColunas[c])};
        return *v;
    }
    QString numeroSql(Col c) const { return textoDoNumero(numero(c)); }

private:
    const WorkbookSheet& m_f;
    const QList<int>& m_c;
    int m_linha;
};

QString ncmDe(const Linha& l, bool novo)
{
    const QString ncm = l.limpo(Ncm);
    return novo ? ncm.rightJustified(8, u'0') : ncm;
}

// The row's values after the code, in the insert's order, each with its column and its sheet column.
QList<FieldValue> camposDaLinha(const Linha& l, bool novo)
{
    const auto [unidade, unidadeFornecedor] = regraDeUnidades(l.limpo(UnidProduto), l.limpo(UnidFornecedor), l.numero(FatorC));
    const QString ncm = ncmDe(l, novo);
    const auto campo = [](const char* coluna, const QVariant& valor, Col c) {
        return FieldValue{QLatin1String(coluna), valor, kColunas[c]};
    };
    return {campo("cod_alt", l.texto(CodBarras).trimmed(), CodBarras),
            campo("descr", limpaTextoPlanilha(NomeProprio(l.texto(Produto))), Produto),
            campo("peso", l.numeroSql(PesoBruto), PesoBruto),
            campo("peso_liquido", l.numeroSql(PesoLiquido), PesoLiquido),
            campo("cl_fiscal", ncm, Ncm),
            campo("codigoncm", ncm, Ncm),
            campo("config1", l.limpo(Departamento), Departamento),
            campo("config2", l.limpo(Grupo), Grupo),
            campo("config3", l.limpo(Modelo), Modelo),
            campo("unidade", unidade, UnidProduto),
            campo("prcompra", l.numeroSql(PrecoCompra), PrecoCompra),
            campo("prcompra_base", l.numeroSql(CustoBase), CustoBase),
            campo("prcompra_mva", l.numeroSql(CustoMva), CustoMva),
            campo("prcompra_ipi", l.numeroSql(CustoIpi), CustoIpi),
            campo("prcompra_desconto", l.numeroSql(CustoDesconto), CustoDesconto),
            campo("prcompra_frete", l.numeroSql(CustoFrete), CustoFrete),
            campo("tribut", QStringLiteral("*") + l.limpo(Tribut), Tribut),
            campo("preco", l.numeroSql(PrecoVenda), PrecoVenda),
            campo("nome_fornecedor", l.limpo(Fornecedor), Fornecedor),
            campo("cnpj_fornecedor", l.limpo(Cnpj), Cnpj),
            campo("codigo_fornecedor", l.limpo(CodFornecedor), CodFornecedor),
            campo("unidade_fornecedor", unidadeFornecedor, UnidFornecedor),
            campo("fator_conversao", l.numeroSql(FatorC), FatorC),
            campo("QTDMULTCPR", l.numeroSql(QtdMult), QtdMult)};
}

// The row's barcode, once every number and text is checked against its column: a refused row
// writes nothing.
QString confereLinha(SqlSession& db, const Linha& l)
{
    for (Col c : kNumeros)
        l.numero(c);
    const QString codBar = l.texto(CodBarras).trimmed();
    if (codBar.isEmpty())
        throw Recusa{QStringLiteral("sem código de barras")};
    // A new product's NCM is the longer form.
    if (const QString fora = fieldMisfit(db, QStringLiteral("produtos"), camposDaLinha(l, true)); !fora.isEmpty())
        throw Recusa{fora};
    return codBar;
}

int maiorCodigo(SqlSession& db)
{
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(codigo), 0) FROM produtos WHERE codigo < 99999 FOR UPDATE")).toInt();
}

// The product of the barcode (locked for the row), or a new code taken under a lock of the code range
// so that two imports at once never take the same one.
std::pair<int, bool> codigoDaLinha(SqlSession& db, const QString& codBar)
{
    const QVariant existente = db.scalar(QStringLiteral("SELECT codigo FROM produtos WHERE cod_alt = ? FOR UPDATE"), {codBar});
    if (existente.isValid())
        return {existente.toInt(), false};
    const int maior = maiorCodigo(db);
    if (maior >= kUltimoCodigo)
        throw Recusa{QStringLiteral("não há código livre abaixo de 99999")};
    return {maior + 1, true};
}

QVariantList valoresDoProduto(const Linha& l, int codigo, bool novo)
{
    QVariantList valores{codigo};
    for (const FieldValue& campo : camposDaLinha(l, novo))
        valores << campo.value;
    return valores << Hoje().toString(Qt::ISODate);
}

// Each row an insert that becomes an update when its barcode is registered; many rows in one statement.
void gravaProdutos(SqlSession& db, const QList<QVariantList>& linhas)
{
    QVariantList valores;
    for (const QVariantList& v : linhas)
        valores << v;
    db.execute(QStringLiteral(
                   "INSERT INTO produtos (codigo, cod_alt, descr, peso, peso_liquido, inativo, cl_fiscal, codigoncm,"
                   " config1, config2, config3, unidade, prcompra, prcompra_base, prcompra_mva, prcompra_ipi,"
                   " prcompra_desconto, prcompra_frete, tribut, preco, nome_fornecedor, cnpj_fornecedor,"
                   " codigo_fornecedor, unidade_fornecedor, fator_conversao, QTDMULTCPR, dataCadastro) VALUES %1"
                   " ON DUPLICATE KEY UPDATE descr = VALUES(descr), peso = VALUES(peso),"
                   " peso_liquido = VALUES(peso_liquido), inativo = '0', cl_fiscal = VALUES(cl_fiscal),"
                   " codigoncm = VALUES(codigoncm), config1 = VALUES(config1), config2 = VALUES(config2),"
                   " config3 = VALUES(config3), prcompra = VALUES(prcompra), prcompra_base = VALUES(prcompra_base),"
                   " prcompra_mva = VALUES(prcompra_mva), prcompra_ipi = VALUES(prcompra_ipi),"
                   " prcompra_desconto = VALUES(prcompra_desconto), prcompra_frete = VALUES(prcompra_frete),"
                   " unidade = VALUES(unidade), nome_fornecedor = VALUES(nome_fornecedor),"
                   " cnpj_fornecedor = VALUES(cnpj_fornecedor), codigo_fornecedor = VALUES(codigo_fornecedor),"
                   " unidade_fornecedor = VALUES(unidade_fornecedor), QTDMULTCPR = VALUES(QTDMULTCPR),"
                   " fator_conversao = VALUES(fator_conversao)")
                   .arg(placeholders(linhas.size(), QStringLiteral("(?, ?, ?, ?, ?, '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                                             " ?, ?, ?, ?, ?, ?, ?, ?)"))),
               valores);
}

// New products go to the online shop's category 50000; a link already there stays.
void ligaCategoria(SqlSession& db, const QVariantList& novos)
{
    db.execute(QStringLiteral("INSERT IGNORE INTO produtosCategorias (CODIGO_PRODUTO, CODIGO_CATEGORIA) VALUES %1")
                   .arg(placeholders(novos.size(), QStringLiteral("(?, 50000)"))),
               novos);
}

bool difere(const QVariant& guardado, double planilha, int casas)
{
    const double escala = std::pow(10.0, casas);
    return std::llround(guardado.toDouble() * escala) != std::llround(planilha * escala);
}

const QString kGuardados = QStringLiteral("preco, PRCOMPRA, prcompra_base, prcompra_MVA, prcompra_IPI, prcompra_DESCONTO,"
                                          " prcompra_FRETE");

// A sale price other than the stored one, or a cost the column rounded: price rows. `q` is on the
// product's row as written, its columns those of kGuardados from `primeira` on.
bool precoMudou(const QSqlQuery& q, int primeira, const Linha& l)
{
    const Col colunas[] = {PrecoVenda, PrecoCompra, CustoBase, CustoMva, CustoIpi, CustoDesconto, CustoFrete};
    for (int i = 0; i < 7; ++i)
        if (difere(q.value(primeira + i), l.numero(colunas[i]), i == 0 ? 2 : 4))
            return true;
    return false;
}

PedidoCustoCompra pedidoDaLinha(const Linha& l, const QString& codBar)
{
    return {codBar, l.numero(PrecoVenda), l.numero(CustoBase), l.numero(CustoDesconto), l.numero(CustoIpi),
            l.numero(CustoMva), l.numero(CustoFrete), QDate(2000, 1, 1)};
}

// One row on its own: the way for rows that cannot go with their neighbours.
void importaLinha(SqlSession& db, const Linha& l)
{
    const QString codBar = confereLinha(db, l);
    const auto [codigo, novo] = codigoDaLinha(db, codBar);
    gravaProdutos(db, {valoresDoProduto(l, codigo, novo)});
    if (novo)
        ligaCategoria(db, {codigo});
    bool chama = novo;
    if (!novo) {
        QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM produtos WHERE cod_alt = ?").arg(kGuardados), {codBar});
        chama = q.next() && precoMudou(q, 0, l);
    }
    if (chama) {
        const QString recusa = AtualizaCustoCompraLote(db, {pedidoDaLinha(l, codBar)}).constFirst();
        if (!recusa.isEmpty())
            throw Recusa{recusa};
    }
}

// A barcode of digits alone, as long as the column holds, is the same barcode to the database and to
// us: its rows can be written together.
bool codigoSimples(const QString& codBar)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,20}$"));
    return digitos.match(codBar).hasMatch();
}

struct Entrada {
    int linha;
    QString codBar;
    bool sozinha; // written the row-by-row way
    int codigo = 0;
    bool novo = false;
};

// The rows of a sheet, written in blocks of one transaction each. Within a block, runs of rows go in
// together, a few statements per run. A row's product, category link and price rows stay all or nothing:
// a block where the price routine refused rows of a run is undone and written again with those rows on
// their own, in their place, which gives each row what it gets alone.
class Importacao {
public:
    Importacao(SqlSession& db, const WorkbookSheet& f, const QList<int>& colunas) : m_db(db), m_f(f), m_c(colunas) {}

    void recusa(int linha, const QString& motivo) { m_recusas.insert(linha, motivo); }
    void pulada() { ++m_r.puladas; }
    void bloco(QList<Entrada>& e)
    {
        while (!tentaBloco(e)) {
        }
    }
    ResultadoImportacao resultado()
    {
        for (auto i = m_recusas.cbegin(); i != m_recusas.cend(); ++i)
            m_r.recusadas << QStringLiteral("Linha %1: %2").arg(i.key() + 2).arg(i.value());
        return m_r;
    }

private:
    Linha linha(const Entrada& e) const { return Linha(m_f, m_c, e.linha); }
    bool tentaBloco(QList<Entrada>& e);
    void sozinha(const Entrada& e);
    bool junto(QList<Entrada>& e, qsizetype inicio, qsizetype fim);
    bool juntoOuSozinhas(QList<Entrada>& e, qsizetype inicio, qsizetype fim);
    std::optional<QHash<QString, int>> existentes(const QList<Entrada>& e, qsizetype inicio, qsizetype fim);
    QList<qsizetype> chamadas(const QList<Entrada>& e, const QList<qsizetype>& gravadas);

    SqlSession& m_db;
    const WorkbookSheet& m_f;
    const QList<int>& m_c;
    ResultadoImportacao m_r;
    QMap<int, QString> m_recusas;
    // The block in work: what it wrote and refused, and the highest code below 99999 while it knows it.
    int m_gravadas = 0;
    QMap<int, QString> m_recusasDoBloco;
    std::optional<int> m_maior;
};

bool Importacao::tentaBloco(QList<Entrada>& e)
{
    Transaction t(m_db);
    m_gravadas = 0;
    m_recusasDoBloco.clear();
    m_maior.reset();
    for (qsizetype i = 0; i < e.size();) {
        if (e[i].sozinha) {
            sozinha(e[i++]);
            m_maior.reset();
            continue;
        }
        // A barcode seen again ends the run: its second row updates what the first wrote.
        qsizetype fim = i;
        QSet<QString> vistos;
        while (fim < e.size() && !e[fim].sozinha && !vistos.contains(e[fim].codBar))
            vistos.insert(e[fim++].codBar);
        if (!juntoOuSozinhas(e, i, fim))
            return false;
        i = fim;
    }
    t.commit();
    m_r.gravadas += m_gravadas;
    m_recusas.insert(m_recusasDoBloco);
    return true;
}

void Importacao::sozinha(const Entrada& e)
{
    m_db.execute(QStringLiteral("SAVEPOINT linha"));
    QString motivo;
    try {
        importaLinha(m_db, linha(e));
        ++m_gravadas;
        return;
    } catch (const Recusa& x) {
        motivo = x.motivo;
    } catch (const DbError& x) {
        motivo = QStringLiteral("o banco de dados recusou a linha (%1)").arg(x.text());
    }
    m_db.execute(QStringLiteral("ROLLBACK TO SAVEPOINT linha"));
    m_recusasDoBloco.insert(e.linha, motivo);
}

// A run the database refuses as a whole (a value no check foresaw) is written again row by row, so
// that only the row at fault is refused.
bool Importacao::juntoOuSozinhas(QList<Entrada>& e, qsizetype inicio, qsizetype fim)
{
    try {
        return junto(e, inicio, fim);
    } catch (const DbError&) {
        for (qsizetype k = inicio; k < fim; ++k)
            e[k].sozinha = true;
        return false;
    }
}

// The registered products of the run's barcodes, locked for the block; nothing when the database
// matches one of them to another text than ours (trailing spaces).
std::optional<QHash<QString, int>> Importacao::existentes(const QList<Entrada>& e, qsizetype inicio, qsizetype fim)
{
    QVariantList codBars;
    for (qsizetype k = inicio; k < fim; ++k)
        codBars << e[k].codBar;
    QSqlQuery q = m_db.query(QStringLiteral("SELECT codigo, cod_alt FROM produtos WHERE cod_alt IN (%1) FOR UPDATE")
                                 .arg(placeholders(codBars.size())),
                             codBars);
    QHash<QString, int> achados;
    while (q.next())
        achados.insert(q.value(1).toString(), q.value(0).toInt());
    for (auto i = achados.cbegin(); i != achados.cend(); ++i)
        if (!codBars.contains(i.key()))
            return std::nullopt;
    return achados;
}

// The rows that call the price routine: new products, and registered ones whose price or cost differs
// from the sheet once written.
QList<qsizetype> Importacao::chamadas(const QList<Entrada>& e, const QList<qsizetype>& gravadas)
{
    QVariantList registrados;
    QHash<int, qsizetype> daLinha;
    for (qsizetype k : gravadas)
        if (!e[k].novo) {
            registrados << e[k].codigo;
            daLinha.insert(e[k].codigo, k);
        }
    QSet<int> mudaram;
    if (!registrados.isEmpty()) {
        QSqlQuery q = m_db.query(QStringLiteral("SELECT codigo, %1 FROM produtos WHERE codigo IN (%2)")
                                     .arg(kGuardados, placeholders(registrados.size())),
                                 registrados);
        while (q.next())
            if (precoMudou(q, 1, linha(e[daLinha.value(q.value(0).toInt())])))
                mudaram.insert(q.value(0).toInt());
    }
    QList<qsizetype> chamam;
    for (qsizetype k : gravadas)
        if (e[k].novo || mudaram.contains(e[k].codigo))
            chamam << k;
    return chamam;
}

// Rows [inicio, fim) together; false, with their rows that must go on their own marked, when the block
// has to be written again.
bool Importacao::junto(QList<Entrada>& e, qsizetype inicio, qsizetype fim)
{
    const std::optional<QHash<QString, int>> existem = existentes(e, inicio, fim);
    if (!existem) {
        for (qsizetype k = inicio; k < fim; ++k)
            e[k].sozinha = true;
        return false;
    }
    QList<qsizetype> gravadas;
    QList<QVariantList> produtos;
    QVariantList novos;
    for (qsizetype k = inicio; k < fim; ++k) {
        e[k].novo = !existem->contains(e[k].codBar);
        if (e[k].novo) {
            if (!m_maior)
                m_maior = maiorCodigo(m_db);
            if (*m_maior >= kUltimoCodigo) {
                m_recusasDoBloco.insert(e[k].linha, QStringLiteral("não há código livre abaixo de 99999"));
                continue;
            }
            e[k].codigo = ++*m_maior;
            novos << e[k].codigo;
        } else {
            e[k].codigo = existem->value(e[k].codBar);
        }
        gravadas << k;
        produtos << valoresDoProduto(linha(e[k]), e[k].codigo, e[k].novo);
    }
    if (gravadas.isEmpty())
        return true;
    gravaProdutos(m_db, produtos);
    if (!novos.isEmpty())
        ligaCategoria(m_db, novos);
    const QList<qsizetype> chamam = chamadas(e, gravadas);
    QList<PedidoCustoCompra> pedidos;
    for (qsizetype k : chamam)
        pedidos << pedidoDaLinha(linha(e[k]), e[k].codBar);
    const QStringList recusadas = AtualizaCustoCompraLote(m_db, pedidos);
    bool refaz = false;
    for (qsizetype p = 0; p < recusadas.size(); ++p)
        if (!recusadas[p].isEmpty())
            e[chamam[p]].sozinha = refaz = true;
    m_gravadas += int(gravadas.size());
    return !refaz;
}

} // namespace

QString limpaTextoPlanilha(QString texto)
{
    texto.replace(u',', u'.');
    texto.replace(u'|', u',');
    texto.remove(u'+');
    texto.remove(u'\\');
    return texto;
}

std::pair<QString, QString> regraDeUnidades(const QString& unidadeProduto, const QString& unidadeFornecedor, double fator)
{
    const QString p = unidadeProduto.toUpper();
    if (p != unidadeFornecedor)
        return {p, unidadeFornecedor};
    if (fator <= 1)
        return {p, QStringLiteral("UNN")};
    return {QStringLiteral("UUN"), unidadeFornecedor};
}

ResultadoImportacao importaProdutosNovos(const WorkbookSheet& folha, const std::function<void(const QString&)>& emTrabalho)
{
    const QList<int> colunas = folha.requireColumns(kColunas);
    CentralDb db = dbProdutos();
    Importacao importacao(db, folha, colunas);
    // Rows are committed in blocks: a commit per row is what the run would wait for.
    QList<Entrada> bloco;
    int noBloco = 0;
    for (int i = 0; i < folha.rowCount(); ++i) {
        const Linha l(folha, colunas, i);
        if (emTrabalho)
            emTrabalho(l.texto(Produto));
        if (l.texto(Fornecedor).startsWith(QStringLiteral("FAU NORA"))) {
            importacao.pulada();
            continue;
        }
        try {
            const QString codBar = confereLinha(db, l);
            bloco.append({i, codBar, !codigoSimples(codBar)});
        } catch (const Recusa& e) {
            importacao.recusa(i, e.motivo);
        }
        if (++noBloco == kLinhasPorBloco) {
            importacao.bloco(bloco);
            bloco.clear();
            noBloco = 0;
        }
    }
    if (!bloco.isEmpty())
        importacao.bloco(bloco);
    RecalculaCustoCompra(db);
    return importacao.resultado();
}

QString mensagemFinal(const QString& concluido, const QStringList& recusadas)
{
    if (recusadas.isEmpty())
        return concluido;
    return concluido + QStringLiteral("\r\n\r\nLinhas não gravadas:\r\n") + recusadas.join(QStringLiteral("\r\n"));
}

} // namespace faunora
