// Percentage promotions of the ERP's dBASE tables kept in the local rule table and turned into the
// second ("PET SHOP") and third ("DUV OZUZ") prices of the local products.
#include "batch/PromocoesLegadas.h"
#include "batch/ProdutosLocais.h"
#include "platform/Settings.h"
#include "support/DbfFile.h"
#include "support/ProgramFolder.h"
#include "LocalRows.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Each row's values are matched to these columns by position, so mestre() has to list its values
// in this same order. DESCONTO carries two decimals and CANCELADO is a logical field.
const QList<DbfColumn> kMestreDePromocoes{{"IDPAI", 'N', 8},    {"DESCRICAO", 'C', 30}, {"DTINIVIG", 'D', 8},
                               {"DTFIMVIG", 'D', 8}, {"CANCELADO", 'L', 1},  {"DESCONTO", 'N', 6, 2}};
// VALOR is a text column shared by all conditions: CAMPO tells whether it holds a product code, a
// list name or a model.
const QList<DbfColumn> kItensDePromocoes{{"IDPAI", 'N', 8}, {"IDFILHO", 'N', 4}, {"CAMPO", 'C', 10}, {"VALOR", 'C', 20}};

// Pads with zeros to 13 digits, so 111 becomes 0000000000111. The price test stores the same
// product as '111', so its rules are found only if the zeros are disregarded.
QString codigo13(int codigo) { return QString("%1").arg(codigo, 13, 10, QChar('0')); }

class LegacyPromotions : public ::testing::Test {
protected:
    void SetUp() override { QDir(home.path()).mkdir("superdb"); }
    // Environment variables belong to the process, not to the fixture: left set, they would point
    // the next test's import at tables of a deleted folder.
    void TearDown() override
    {
        qunsetenv("FAUNORA_PROMOCAO_MST");
        qunsetenv("FAUNORA_PROMOCAO_ITM");
    }
    void tabelas(const QList<QVariantList>& mestre, const QList<QVariantList>& itens) const
    {
        writeDbf(home.filePath("superdb/mst.dbf"), kMestreDePromocoes, mestre);
        writeDbf(home.filePath("superdb/itm.dbf"), kItensDePromocoes, itens);
    }
    // A promotion with its row and two conditions: the product's code and the price list.
    static QList<QVariantList> promocaoDoProduto(int idpai, int codigo, const char* lista, int primeiro = 1)
    {
        // The two conditions take the numbers primeiro and primeiro + 1, so with the default of 1
        // a further condition of the same promotion starts at 3, as {3, 3, "CODIGO", ...} does
        // below.
        return {{idpai, primeiro, "CODIGO", codigo13(codigo)}, {idpai, primeiro + 1, "LISTA", lista}};
    }
    // The validity always spans 30 days from inicio: the default 2020-01-01 ends on 2020-01-31,
    // the date the import test expects.
    static QVariantList mestre(int idpai, const char* descricao, double desconto, bool cancelado = false,
                               const QDate& inicio = QDate(2020, 1, 1))
    {
        return {idpai, descricao, inicio, inicio.addDays(30), cancelado, desconto};
    }
    static LocalRows linhas(const QString& sql)
    {
        ProdutosLocais db;
        return localRows(db, sql);
    }

    TempProgramFolder home;
};

TEST_F(LegacyPromotions, ImportReplacesTheRulesWithPromotionRowsAndConditionRows)
{
    {
        // The inner block closes this connection before the import opens the file. Rule 77 is
        // there to be wiped: it must be absent from the rows compared below.
        ProdutosLocais db;
        db.execute("INSERT INTO REGRAS_PROMOCAO (idpai, idfilho, campo, valor, desconto) VALUES (77, 0, 'DESCONTO', 'VELHA', 5)");
    }
    // Number 2 comes twice, 40000 exceeds a signed 16-bit integer, 8 is cancelled and the last row
    // has no number. Only that last row is refused.
    tabelas({mestre(2, "REPETIDA", 99), mestre(40000, "NUMERO GRANDE", 20), mestre(8, "CANCELADA", 30, true),
             mestre(2, "PET 10", 10), {QVariant(), "SEM NUMERO", QDate(2020, 1, 1), QDate(2020, 2, 1), false, 1.0}},
            {{40000, 1, "CODIGO", codigo13(111)}, {8, 1, "LISTA", "PET SHOP"}});

    const ResultadoRegras r = ImportaRegrasPromocao();

    // Both rows of promotion 2 are counted, although they end as one stored rule: four accepted
    // rows give three promotion rows.
    EXPECT_EQ(r.promocoes, 4);
    EXPECT_EQ(r.condicoes, 2);
    EXPECT_EQ(r.recusadas, 1);
    // The repeated number keeps the first row's place but takes the later row's description and
    // discount, 10 instead of 99. A cancelled promotion is stored with discount 0 rather than its
    // 30. Condition rows carry no dates or discount of their own and get 1900-01-01 and 0.
    EXPECT_EQ(linhas("SELECT idpai, idfilho, campo, valor, dtinivig, dtfimvg, desconto FROM REGRAS_PROMOCAO ORDER BY rowid"),
              (LocalRows{"2|0|DESCONTO|PET 10|2020-01-01|2020-01-31|10", "40000|0|DESCONTO|NUMERO GRANDE|2020-01-01|2020-01-31|20",
                         "8|0|DESCONTO|CANCELADA|2020-01-01|2020-01-31|0", "40000|1|CODIGO|0000000000111|1900-01-01|1900-01-01|0",
                         "8|1|LISTA|PET SHOP|1900-01-01|1900-01-01|0"}));

    // Empty tables leave the rule table empty; tables named by the settings are read instead.
    QDir(home.path()).mkdir("promo");
    writeDbf(home.filePath("promo/M.DBF"), kMestreDePromocoes, {});
    writeDbf(home.filePath("promo/I.DBF"), kItensDePromocoes, {});
    // One setting is a path relative to the program folder with a backslash, the other an absolute
    // path, so both forms have to resolve.
    qputenv("FAUNORA_PROMOCAO_MST", "promo\\M.DBF");
    qputenv("FAUNORA_PROMOCAO_ITM", home.filePath("promo/I.DBF").toUtf8());
    ImportaRegrasPromocao();
    // The five rules of the first import must be gone, since an import from empty tables still
    // clears what was stored.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM REGRAS_PROMOCAO"), LocalRows{"0"});
}

