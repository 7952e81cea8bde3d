#include "platform/DbfTable.h"

#include "support/DbfFile.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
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

// Memo fields that all name one large memo cost that memo once; blocks that lie inside one another
// (each with a header of its own reaching to the end of the file) are a damaged memo file, found
// before they hold more bytes than the file.
TEST(DbfTable, AMemoIsReadOnceAndMemosNeverHoldMoreThanTheirFile)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("clientes.dbf");
    const QString memoLonga = QString("x").repeated(1024 * 1024);
    QList<QVariantList> linhas{{1.0, memoLonga}};
    for (int i = 2; i <= 1500; ++i)
        linhas << QVariantList{double(i), QVariant()};
    faunora::test::writeDbfWithMemos(arquivo, {{"CODIGO", 'N', 6}, {"OBS", 'M'}}, linhas,
                                     faunora::test::DbfMemoKind::VisualFoxPro, "fpt");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const int cabecalho = qFromLittleEndian<quint16>(bytes.constData() + 8),
              registro = qFromLittleEndian<quint16>(bytes.constData() + 10);
    const qsizetype campoObs = 1 + 6;
    const QByteArray bloco = bytes.mid(cabecalho + campoObs, 4);
    for (int r = 1; r < 1500; ++r)
        bytes.replace(cabecalho + r * registro + campoObs, 4, bloco);
    f.seek(0);
    f.write(bytes);
    f.close();

    DbfTable t;
    QString erro;
    ASSERT_TRUE(t.read(arquivo, &erro)) << erro.toStdString();
    ASSERT_EQ(t.records().size(), 1500);
    const QString primeira = t.records().first()[1].toString(), ultima = t.records().last()[1].toString();
    EXPECT_EQ(ultima, memoLonga);
    EXPECT_EQ(ultima.constData(), primeira.constData()); // one text, not 1,500 copies

    // Blocks of 64 bytes, each opening a memo that runs to the end of the file; record r names block r.
    constexpr int kBlocos = 1500;
    QByteArray memos(512, '\0');
    qToBigEndian<quint32>(8 + kBlocos, memos.data());
    qToBigEndian<quint16>(64, memos.data() + 6);
    const qint64 fim = 512 + 64 * kBlocos;
    for (int b = 0; b < kBlocos; ++b) {
        QByteArray cabecalhoDoBloco(8, '\0');
        qToBigEndian<quint32>(1, cabecalhoDoBloco.data());
        qToBigEndian<quint32>(quint32(fim - memos.size() - 8), cabecalhoDoBloco.data() + 4);
        memos += cabecalhoDoBloco + QByteArray(56, 'x');
    }
    QFile fpt(dir.filePath("clientes.fpt"));
    ASSERT_TRUE(fpt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fpt.write(memos);
    fpt.close();
    for (int r = 0; r < kBlocos; ++r) {
        QByteArray numero(4, '\0');
        qToLittleEndian<quint32>(quint32(8 + r), numero.data());
        bytes.replace(cabecalho + r * registro + campoObs, 4, numero);
    }
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    EXPECT_FALSE(t.read(arquivo, &erro));
    EXPECT_EQ(erro, QString("Memorando do registro 2 da tabela %1 danificado").arg(arquivo));
}

