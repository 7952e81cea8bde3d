// What an .xls costs to read is bounded by what it may keep: every record the reader reads, repeated
// past the budget with long texts in it, is refused as too large or read, in bounded time and memory;
// a record longer than its version allows is damage; format codes are classified in one pass each.
#include "platform/Workbook.h"
#include "platform/XlsNumberFormats.h"

#include "fuzz/WorkbookChecks.h"
#include "fuzz/repeats/XlsRepeats.h"
#include "support/ReadBudget.h"
#include "support/Workbooks.h"
#include "support/XlsBytes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <random>

using namespace faunora;
using namespace faunora::test;

namespace {

constexpr double kMaxSeconds = 20;
constexpr int64_t kMaxPeakMiB = 300;

// Opens the file and reads the cells of every sheet; the message of the refusal, if any.
std::optional<QString> leXls(const QString& caminho)
{
    try {
        const Workbook pasta = Workbook::open(caminho);
        for (const QString& nome : pasta.sheetNames())
            pasta.sheet(nome).rows();
        return std::nullopt;
    } catch (const WorkbookError& e) {
        return e.text();
    }
}

// Reads the file once, measured, and holds the read to the time and memory limits.
std::optional<QString> leMedido(const QString& caminho, const QString& caso)
{
    std::optional<QString> recusa;
    const ReadCost custo = measureRead([&] { recusa = leXls(caminho); });
    std::printf("%-60s %7.2f s %5lld MiB\n", qPrintable(caso), custo.seconds, static_cast<long long>(custo.peakGrowthMiB));
    EXPECT_LE(custo.seconds, kMaxSeconds) << caso.toStdString();
    EXPECT_LE(custo.peakGrowthMiB, kMaxPeakMiB) << caso.toStdString();
    return recusa;
}

QString ilegivel(const QString& caminho) { return QString::fromUtf8("Não foi possível ler a planilha %1.").arg(caminho); }

// Limits set for a test and restored after it.
struct LimitesDeTeste {
    LimitesDeTeste(qint64 celulas, qint64 caracteres)
    {
        setWorkbookCellLimitForTests(celulas);
        setWorkbookTextLimitForTests(caracteres);
    }
    ~LimitesDeTeste()
    {
        setWorkbookCellLimitForTests(std::nullopt);
        setWorkbookTextLimitForTests(std::nullopt);
    }
};

// Every generated file: one past the budget is refused as too large (the workbook, or its one sheet
// for its cells), any other read whole; each within the time and memory limits.
TEST(XlsBounds, RepeatedRecordsAreRefusedOrReadWithinTheBudget)
{
    constexpr qint64 celulas = 100000, caracteres = 4000000;
    const LimitesDeTeste limites(celulas, caracteres);
    XlsRepeatPlan plano;
    plano.times = celulas + 1; // past the cells, and past the 100,000 entries of a workbook's directory
    plano.textLength = 64;
    plano.records = 4 * celulas + 65536 + 1;
    plano.strings = workbookSharedStringLimit() + 1;
    ASSERT_GT(plano.times * plano.textLength, caracteres);
    QTemporaryDir dir;
    int i = 0;
    for (const XlsRepeat& r : xlsRepeats(plano)) {
        SCOPED_TRACE(r.name.toStdString());
        const QString caminho = writeBytes(dir, QString("repete-%1.xls").arg(++i), r.file());
        const std::optional<QString> recusa = leMedido(caminho, r.name);
        if (r.pastBudget) {
            ASSERT_TRUE(recusa.has_value());
            EXPECT_TRUE(isWorkbookRefusal(*recusa, caminho, {"Dados"}) && *recusa != ilegivel(caminho)) << recusa->toStdString();
        } else {
            EXPECT_FALSE(recusa.has_value()) << recusa.value_or(QString()).toStdString();
        }
    }
}

// The workbook the bound was missing for: one number format of thousands of characters that twenty
// thousand cell formats name, read in the time of its bytes; a format code longer than a record
// holds is damage, as is any record longer than its version allows.
TEST(XlsBounds, RecordsAreNoLongerThanTheirVersionAllows)
{
    QTemporaryDir dir;
    const auto planilha = [](int versao, const QByteArray& globais, const QByteArray& celulas) {
        const QByteArray stream =
            biffWorkbookStream(versao, biffCellFormats(versao, {}) + globais, {{QStringLiteral("Dados"), celulas}});
        return versao == 8 ? compoundDocument("Workbook", stream, 12) : compoundDocument("Book", stream, 12);
    };
    const QByteArray umNumero = biffNumber(0, 0, 15, 1);
    const QByteArray formatoLongo = biffNumberFormat(8, 164, QString(4100, '_'));
    ASSERT_LE(formatoLongo.size() - 4, 8224);
    QList<quint16> vinteMil(20000, 164);
    const QByteArray formatos = biffCellFormats(8, vinteMil).mid(16 * 24);
    const QString muitosFormatos = writeBytes(dir, "muitos-formatos.xls", planilha(8, formatoLongo + formatos, biffNumber(0, 0, 16, 2.5)));
    EXPECT_FALSE(leMedido(muitosFormatos, "20.000 formatos de célula com um formato longo").has_value());
    EXPECT_EQ(Workbook::open(muitosFormatos).sheet("Dados").rows().value(0).value(0), QVariant(2.5));

    const struct {
        const char* nome;
        QByteArray bytes;
        bool lida;
    } casos[] = {
        {"biff8-8224.xls", planilha(8, {}, umNumero + biffRecord(0x0208, QByteArray(8224, 'x'))), true},
        {"biff8-8225.xls", planilha(8, {}, umNumero + biffRecord(0x0208, QByteArray(8225, 'x'))), false},
        {"biff5-2080.xls", planilha(5, {}, umNumero + biffRecord(0x0208, QByteArray(2080, 'x'))), true},
        {"biff5-2081.xls", planilha(5, {}, umNumero + biffRecord(0x0208, QByteArray(2081, 'x'))), false},
        {"biff5-primeira-parte-2081.xls", planilha(5, biffRecord(0x0042, le16(1252) + QByteArray(2079, 'x')), umNumero), false},
        {"formato-de-65000.xls", planilha(8, biffNumberFormat(8, 164, QString(65000, '_')), umNumero), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = writeBytes(dir, c.nome, c.bytes);
        const std::optional<QString> recusa = leMedido(caminho, c.nome);
        if (c.lida)
            EXPECT_FALSE(recusa.has_value()) << recusa.value_or(QString()).toStdString();
        else
            EXPECT_EQ(recusa, ilegivel(caminho));
    }
}

// A file larger than any workbook within the budget is refused before it is read.
TEST(XlsBounds, AFileLargerThanAnyWorkbookWithinTheBudgetIsNotRead)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("enorme.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(compoundDocument("Workbook", biffWorkbookStream(8, biffCellFormats(8, {}), {{"Dados", biffNumber(0, 0, 15, 1)}})));
    ASSERT_TRUE(f.resize((qint64(128) << 20) + 1)); // sparse: no disk taken
    f.close();
    EXPECT_EQ(leMedido(f.fileName(), "arquivo de 128 MiB"), workbookTooLargeMessage(f.fileName(), WorkbookLimit::FileBytes));
}

// Rows of 256 numbers in multiple-RK records, `count` cells at least, under a header row of names.
QByteArray linhasDeNumeros(qint64 count)
{
    QByteArray cells = biffLabel(8, 0, 0, "Codigo") + biffLabel(8, 0, 1, "Valor");
    for (quint16 r = 1; qint64(r - 1) * 256 < count; ++r)
        cells += biffMultipleRk(r, 0, QList<quint32>(256, 0x3FF80000));
    return cells;
}

// A sheet's cells are read when it is asked for, and only they are charged: an orders sheet beside a
// sheet that the two together would pass the workbook's cells is read alone; asked for as well, the
// large one refuses the file, and alone it is read.
TEST(XlsBounds, OnlyTheSheetsAskedForAreReadAndCharged)
{
    QTemporaryDir dir;
    const QByteArray stream = biffWorkbookStream(8, biffCellFormats(8, {}),
                                                 {{"Pedidos", linhasDeNumeros(20000)}, {"Grande", linhasDeNumeros(990000)}});
    const QString caminho = writeBytes(dir, "duas-abas.xls", compoundDocument("Workbook", stream, 12));
    std::optional<Workbook> pasta;
    const ReadCost custo = measureRead([&] {
        pasta = Workbook::open(caminho);
        EXPECT_EQ(pasta->sheet("Pedidos").rowCount(), 79);
    });
    std::printf("%-60s %7.2f s %5lld MiB\n", "só a aba de pedidos", custo.seconds, static_cast<long long>(custo.peakGrowthMiB));
    EXPECT_LE(custo.peakGrowthMiB, 50);
    EXPECT_EQ(pasta->sheetNames(), (QStringList{"Pedidos", "Grande"}));
    try {
        pasta->sheet("Grande");
        ADD_FAILURE();
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), workbookTooLargeMessage(caminho, WorkbookLimit::Cells));
    }
    std::optional<QString> recusa;
    const ReadCost grande = measureRead([&] {
        try {
            EXPECT_EQ(Workbook::open(caminho).sheet("Grande").rowCount(), 3868);
        } catch (const WorkbookError& e) {
            recusa = e.text();
        }
    });
    std::printf("%-60s %7.2f s %5lld MiB\n", "só a aba grande", grande.seconds, static_cast<long long>(grande.peakGrowthMiB));
    EXPECT_FALSE(recusa.has_value()) << recusa.value_or(QString()).toStdString();
    EXPECT_LE(grande.seconds, kMaxSeconds);
    EXPECT_LE(grande.peakGrowthMiB, kMaxPeakMiB);
}

