// The ERP's product table as the ERP keeps it, 77 fields wide, with a chain's catalogue of records:
// each routine reads it for the fields it needs, and only their values count against the reader's
// budget, so it reads in seconds and bounded memory where the whole table is refused as too large.
#include "core/routines/ErpTables.h"
#include "support/DbfFile.h"
#include "support/ReadBudget.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

using namespace faunora;
using namespace faunora::test;

namespace {

constexpr int kProdutos = 80000; // more than the budget takes of all 77 fields
constexpr double kSegundos = 20; // sanitized; a release build takes a fraction
constexpr int64_t kMemoriaMiB = 300 + kSanitizerQuarantineMiB;

const QList<DbfColumn> kProdutoDoErp{
    {"CODIGO", 'C', 14},     {"DESCR", 'C', 50},      {"GRUPO", 'N', 4},        {"FIGURA", 'C', 40},
    {"PRECO", 'N', 12, 2},   {"MENSAGEM", 'C', 60},   {"TRIBUT", 'C', 4},       {"MUDOU", 'N', 1},
    {"DESCMAX", 'N', 6, 2},  {"COMPLEMENT", 'C', 60}, {"ESTMIN", 'N', 10, 3},   {"PRCOMPRA", 'N', 12, 4},
    {"FORNECEDOR", 'N', 6},  {"CONFIG1", 'C', 20},    {"CONFIG2", 'C', 20},     {"ETIQUETADO", 'N', 1},
    {"COD_ALT", 'C', 14},    {"UNIDADE", 'C', 3},     {"CL_FISCAL", 'N', 10},   {"CONSIGNADO", 'N', 1},
    {"COMISSAO", 'N', 6, 2}, {"UNID_CAIXA", 'N', 6},  {"INATIVO", 'L', 1},      {"PROMOCAO", 'C', 1},
    {"KIT", 'N', 1},         {"INTERESSE", 'N', 1},   {"SIT_TRIBUT", 'C', 3},   {"LOTEENVIO", 'N', 6},
    {"ESPECLOJA", 'N', 1},   {"BICO", 'N', 3},        {"ACEITA_PED", 'N', 1},   {"OBJECTID", 'C', 38},
    {"DOMAINID", 'C', 38},   {"OWNERID", 'C', 38},    {"CLASSID", 'C', 38},     {"SENDID", 'N', 10},
    {"ATUALIZAR", 'N', 1},   {"PRECONOVO", 'N', 12, 2}, {"CODUSUARIO", 'C', 10}, {"DTATUAL", 'D', 8},
    {"CONFIG3", 'C', 20},    {"CONFIG4", 'C', 20},    {"FATOR", 'N', 8, 4},     {"PRECPOND", 'N', 12, 4},
    {"SINCPNET", 'N', 1},    {"RECEIVEID", 'N', 10},  {"DATACAD", 'D', 8},      {"PREFEREN", 'N', 1},
    {"DATA_ALT", 'D', 8},    {"OPER_ALT", 'N', 4},    {"QTDMULTCPR", 'N', 8, 3}, {"ALIQPIS", 'N', 6, 2},
    {"ALIQCOFINS", 'N', 6, 2}, {"TRIBPIS", 'N', 2},   {"TRIBCOFINS", 'N', 2},   {"TPPROD", 'N', 2},
    {"COMBUST", 'N', 1},     {"TANQUE", 'N', 3},      {"CODTANQUE", 'C', 6},    {"DESCRRESUM", 'C', 30},
    {"IAT", 'C', 1},         {"IPPT", 'C', 1},        {"IDMODELO", 'C', 10},    {"IDCLASSX", 'C', 10},
    {"IDCLASSY", 'C', 10},   {"REVISTARIA", 'C', 1},  {"CODIGONCM", 'N', 10},   {"GUIDPAFECF", 'C', 38},
    {"SIT_PISCOF", 'C', 3},  {"PESADO", 'N', 1},      {"CONDPROMOC", 'N', 1},   {"RESTRPEDID", 'C', 1},
    {"TAMANHO", 'N', 4},     {"GRADE", 'N', 4},       {"COD_ANT", 'N', 10},     {"ORIGEM", 'N', 1},
    {"ESTOQUE", 'N', 12, 3}};

int codigo(int r) { return 100000 + r; }
double preco(int r) { return 10 + r % 90 + 0.9; }

// Product r with every field filled: each text as long as such a text runs, some to its field's end.
QVariantList produto(int r)
{
    QVariantList valores;
    for (const DbfColumn& c : kProdutoDoErp) {
        if (c.name == "CODIGO")
            valores << QString::number(codigo(r));
        else if (c.name == "PRECO")
            valores << preco(r);
        else if (c.type == 'C')
            valores << (c.name + QString::number(r)).left(c.length);
        else if (c.type == 'N')
            valores << double(r % 1000);
        else if (c.type == 'D')
            valores << QDate(2025, 1 + r % 12, 1 + r % 28);
        else
            valores << (r % 7 == 0);
    }
    return valores;
}

TEST(WideErpTable, EachRoutineReadsTheFieldsItNeedsOfAWideTableWithinTheBudget)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("produto.dbf");
    writeDbfRecords(caminho, kProdutoDoErp, kProdutos, produto);

