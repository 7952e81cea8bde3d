#include "platform/DbfTable.h"

#include "support/DbfFile.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using faunora::test::writeDbf;

namespace {

TEST(DbfTable, TypedValuesDeletedRecordsSkipped)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("t.dbf");
    writeDbf(arquivo, {{"CODIGO", 'N', 8}, {"nome", 'C', 12}, {"INICIO", 'D', 8}, {"PRECO", 'N', 10, 2}, {"ATIVO", 'L', 1}},
             {{12.0, QString::fromUtf8("RAÇÃO"), QDate(2026, 3, 15), 12.5, true},
              {13.0, "APAGADO", QDate(2026, 3, 16), 1.0, false},
              {14.0, QVariant(), QVariant(), QVariant(), QVariant()}},
             {1});
    DbfTable t;
    QString erro;
    ASSERT_TRUE(t.read(arquivo, &erro)) << erro.toStdString();
    EXPECT_EQ(t.field("Nome"), 1);
    EXPECT_EQ(t.field("x"), -1);
    ASSERT_EQ(t.records().size(), 2);
    const QVariantList& a = t.records()[0];
    EXPECT_EQ(a[0], QVariant(12.0));
    EXPECT_EQ(a[1].toString(), QString::fromUtf8("RAÇÃO"));
    EXPECT_EQ(a[2].toDate(), QDate(2026, 3, 15));
    EXPECT_DOUBLE_EQ(a[3].toDouble(), 12.5);
    EXPECT_EQ(a[4], QVariant(true));
    // A blank text is the empty text (not a NULL); blank numbers, dates and logicals are no value.
    EXPECT_TRUE(t.records()[1][1].isValid());
    EXPECT_FALSE(t.records()[1][1].isNull());
    EXPECT_EQ(t.records()[1][1].toString(), QString());
    for (int c = 2; c < 5; ++c)
        EXPECT_FALSE(t.records()[1][c].isValid()) << c;
}

// FoxPro tables as the tills and the ERP write them: header 0x30 with its backlink area, the binary
// kinds, nullable fields with their hidden null flags, a deleted record and an accented text.
TEST(DbfTable, FoxProBinaryKindsAndNullFlags)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("produto.dbf");
    const QDateTime alterado(QDate(2026, 3, 15), QTime(14, 5, 9, 250));
    writeDbf(arquivo,
             {{"CODIGO", 'I'}, {"DESCR", 'C', 30}, {"PRECO", 'Y'}, {"CUSTO", 'B', 8, 4}, {"ALTERADO", 'T'},
              {"CADASTRO", 'D', 8}, {"ATIVO", 'L', 1}, {"CPF", 'C', 14, 0, true}, {"PESO", 'N', 8, 3, true}},
             {{123, QString::fromUtf8("RAÇÃO GATO CASTRADO"), 12.504, 7.125, alterado, QDate(2025, 1, 2), true, QVariant(), 1.5},
              {9, "APAGADO", 1.0, 1.0, alterado, QDate(2025, 1, 2), true, "1", 1.0},
              {2147483647, "", -0.0001, -1e10, QVariant(), QVariant(), false, "", QVariant()}},
             {1});
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_EQ(quint8(bytes[0]), 0x30);

    DbfTable t;
    QString erro;
    ASSERT_TRUE(t.read(arquivo, &erro)) << erro.toStdString();
    ASSERT_EQ(t.fields().size(), 9); // the null flags stay hidden
    EXPECT_EQ(t.fields()[2].type, 'Y');
    ASSERT_EQ(t.records().size(), 2);
    const QVariantList& a = t.records()[0];
    EXPECT_EQ(a[0].typeId(), QMetaType::Int);
    EXPECT_EQ(a[0].toInt(), 123);
    EXPECT_EQ(a[1].toString(), QString::fromUtf8("RAÇÃO GATO CASTRADO"));
    EXPECT_DOUBLE_EQ(a[2].toDouble(), 12.504);
    EXPECT_DOUBLE_EQ(a[3].toDouble(), 7.125);
    EXPECT_EQ(a[4].toDateTime(), alterado);
    EXPECT_EQ(a[5].toDate(), QDate(2025, 1, 2));
    EXPECT_EQ(a[6], QVariant(true));
    EXPECT_FALSE(a[7].isValid()); // NULL
    EXPECT_DOUBLE_EQ(a[8].toDouble(), 1.5);
    const QVariantList& b = t.records()[1];
    EXPECT_EQ(b[0].toInt(), 2147483647);
    EXPECT_TRUE(b[1].isValid());
    EXPECT_DOUBLE_EQ(b[2].toDouble(), -0.0001);
    EXPECT_DOUBLE_EQ(b[3].toDouble(), -1e10);
    EXPECT_FALSE(b[4].isValid()); // an empty date and time
    EXPECT_EQ(b[6], QVariant(false));
    EXPECT_TRUE(b[7].isValid()); // blank, not NULL
    EXPECT_EQ(b[7].toString(), QString());
    EXPECT_FALSE(b[8].isValid());

    // A binary field whose length is not its kind's is a damaged table.
    QByteArray curto = bytes;
    curto[32 + 16] = 3;
    QFile g(arquivo);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
    g.write(curto);
    g.close();
    EXPECT_FALSE(t.read(arquivo, &erro));
    EXPECT_TRUE(erro.endsWith("danificada")) << erro.toStdString();
}