// The shared strings are one table for every sheet: an orders sheet of 20,000 cells beside one whose
// 990,000 texts share the table with them was refused as a workbook past its cells, though the sheet
// asked for holds 20,000. The table is counted on its own limit and the file reads.
TEST(XlsBounds, ASheetBesideAnotherOfManyTextsReads)
{
    QTemporaryDir dir;
    constexpr quint32 outros = 990000, pedidos = 20000;
    QByteArray celulas;
    for (quint32 i = 0; i < pedidos; ++i)
        celulas += biffLabelShared(quint16(i / 256), quint16(i % 256), outros + i);
    QByteArray grande;
    for (quint32 i = 0; i < 256; ++i)
        grande += biffLabelShared(0, quint16(i), i);
    const QByteArray stream = biffWorkbookStream(8, biffCellFormats(8, {}) + xlsrepeat::sharedStrings(outros + pedidos, "texto"),
                                                 {{"pedidos", celulas}, {"outra", grande}});
    const QString caminho = writeBytes(dir, "textos.xls", compoundDocument("Workbook", stream, 12));
    qint64 lidas = 0;
    const ReadCost custo = measureRead([&] {
        const Workbook pasta = Workbook::open(caminho);
        for (const WorkbookSheet::Row& linha : pasta.sheet("pedidos").rows())
            lidas += linha.size();
    });
    std::printf("%-60s %7.2f s %5lld MiB\n", "pedidos ao lado de 990.000 textos", custo.seconds,
                static_cast<long long>(custo.peakGrowthMiB));
    EXPECT_EQ(lidas, pedidos);
    EXPECT_LE(custo.seconds, kMaxSeconds);
    EXPECT_LE(custo.peakGrowthMiB, kMaxPeakMiB);
}