    const struct {
        const char* rotina;
        QStringList campos;
        QStringList opcionais = {};
    } rotinas[] = {
        {"ERP prices", {"CODIGO", "PRECO", "TRIBUT"}},
        {"local product file",
         {"CODIGO", "DESCR", "PRECO", "PRCOMPRA", "COD_ALT", "CONFIG1", "CONFIG2", "CONFIG3", "CONFIG4", "INATIVO", "UNIDADE"}},
        {"till products", {"codigo", "preco", "tribut", "cod_alt", "config3", "config4", "descmax"}},
        {"till price check", {"Codigo", "Preco", "Tribut"}, {"Descr", "Obs"}}, // a field it may lack
    };
    for (const auto& r : rotinas) {
        SCOPED_TRACE(r.rotina);
        DbfTable tabela;
        const ReadCost custo = measureRead([&] { tabela = leTabelaDbf(caminho, r.campos, r.opcionais); });
        std::printf("%s: %.2f s, %lld MiB\n", r.rotina, custo.seconds, static_cast<long long>(custo.peakGrowthMiB));
        EXPECT_LE(custo.seconds, kSegundos);
        EXPECT_LE(custo.peakGrowthMiB, kMemoriaMiB);
        ASSERT_EQ(tabela.records().size(), kProdutos);
        QStringList esperados, lidos; // in the table's order
        for (const DbfColumn& c : kProdutoDoErp)
            if ((r.campos + r.opcionais).contains(c.name, Qt::CaseInsensitive))
                esperados << c.name;
        for (const DbfField& f : tabela.fields())
            lidos << f.name;
        EXPECT_EQ(lidos, esperados);
        const QVariantList& ultimo = tabela.records().last();
        EXPECT_EQ(ultimo.value(tabela.field("CODIGO")).toString(), QString::number(codigo(kProdutos - 1)));
        EXPECT_DOUBLE_EQ(ultimo.value(tabela.field("PRECO")).toDouble(), preco(kProdutos - 1));
    }

    // The same table read whole is past the budget, and refused as soon as it is.
    DbfTable inteira;
    QString erro;
    const ReadCost custo = measureRead([&] { EXPECT_FALSE(inteira.read(caminho, &erro)); });
    std::printf("whole table: %.2f s, %lld MiB\n", custo.seconds, static_cast<long long>(custo.peakGrowthMiB));
    EXPECT_TRUE(erro.contains("grande demais")) << erro.toStdString();
    EXPECT_LE(custo.seconds, kSegundos);
    EXPECT_LE(custo.peakGrowthMiB, kMemoriaMiB);
}

} // namespace