// A table read for some of its fields: fields() lists those, in the table's order, and each record
// holds their values alone; the others are never decoded (a date that is no date goes unnoted, a memo
// unread, so the memo file is not needed), and a name the table lacks is passed over.
TEST(DbfTable, OnlyTheFieldsKeptAreRead)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("produto.dbf");
    faunora::test::writeDbfWithMemos(arquivo,
                                     {{"CODIGO", 'I'}, {"DESCR", 'C', 20, 0, true}, {"OBS", 'M'}, {"INICIO", 'D', 8},
                                      {"PRECO", 'N', 8, 2, true}},
                                     {{1, "RACAO", "memo", "20231301", QVariant()},
                                      {2, QVariant(), QVariant(), QDate(2026, 3, 15), 9.5},
                                      {3, "AREIA", "outra", "20231301", 4.25}},
                                     faunora::test::DbfMemoKind::VisualFoxPro, "fpt");
    DbfTable t;
    QString erro;
    ASSERT_TRUE(t.read(arquivo, &erro, {"preco", "AUSENTE", "Descr"})) << erro.toStdString();
    ASSERT_EQ(t.fields().size(), 2);
    EXPECT_EQ(t.fields()[0].name, "DESCR");
    EXPECT_EQ(t.fields()[1].name, "PRECO");
    EXPECT_EQ(t.field("preco"), 1);
    EXPECT_EQ(t.field("CODIGO"), -1);
    const QList<QVariantList> esperados{{"RACAO", QVariant()}, {QVariant(), 9.5}, {"AREIA", 4.25}}; // NULLs by their own flag
    EXPECT_EQ(t.records(), esperados);
    EXPECT_TRUE(t.notes().isEmpty()); // INICIO is not read

    QFile::remove(dir.filePath("produto.fpt"));
    ASSERT_TRUE(t.read(arquivo, &erro, {"CODIGO", "INICIO"})) << erro.toStdString();
    EXPECT_EQ(t.records()[1], (QVariantList{2, QDate(2026, 3, 15)}));
    EXPECT_EQ(t.notes().size(), 1);
    EXPECT_FALSE(t.read(arquivo, &erro, {"OBS"}));
    EXPECT_TRUE(erro.startsWith("O arquivo de memorandos")) << erro.toStdString();

    ASSERT_TRUE(t.read(arquivo, &erro, {"AUSENTE"}));
    EXPECT_TRUE(t.fields().isEmpty());
    EXPECT_EQ(t.records().size(), 3);
}

// The header must fit the file: a table cut short, or whose header claims more than its bytes hold,
// is damaged, never a shorter table; so is one whose header counts fewer records than follow it, or
// with a field of no length. What follows the last record and is no record (the end mark, padding of
// end marks or zeros, however long) does not count.
TEST(DbfTable, AHeaderThatDoesNotFitTheFileIsADamagedTable)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("produto.dbf");
    QList<QVariantList> linhas;
    for (int i = 1; i <= 7; ++i)
        linhas << QVariantList{double(i), QString("PRODUTO %1").arg(i)};
    writeDbf(arquivo, {{"CODIGO", 'N', 8}, {"NOME", 'C', 20}}, linhas);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    f.close();
    const int cabecalho = qFromLittleEndian<quint16>(inteiro.constData() + 8), registro = 1 + 8 + 20;
    ASSERT_EQ(inteiro.size(), cabecalho + 7 * registro + 1);
    const auto com = [&](int posicao, QByteArray bytes) {
        QByteArray b = inteiro;
        b.replace(posicao, bytes.size(), bytes);
        return b;
    };
    const auto grava = [&](const QByteArray& bytes) {
        QFile g(arquivo);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(bytes);
    };

    const struct {
        const char* caso;
        QByteArray bytes;
    } danificadas[] = {
        {"cut after its first record", inteiro.left(cabecalho + registro)},
        {"cut after its first record, end mark kept", inteiro.left(cabecalho + registro) + '\x1A'},
        {"cut in its last record", inteiro.left(inteiro.size() - 15)},
        {"record length 65535", com(10, QByteArray("\xFF\xFF", 2))},
        {"one record more than the file holds", com(4, QByteArray("\x08\x00\x00\x00", 4))},
        {"counts none of its seven records", com(4, QByteArray("\x00\x00\x00\x00", 4))},
        {"counts one of its seven records", com(4, QByteArray("\x01\x00\x00\x00", 4))},
        {"counts six, the seventh after them", com(4, QByteArray("\x06\x00\x00\x00", 4)).left(inteiro.size() - 1)},
        {"a count of four thousand million", com(4, QByteArray("\xFF\xFF\xFF\xFF", 4))},
        {"header length past the file", com(8, QByteArray("\xFF\x7F", 2))},
        {"record shorter than its fields", com(10, QByteArray("\x03\x00", 2))},
        {"record length 0", com(10, QByteArray("\x00\x00", 2))},
        {"only part of the header", inteiro.left(20)},
        {"a field of no length", com(32 + 32 + 16, QByteArray(1, '\0'))},
    };
    DbfTable t;
    for (const auto& d : danificadas) {
        grava(d.bytes);
        // The whole header is checked however few fields are read.
        for (const QStringList& campos : {QStringList(), QStringList{"CODIGO"}}) {
            QString erro;
            EXPECT_FALSE(t.read(arquivo, &erro, campos)) << d.caso;
            EXPECT_EQ(erro, QString("Tabela %1 danificada").arg(arquivo)) << d.caso;
            EXPECT_TRUE(t.records().isEmpty() && t.fields().isEmpty()) << d.caso;
        }
    }

    const struct {
        const char* caso;
        QByteArray bytes;
    } inteiras[] = {
        {"as written, end mark included", inteiro},
        {"without the end mark", inteiro.left(inteiro.size() - 1)},
        {"end mark and padding", inteiro + QByteArray(3, '\0')},
        {"padding of almost a record", inteiro + QByteArray(registro - 2, '\x1A')},
        {"200 bytes of end marks after it", inteiro + QByteArray(200, '\x1A')},
        {"200 zeros after it", inteiro.left(inteiro.size() - 1) + QByteArray(200, '\0')},
    };
    for (const auto& c : inteiras) {
        grava(c.bytes);
        QString erro;
        ASSERT_TRUE(t.read(arquivo, &erro)) << c.caso << ": " << erro.toStdString();
        ASSERT_EQ(t.records().size(), 7) << c.caso;
        EXPECT_EQ(t.records()[6][1].toString(), "PRODUTO 7") << c.caso;
    }
    EXPECT_FALSE(t.read(dir.filePath("nao-existe.dbf")));
}