// A sheet's part ends where the next begins: a sheet whose record reaches past that, or whose EOF is
// missing so that its records run on into the next sheet's, makes the file unreadable when it is read,
// while the sheet after it reads sound until then; from then on no sheet of it is given.
TEST(XlsBounds, DamageInASheetIsFoundWhenTheSheetIsRead)
{
    QTemporaryDir dir;
    const QByteArray numero = biffNumber(0, 0, 15, 1);
    const QByteArray fim = biffRecord(0x000A, {});
    const QByteArray sa = biffWorkbookStream(8, biffCellFormats(8, {}), {{"B", numero}, {"A", numero}});
    const qsizetype primeiroNumero = sa.indexOf(numero);
    const struct {
        const char* nome;
        qsizetype em;
        QByteArray novo;
    } casos[] = {{"registro-sobre-a-proxima.xls", primeiroNumero + 2, le16(0x0100)},
                 {"sem-fim.xls", primeiroNumero + numero.size(), le16(0x0208)}};
    ASSERT_EQ(sa.mid(primeiroNumero + numero.size(), 4), fim);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = writeBytes(dir, c.nome, compoundDocument("Workbook", QByteArray(sa).replace(c.em, 2, c.novo), 12));
        const Workbook pasta = Workbook::open(caminho);
        EXPECT_EQ(pasta.sheet("A").value(-1, 0), QVariant(1.0));
        try {
            pasta.sheet("B");
            ADD_FAILURE();
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.text(), ilegivel(caminho));
        }
        EXPECT_EQ(leXls(caminho), ilegivel(caminho));
        try {
            pasta.sheet("A");
            ADD_FAILURE();
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.text(), ilegivel(caminho));
        }
    }
}