TEST_F(LegacyPromotions, PricesTakeTheDiscountOfTheirCodeAndModelPromotions)
{
    QList<QVariantList> itens;
    // The order of these rows matters for code 109: promotion 6 names it before promotion 1 does.
    // Moving {1, 4, ...} ahead of {6, 3, ...} would make the PET SHOP rule the first one found and
    // change the expected second price.
    itens << promocaoDoProduto(1, 101, "PET SHOP") << promocaoDoProduto(2, 102, "pet shop")
          << promocaoDoProduto(3, 103, "PET SHOP") << QVariantList{3, 3, "CODIGO", codigo13(104)}
          << QVariantList{4, 1, "CONFIG3", "MOD5"} << QVariantList{5, 1, "CONFIG3", "MOD0"}
          << promocaoDoProduto(6, 105, "DUV OZUZ") << promocaoDoProduto(7, 105, "DUV OZUZ")
          << promocaoDoProduto(8, 106, "PET SHOP") << QVariantList{1, 3, "CODIGO", codigo13(107)}
          << promocaoDoProduto(9, 108, "PET SHOP") << QVariantList{6, 3, "CODIGO", codigo13(109)}
          << QVariantList{1, 4, "CODIGO", codigo13(109)} << promocaoDoProduto(40000, 111, "PET SHOP");
    // Promotion 1 lies in the future: dates make no difference. Promotion 9 has no row of its own.
    tabelas({mestre(1, "PET 15", 15, false, QDate(2099, 1, 1)), mestre(2, "PET 10", 10), mestre(3, "PET 10", 10),
             mestre(4, "MODELO 5", 5), mestre(5, "MODELO 0", 0), mestre(6, "DUV 10", 10), mestre(7, "DUV 15", 15),
             mestre(8, "PET CANCELADA", 30, true), mestre(40000, "PET 20", 20)},
            itens);
    ImportaRegrasPromocao();
    {
        ProdutosLocais db;
        // PR_PREC2 and PR_PREC3 start at 1, a value no case expects, so a price that was not
        // calculated shows up. Product 107 has 7.77 and 6.66 instead, to prove that it is left
        // alone.
        db.execute("INSERT INTO PRCADAST (PR_COD, PR_MODELO, PR_PRECO, PR_PREC2, PR_PREC3) VALUES"
                   " ('101', '', 100, 1, 1), ('102', NULL, 9.99, 1, 1), ('103', 'mod5', 50, 1, 1), ('104', 'MOD0', 20, 1, 1),"
                   " ('105', 'MOD5', 200, 1, 1), ('106', '', 10, 1, 1), ('107', '', NULL, 7.77, 6.66), ('108', '', 30, 1, 1),"
                   " ('109', '', 40, 1, 1), ('111', '', 10, 1, 1), ('VT1', 'MOD5', 12.345, 1, 1)");
    }

    // Eleven products are stored and 107 has no base price, so each calculation reports 10.
    // Products without any discount count too, because their price is still written.
    EXPECT_EQ(CalculaPromocaoPreco2(), 10);
    EXPECT_EQ(CalculaPromocaoPreco3(), 10);

    // Columns are code, second price, third price and the reason. For 103 the second price weighs
    // 10 % against the model's 5 % and takes the smaller, 50 x 0.95 = 47.5. For 105 the third
    // takes the greatest of 10, 15 and 5, 200 x 0.85 = 170.
    const std::tuple<const char*, const char*, const char*, const char*> casos[] = {
        {"101", "85", "100", "PET SHOP 15 %"},
        {"102", "8.99", "9.99", "PET SHOP 10 % of 9.99 (8.991), any case of the list's name"},
        {"103", "47.5", "47.5", "PET SHOP 10 % and a model at 5 %: the smaller; the model's, whatever its list, in the third"},
        {"104", "20", "20", "PET SHOP 10 % and a model at 0 %: the full price"},
        {"105", "190", "170", "DUV OZUZ 10 % and 15 % with a model at 5 %: the greatest in the third; no PET SHOP"},
        {"106", "10", "10", "a cancelled promotion: no discount"},
        {"107", "7.77", "6.66", "no base price: untouched"},
        {"108", "30", "30", "a promotion without its own row: no discount"},
        {"109", "40", "36", "only the first rule naming the code counts for the second price"},
        {"111", "8", "10", "a promotion number past 32767"},
        {"VT1", "11.73", "11.73", "a code that is no number: the model alone, rounded to cents"},
    };
    for (const auto& [codigo, segundo, terceiro, caso] : casos)
        EXPECT_EQ(linhas(QString("SELECT PR_PREC2, PR_PREC3 FROM PRCADAST WHERE PR_COD = '%1'").arg(codigo)),
                  LocalRows{QString("%1|%2").arg(segundo, terceiro).toStdString()})
            << caso;
}

} // namespace
