// The till operators copied from the ERP's `oper` (a FoxPro table with a nullable CPF, made by the
// test) into operadorPDV: what is copied, how, and that a rerun leaves the same table.
#include "batch/OperadoresPDV.h"
#include "core/ProcessContext.h"
#include "platform/Settings.h"
#include "support/CoreDbTest.h"
#include "support/DbfFile.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

const QList<DbfColumn> kCamposOper = {
    {"CODIGO", 'C', 6},   {"NOME", 'C', 30},      {"SENHA", 'C', 8},     {"CPF", 'C', 14, 0, true},
    {"ACESSO", 'C', 6},   {"GERENTE", 'L', 1},    {"ENDERECO", 'C', 30}, {"NUM_ENDERE", 'C', 6},
    {"BAIRRO", 'C', 20},  {"CIDADE", 'C', 20},    {"UF", 'C', 2},        {"CEP", 'C', 9},
    {"DDD", 'C', 3},      {"FONE", 'C', 10},      {"DATANASC", 'D', 8},  {"DATAADMIS", 'D', 8},
    {"INATIVO", 'L', 1, 0, true}};

QVariantList operador(const QString& codigo, const QString& nome, const QVariant& cpf, const QVariant& nascimento = QDate(1990, 1, 2))
{
    return {codigo, nome, "1234", cpf, "A'1", true, "RUA D'OESTE", "12'A", "JARDIM D'ABRIL", "SANTA B'ARBARA", "SP",
            "13000-000", "19", "3232-0000", nascimento, QDate(2020, 5, 6), false};
}

class TillOperators : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.operadorPDV"});
        setProgramFolderForTests(home.path());
        QDir(home.path()).mkdir("superdb");
    }
    void TearDown() override { setProgramFolderForTests(QString()); }
    void oper(const QList<QVariantList>& linhas) const { writeDbf(home.filePath("superdb/oper.dbf"), kCamposOper, linhas); }
    static QStringList tabela()
    {
        return rowsProdutos("SELECT CONCAT_WS('|', IDOPERADORPDV, NOME, IFNULL(SENHA, 'NULL'), IFNULL(CPF, 'NULL'), ACESSO,"
                            " GERENTE, ENDERECO, NUM_ENDERE, BAIRRO, CIDADE, UF, CEP, DDD, FONE, IFNULL(DATANASC, 'NULL'),"
                            " IFNULL(DATAADMIS, 'NULL'), INATIVO) FROM faunoradb4.operadorPDV ORDER BY IDOPERADORPDV");
    }

    TempProgramFolder home;
};

TEST_F(TillOperators, OperatorsWithACpfAreCopiedWithoutTheirPasswordsAndApostrophes)
{
    // An older copy still holds a password in the clear: it goes too.
    execClientes("INSERT INTO operadorPDV (IDOPERADORPDV, NOME, SENHA, CPF) VALUES ('001', 'VELHO', '9999', '1')");
    QVariantList semDatas = operador("003", "CAIXA SEM CPF", "", QVariant());
    semDatas[15] = QVariant();
    semDatas[16] = QVariant(); // a NULL logical reads as false
    oper({operador("001", "JOAO D'AVILA", "11122233344"), operador("002", "SEM CPF", QVariant()), semDatas});
    QWidget janela;

    SobeOperadoresPDV(&janela);

    const QStringList esperado{
        "001|JOAO DAVILA|NULL|11122233344|A'1|1|RUA DOESTE|12A|JARDIM DABRIL|SANTA BARBARA|SP|13000-000|19|3232-0000|1990-01-02|2020-05-06|0",
        "003|CAIXA SEM CPF|NULL||A'1|1|RUA DOESTE|12A|JARDIM DABRIL|SANTA BARBARA|SP|13000-000|19|3232-0000|NULL|NULL|0"};
    EXPECT_EQ(tabela(), esperado);
    EXPECT_EQ(janela.windowTitle(), "CAIXA SEM CPF");

    SobeOperadoresPDV(nullptr);
    EXPECT_EQ(tabela(), esperado) << "a second run leaves the same table";

    // A changed record overwrites every column but the key; an operator gone from the ERP stays.
    QVariantList mudou = operador("001", "JOAO DA SILVA", "11122233344");
    mudou[16] = true;
    oper({mudou});
    SobeOperadoresPDV(nullptr);
    const QStringList depois = tabela();
    ASSERT_EQ(depois.size(), 2);
    EXPECT_TRUE(depois[0].startsWith("001|JOAO DA SILVA|NULL|11122233344|")) << depois[0].toStdString();
    EXPECT_TRUE(depois[0].endsWith("|1")) << depois[0].toStdString();
    EXPECT_EQ(depois[1], esperado[1]);
}

// The ERP's table holds NULLs (a NULL CPF is why an operator is left out): a NULL name or code is
// the empty text, as the other empty fields are, and stops neither that operator nor the copy.
TEST_F(TillOperators, ANullNameOrCodeIsCopiedAsTheEmptyText)
{
    QList<DbfColumn> campos = kCamposOper;
    campos[0].nullable = true;
    campos[1].nullable = true;
    QVariantList semNome = operador("002", "", "22233344455"), semCodigo = operador("", "SEM CODIGO", "33344455566");
    semNome[1] = QVariant();
    semCodigo[0] = QVariant();
    writeDbf(home.filePath("superdb/oper.dbf"), campos, {operador("001", "ANA", "11122233344"), semNome, semCodigo});

    SobeOperadoresPDV(nullptr);

    EXPECT_EQ(rowsProdutos("SELECT CONCAT(IDOPERADORPDV, '|', NOME, '|', CPF) FROM faunoradb4.operadorPDV ORDER BY CPF"),
              QStringList({"001|ANA|11122233344", "002||22233344455", "|SEM CODIGO|33344455566"}));
}

TEST_F(TillOperators, AnOperatorThatDoesNotFitIsLeftOutAndTheOthersAreCopied)
{
    qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
    QList<DbfColumn> campos = kCamposOper;
    campos[3].length = 20;
    writeDbf(home.filePath("superdb/oper.dbf"), campos,
             {operador("001", "ANA", "111.222.333-44-55"), operador("002", "BIA", "22233344455")});
    SobeOperadoresPDV(nullptr);
    qunsetenv("FAUNORA_RUN_LOG");
    EXPECT_EQ(rowsProdutos("SELECT IDOPERADORPDV FROM faunoradb4.operadorPDV"), QStringList({"002"}));
    QFile log(home.filePath("run.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Operador 001 (ANA) n\xc3\xa3o copiado: CPF: texto acima do limite de 14 caracteres"));
}

} // namespace