// A row of 256 numbers in one multiple-RK record, every cell of cell format `formato`; the number of
// each column is `centesimos(column)` hundredths.
QByteArray linhaDeCentesimos(quint16 linha, quint16 formato, const std::function<qint32(int)>& centesimos)
{
    QByteArray dados = le16(linha) + le16(0);
    for (int c = 0; c < 256; ++c)
        dados += le16(formato) + le32(quint32(centesimos(c)) << 2 | 0x3);
    return biffRecord(0x00BD, dados + le16(255));
}

// A sheet of a million dates, half with a time of day, is read in seconds: each day is made from its
// serial by arithmetic, not through the machine's time zone (that took 10 s in a release build; the
// bound leaves a sanitized build more than twice the time it takes).
TEST(XlsBounds, AMillionDatesAreReadInSeconds)
{
    constexpr double maxSeconds = 8;
    QTemporaryDir dir;
    constexpr int linhas = 3906; // 999,936 cells
    const auto centesimos = [](int linha, int coluna) { return (36526 + (linha * 256 + coluna) % 30000) * 100 + coluna % 4 * 25; };
    QByteArray celulas;
    for (int r = 0; r < linhas; ++r)
        celulas += linhaDeCentesimos(quint16(r), r % 2 ? 17 : 16, [&](int c) { return centesimos(r, c); });
    const QByteArray stream = biffWorkbookStream(8, biffCellFormats(8, {14, 22}), {{"Datas", celulas}});
    const QString caminho = writeBytes(dir, "datas.xls", compoundDocument("Workbook", stream, 12));
    std::optional<Workbook> pasta;
    const ReadCost custo = measureRead([&] {
        pasta = Workbook::open(caminho);
        pasta->sheet("Datas");
    });
    std::printf("%-60s %7.2f s %5lld MiB\n", "um milhão de datas", custo.seconds, static_cast<long long>(custo.peakGrowthMiB));
    EXPECT_LE(custo.seconds, maxSeconds);
    EXPECT_LE(custo.peakGrowthMiB, kMaxPeakMiB);
    const WorkbookSheet& datas = pasta->sheet("Datas");
    EXPECT_EQ(datas.rowCount(), linhas - 1);
    EXPECT_EQ(datas.value(-1, 0), QVariant(QDate(2000, 1, 1)));
    EXPECT_EQ(datas.value(0, 3), QVariant(QDateTime(QDate(2000, 9, 16), QTime(18, 0))));
    EXPECT_EQ(datas.value(linhas - 3, 255), QVariant(QDate(2026, 7, 2)));
}

