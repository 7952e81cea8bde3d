#include "catalogue/NewProductImport.h"

#include "catalogue/SheetTools.h"
#include "core/ProcessContext.h"
#include "core/routines/PurchaseCost.h"
#include "core/routines/TextUtilities.h"
#include "core/screens/RefusedInput.h"
#include "platform/Clock.h"
#include "platform/Workbook.h"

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
constexpr int kCategoriaNovos = 50000;
constexpr int kLinhasPorBloco = 250;

struct Recusa {
    QString motivo;
};

class Linha {
public:
    Linha(const WorkbookSheet& f, const QList<int>& colunas, int linha) : m_f(f), m_c(colunas), m_linha(linha) {}
    QString texto(Col c) const { return m_f.text(m_linha, m_c[c]); }
    QString limpo(Col c) const { return limpaTextoPlanilha(texto(c)); }
    double numero(Col c) const
    {
        const std::optional<double> v = numeroDaCelula(m_f.value(m_linha, m_c[c]));
        if (!v)
            throw Recusa{QStringLiteral("\"%1\" vazio ou não numérico").arg(kColunas[c])};
        return *v;
    }
    QString numeroSql(Col c) const { return textoDoNumero(numero(c)); }

private:
    const WorkbookSheet& m_f;
    const QList<int>& m_c;
    int m_linha;
};

// The product of the barcode (locked for the row), or a new code taken under a lock of the code range
// so that two imports at once never take the same one.
std::pair<int, bool> codigoDaLinha(SqlSession& db, const QString& codBar)
{
    const QVariant existente = db.scalar(QStringLiteral("SELECT codigo FROM produtos WHERE cod_alt = ? FOR UPDATE"), {codBar});
    if (existente.isValid())
        return {existente.toInt(), false};
    const int maior = db.scalar(QStringLiteral("SELECT COALESCE(MAX(codigo), 0) FROM produtos WHERE codigo < 99999 FOR UPDATE")).toInt();
    if (maior >= kUltimoCodigo)
        throw Recusa{QStringLiteral("não há código livre abaixo de 99999")};
    return {maior + 1, true};
}

QString ncmDe(const Linha& l, bool novo)
{
    const QString ncm = l.limpo(Ncm).trimmed();
    return novo ? ncm.rightJustified(8, u'0') : ncm;
}

void gravaProduto(SqlSession& db, const Linha& l, int codigo, bool novo)
{
    const auto [unidade, unidadeFornecedor] =
        regraDeUnidades(l.texto(UnidProduto), l.texto(UnidFornecedor), l.numero(FatorC));
    const QString ncm = ncmDe(l, novo);
    const QString descr = limpaTextoPlanilha(NomeProprio(l.texto(Produto)));
    db.execute(QStringLiteral(
                   "INSERT INTO produtos (codigo, cod_alt, descr, peso, peso_liquido, inativo, cl_fiscal, codigoncm,"
                   " config1, config2, config3, unidade, prcompra, prcompra_base, prcompra_mva, prcompra_ipi,"
                   " prcompra_desconto, prcompra_frete, tribut, preco, nome_fornecedor, cnpj_fornecedor,"
                   " codigo_fornecedor, unidade_fornecedor, fator_conversao, QTDMULTCPR, dataCadastro)"
                   " VALUES (?, ?, ?, ?, ?, '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                   " ON DUPLICATE KEY UPDATE descr = VALUES(descr), peso = VALUES(peso),"
                   " peso_liquido = VALUES(peso_liquido), inativo = '0', cl_fiscal = VALUES(cl_fiscal),"
                   " codigoncm = VALUES(codigoncm), config1 = VALUES(config1), config2 = VALUES(config2),"
                   " config3 = VALUES(config3), prcompra = VALUES(prcompra), prcompra_base = VALUES(prcompra_base),"
                   " prcompra_mva = VALUES(prcompra_mva), prcompra_ipi = VALUES(prcompra_ipi),"
                   " prcompra_desconto = VALUES(prcompra_desconto), prcompra_frete = VALUES(prcompra_frete),"
                   " unidade = VALUES(unidade), nome_fornecedor = VALUES(nome_fornecedor),"
                   " cnpj_fornecedor = VALUES(cnpj_fornecedor), codigo_fornecedor = VALUES(codigo_fornecedor),"
                   " unidade_fornecedor = VALUES(unidade_fornecedor), QTDMULTCPR = VALUES(QTDMULTCPR),"
                   " fator_conversao = VALUES(fator_conversao)"),
               {codigo, l.texto(CodBarras).trimmed(), descr, l.numeroSql(PesoBruto), l.numeroSql(PesoLiquido), ncm, ncm,
                l.limpo(Departamento), l.limpo(Grupo), l.limpo(Modelo), limpaTextoPlanilha(unidade),
                l.numeroSql(PrecoCompra), l.numeroSql(CustoBase), l.numeroSql(CustoMva), l.numeroSql(CustoIpi),
                l.numeroSql(CustoDesconto), l.numeroSql(CustoFrete), QStringLiteral("*") + l.limpo(Tribut),
                l.numeroSql(PrecoVenda), l.limpo(Fornecedor), l.limpo(Cnpj), l.limpo(CodFornecedor),
                limpaTextoPlanilha(unidadeFornecedor), l.numeroSql(FatorC), l.numeroSql(QtdMult),
                Hoje().toString(Qt::ISODate)});
}