// A date field whose text is no date reads as no value, and the run log names the table, the field
// and the records: one line per field, its first records and how many.
TEST(DbfTable, ADateThatIsNoDateIsNamedInTheRunLog)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("precosnc.dbf"), log = dir.filePath("run.log");
    QList<QVariantList> linhas{{1.0, QDate(2026, 3, 15), "20231301"},
                               {2.0, "20231301", QVariant()},
                               {3.0, "00000000", "2023\x01" "1"},
                               {4.0, QVariant(), "20230230"}};
    for (int i = 5; i <= 9; ++i)
        linhas << QVariantList{double(i), QDate(2026, 1, i), QString("2023%1").arg(i, 4, 10, QChar('9'))};
    writeDbf(arquivo, {{"CODIGO", 'N', 4}, {"INICIO", 'D', 8}, {"FIM", 'D', 8}}, linhas, {3});
    qputenv("FAUNORA_RUN_LOG", log.toUtf8());
    DbfTable t;
    QString erro;
    const bool lida = t.read(arquivo, &erro);
    qunsetenv("FAUNORA_RUN_LOG");
    ASSERT_TRUE(lida) << erro.toStdString();

    ASSERT_EQ(t.records().size(), 8); // the fourth is deleted: its bad date is not read
    EXPECT_EQ(t.records()[0][1].toDate(), QDate(2026, 3, 15));
    for (int r : {0, 1, 2, 4})
        EXPECT_FALSE(t.records()[r][2].isValid()) << r; // never a wrong date
    EXPECT_FALSE(t.records()[1][1].isValid());
    EXPECT_FALSE(t.records()[2][1].isValid()); // zeros: an empty date, not noted
    const QStringList esperadas{
        QString("Tabela %1: o campo INICIO do registro 2 (\"20231301\") não é uma data; lido como vazio").arg(arquivo),
        QString("Tabela %1: o campo FIM não é uma data em 7 registros, lidos como vazios: registro 1 (\"20231301\"), "
                "registro 3 (\"2023?1\"), registro 5 (\"20239995\"), registro 6 (\"20239996\"), registro 7 (\"20239997\") e mais 2")
            .arg(arquivo)};
    EXPECT_EQ(t.notes(), esperadas);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList escritas = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(escritas.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(escritas[i].endsWith(esperadas[i])) << escritas[i].toStdString();

    // Read again, the notes are the new read's own.
    writeDbf(arquivo, {{"CODIGO", 'N', 4}, {"INICIO", 'D', 8}}, {{1.0, QDate(2026, 3, 15)}});
    ASSERT_TRUE(t.read(arquivo));
    EXPECT_TRUE(t.notes().isEmpty());
}

} // namespace