// The classification as the patterns it was first written with state it: the first section, its
// literals ("..", \x, _x, *x) out; an elapsed part ([h], [mm], [ss]) a number; brackets out; then d or
// y a date, h or s a time, m alone a date.
CellDateKind porPadroes(const QString& formatCode)
{
    static const QRegularExpression quoted(QStringLiteral(R"("[^"]*"|\\.|_.|\*.)"));
    static const QRegularExpression elapsed(QStringLiteral(R"(\[(h+|m+|s+)\])"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bracketed(QStringLiteral(R"(\[[^\]]*\])"));
    QString code = formatCode.section(QLatin1Char(';'), 0, 0).remove(quoted);
    if (code.contains(elapsed))
        return CellDateKind::None;
    code = code.remove(bracketed).toLower();
    const bool date = code.contains(QLatin1Char('d')) || code.contains(QLatin1Char('y'));
    const bool time = code.contains(QLatin1Char('h')) || code.contains(QLatin1Char('s'));
    if (date)
        return time ? CellDateKind::DateTime : CellDateKind::Date;
    if (time)
        return CellDateKind::Time;
    return code.contains(QLatin1Char('m')) ? CellDateKind::Date : CellDateKind::None;
}

// Every short code of the characters that matter classifies as the patterns do, and codes shaped to
// make a pattern search go back and forth take the time of their characters.
TEST(XlsFormatCodes, ClassifiedInOnePassAsThePatternsStateIt)
{
    const QString alfabeto = QString::fromUtf8("\"\\_*[];hHmMsSdDyY0#,./ \n\rAaçé");
    std::mt19937 sorteio(20240315);
    for (int i = 0; i < 50000; ++i) {
        QString codigo;
        const int tamanho = int(sorteio() % 14);
        for (int j = 0; j < tamanho; ++j)
            codigo += alfabeto.at(int(sorteio() % alfabeto.size()));
        ASSERT_EQ(formatCodeDateKind(codigo), porPadroes(codigo)) << codigo.toStdString();
    }
    const struct {
        const char* codigo;
        CellDateKind tipo;
    } conhecidos[] = {{"dd/mm/yyyy", CellDateKind::Date}, {"[h]:mm", CellDateKind::None}, {"[MM]:ss", CellDateKind::None},
                      {"hh:mm", CellDateKind::Time}, {"dd/mm/yyyy hh:mm", CellDateKind::DateTime},
                      {"#,##0.00", CellDateKind::None}, {"[Red]0.00;[Blue]dd", CellDateKind::None},
                      {"\"dia\" 0", CellDateKind::None}, {"mmm", CellDateKind::Date}, {"[$R$-416] #,##0", CellDateKind::None},
                      {"_-* #,##0_-", CellDateKind::None}, {"\\d0", CellDateKind::None}};
    for (const auto& c : conhecidos)
        EXPECT_EQ(formatCodeDateKind(QString::fromUtf8(c.codigo)), c.tipo) << c.codigo;

    for (const QString& longo : {QString(8000, '['), QString("[h").repeated(4000), QString("\"").append(QString(7999, 'x')),
                                 QString("[").append(QString(7999, 'h')), QString(8000, '_')}) {
        const ReadCost custo = measureRead([&] {
            for (int i = 0; i < 1000; ++i)
                formatCodeDateKind(longo);
        });
        EXPECT_LE(custo.seconds, 10.0) << longo.left(8).toStdString();
    }
}

} // namespace