bool difere(const QVariant& guardado, double planilha, int casas)
{
    const double escala = std::pow(10.0, casas);
    return std::llround(guardado.toDouble() * escala) != std::llround(planilha * escala);
}

// A new product, a sale price other than the stored one, or a cost the column rounded: price rows.
bool precoMudou(SqlSession& db, const Linha& l, const QString& codBar, bool novo)
{
    if (novo)
        return true;
    QSqlQuery q = db.query(QStringLiteral("SELECT preco, PRCOMPRA, prcompra_base, prcompra_MVA, prcompra_IPI,"
                                          " prcompra_DESCONTO, prcompra_FRETE FROM produtos WHERE cod_alt = ?"),
                           {codBar});
    if (!q.next())
        return false;
    const Col colunas[] = {PrecoVenda, PrecoCompra, CustoBase, CustoMva, CustoIpi, CustoDesconto, CustoFrete};
    for (int i = 0; i < 7; ++i)
        if (difere(q.value(i), l.numero(colunas[i]), i == 0 ? 2 : 4))
            return true;
    return false;
}

void importaLinha(SqlSession& db, const Linha& l)
{
    for (Col c : kNumeros)
        l.numero(c); // every number checked before anything is written
    const QString codBar = l.texto(CodBarras).trimmed();
    if (codBar.isEmpty())
        throw Recusa{QStringLiteral("sem código de barras")};
    const auto [codigo, novo] = codigoDaLinha(db, codBar);
    gravaProduto(db, l, codigo, novo);
    if (novo)
        db.execute(QStringLiteral("INSERT IGNORE INTO produtosCategorias (CODIGO_PRODUTO, CODIGO_CATEGORIA) VALUES (?, ?)"),
                   {codigo, kCategoriaNovos});
    if (precoMudou(db, l, codBar, novo))
        AtualizaCustoCompra(db, codBar, l.numero(PrecoVenda), l.numero(CustoBase), l.numero(CustoDesconto),
                            l.numero(CustoIpi), l.numero(CustoMva), l.numero(CustoFrete), QDate(2000, 1, 1));
}

void recalculaCustos(SqlSession& db)
{
    db.execute(QStringLiteral(
        "UPDATE produtos SET PRCOMPRA = IF(prcompra_MVA > 0,"
        " (prcompra_base - prcompra_base * prcompra_DESCONTO / 100) * (prcompra_IPI + 100) / 100"
        " + ((prcompra_base - prcompra_base * prcompra_DESCONTO / 100) * (prcompra_IPI + 100) / 100"
        "    * (prcompra_MVA + 100) / 100 - (prcompra_base - prcompra_base * prcompra_DESCONTO / 100)) * 0.18"
        " + prcompra_FRETE,"
        " (prcompra_base - prcompra_base * prcompra_DESCONTO / 100) * (prcompra_IPI + 100) / 100 + prcompra_FRETE)"
        " WHERE CODIGO > 0"));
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
    ResultadoImportacao r;
    CentralDb db = dbProdutos();
    // Rows are committed in blocks (a commit per row is what the run waits for); each row stays whole
    // on its own through a savepoint, so a refused row leaves nothing and the others stay.
    std::optional<Transaction> bloco;
    for (int i = 0; i < folha.rowCount(); ++i) {
        const Linha l(folha, colunas, i);
        if (emTrabalho)
            emTrabalho(l.texto(Produto));
        if (l.texto(Fornecedor).startsWith(QStringLiteral("FAU NORA"))) {
            ++r.puladas;
            continue;
        }
        if (!bloco)
            bloco.emplace(db);
        db.execute(QStringLiteral("SAVEPOINT linha"));
        try {
            importaLinha(db, l);
            ++r.gravadas;
        } catch (const Recusa& e) {
            db.execute(QStringLiteral("ROLLBACK TO SAVEPOINT linha"));
            r.recusadas << QStringLiteral("Linha %1: %2").arg(i + 2).arg(e.motivo);
        } catch (const RefusedInput& e) {
            db.execute(QStringLiteral("ROLLBACK TO SAVEPOINT linha"));
            r.recusadas << QStringLiteral("Linha %1: %2").arg(i + 2).arg(e.text());
        }
        if ((r.gravadas + r.recusadas.size()) % kLinhasPorBloco == 0) {
            bloco->commit();
            bloco.reset();
        }
    }
    if (bloco)
        bloco->commit();
    recalculaCustos(db);
    return r;
}

QString mensagemFinal(const QString& concluido, const QStringList& recusadas)
{
    if (recusadas.isEmpty())
        return concluido;
    return concluido + QStringLiteral("\r\n\r\nLinhas não gravadas:\r\n") + recusadas.join(QStringLiteral("\r\n"));
}

} // namespace faunora