TEST(DbfTable, MemoFieldsReadTheirTextFromTheMemoFile)
{
    using faunora::test::DbfMemoKind;
    const QString longo = QString("linha de observação ").repeated(40); // several blocks
    const struct {
        DbfMemoKind kind;
        const char* suffix;
    } casos[] = {{DbfMemoKind::FoxPro2, "FPT"},
                 {DbfMemoKind::VisualFoxPro, "fpt"},
                 {DbfMemoKind::DBaseIII, "dbt"},
                 {DbfMemoKind::DBaseIV, "DBT"}};
    for (const auto& c : casos) {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("clientes.dbf");
        faunora::test::writeDbfWithMemos(arquivo, {{"CODIGO", 'N', 6}, {"OBS", 'M'}, {"NOME", 'C', 10}},
                                         {{1.0, QString::fromUtf8("Alergia a frango; não dar petiscos."), "REX"},
                                          {2.0, QVariant(), "MEL"},
                                          {3.0, longo, "TOM"}},
                                         c.kind, c.suffix);
        DbfTable t;
        QString erro;
        ASSERT_TRUE(t.read(arquivo, &erro)) << c.suffix << ": " << erro.toStdString();
        ASSERT_EQ(t.records().size(), 3);
        EXPECT_EQ(t.records()[0][1].toString(), QString::fromUtf8("Alergia a frango; não dar petiscos.")) << c.suffix;
        EXPECT_FALSE(t.records()[1][1].isValid()) << c.suffix;
        EXPECT_EQ(t.records()[2][1].toString(), longo) << c.suffix;
        EXPECT_EQ(t.records()[2][2].toString(), "TOM") << c.suffix;

        // A memo file cut short, or none at all, refuses the table with a message.
        const QString memo = dir.filePath(QString("clientes.") + c.suffix);
        QFile::resize(memo, QFileInfo(memo).size() - 600);
        EXPECT_FALSE(t.read(arquivo, &erro)) << c.suffix;
        EXPECT_TRUE(erro.endsWith("danificado") && erro.contains("clientes.")) << erro.toStdString();
        QFile::remove(memo);
        EXPECT_FALSE(t.read(arquivo, &erro));
        EXPECT_EQ(erro, QString::fromUtf8("O arquivo de memorandos (.fpt ou .dbt) da tabela %1 não foi encontrado").arg(arquivo));
    }
}

TEST(DbfTable, DamagedFilesFailCleanly)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("t.dbf");
    writeDbf(arquivo, {{"CODIGO", 'N', 8}, {"NOME", 'C', 20}}, {{1.0, "A"}, {2.0, "B"}, {3.0, "C"}});
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    f.close();
    const auto grava = [&](const QByteArray& bytes) {
        QFile g(arquivo);
        EXPECT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(bytes);
    };
    DbfTable t;
    // Cut in the middle of the last record: the whole records are kept.
    grava(inteiro.left(inteiro.size() - 15));
    ASSERT_TRUE(t.read(arquivo));
    EXPECT_EQ(t.records().size(), 2);
    // A header longer than the file, a record shorter than its fields, a file too short, none at all.
    QByteArray cabecalho = inteiro;
    cabecalho[8] = char(0xFF);
    cabecalho[9] = char(0x7F);
    QByteArray registro = inteiro;
    registro[10] = 3;
    registro[11] = 0;
    for (const QByteArray& ruim : {cabecalho, registro, inteiro.left(20)}) {
        grava(ruim);
        QString erro;
        EXPECT_FALSE(t.read(arquivo, &erro));
        EXPECT_TRUE(erro.startsWith("Tabela ")) << erro.toStdString();
    }
    EXPECT_FALSE(t.read(dir.filePath("nao-existe.dbf")));
}

} // namespace
