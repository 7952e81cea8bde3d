#include "platform/Workbook.h"

#include "fuzz/repeats/XlsxRepeats.h"
#include "support/ProgramFolder.h"
#include "support/Workbooks.h"
#include "support/XlsBytes.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

using namespace faunora;
using namespace faunora::test;

namespace {

QList<SheetRows> amostra()
{
    return {{"Capa", {{"nada aqui"}}},
            {"Sheet",
             {{" Codigo ", "DESCRIÇÃO", "Preco", "Validade", "Ativo"},
              {7891234567890.0, QString::fromUtf8("RAÇÃO CÃES 1,5 KG"), 1.5, QDate(2026, 3, 1), true},
              {12.0, QVariant(), 0.1, QVariant(), false},
              {},
              {QVariant(), "depois da linha vazia"}}}};
}

QString naoLida(const QString& caminho) { return QString::fromUtf8("Não foi possível ler a planilha %1.").arg(caminho); }

// Reading the file (every sheet of it) raises the message that it cannot be read, naming it.
void esperaIlegivel(const QString& caminho)
{
    try {
        Workbook::open(caminho).sheets();
        ADD_FAILURE() << "lida: " << caminho.toStdString();
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), naoLida(caminho));
    }
}

class WorkbookKinds : public ::testing::TestWithParam<const char*> {
protected:
    Workbook escreveELe(const QList<SheetRows>& folhas, const WorkbookOptions& opcoes = {})
    {
        const QString caminho = m_dir.filePath(QStringLiteral("pasta.") + GetParam());
        writeWorkbook(caminho, folhas, opcoes);
        return Workbook::open(caminho);
    }
    QTemporaryDir m_dir;
};

TEST_P(WorkbookKinds, SheetsByNameWithTypedCells)
{
    const Workbook pasta = escreveELe(amostra());
    EXPECT_EQ(pasta.sheetNames(), (QStringList{"Capa", "Sheet"}));
    const WorkbookSheet& s = pasta.sheet("sheet");
    EXPECT_EQ(s.columnNames(), (QStringList{"Codigo", QString::fromUtf8("DESCRIÇÃO"), "Preco", "Validade", "Ativo"}));
    EXPECT_EQ(s.rowCount(), 4); // the empty row keeps its place
    EXPECT_EQ(s.value(0, "CODIGO").typeId(), QMetaType::Double);
    EXPECT_EQ(s.text(0, "codigo"), "7891234567890");
    EXPECT_EQ(s.text(0, QString::fromUtf8("descrição")), QString::fromUtf8("RAÇÃO CÃES 1,5 KG"));
    EXPECT_DOUBLE_EQ(s.value(0, "Preco").toDouble(), 1.5);
    EXPECT_EQ(s.text(0, "Preco"), "1,5");
    EXPECT_EQ(s.value(0, "Validade").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(s.text(0, "Validade"), "01/03/2026");
    EXPECT_EQ(s.value(0, "Ativo").typeId(), QMetaType::Bool);
    EXPECT_EQ(s.value(0, "Ativo"), QVariant(true));
    EXPECT_EQ(s.value(1, "Ativo"), QVariant(false));
    EXPECT_EQ(s.text(1, "Ativo"), "False");
    EXPECT_FALSE(s.value(1, 1).isValid());
    EXPECT_EQ(s.text(1, 1), "");
    EXPECT_FALSE(s.value(2, 0).isValid());
    EXPECT_EQ(s.text(3, 1), QString::fromUtf8("depois da linha vazia"));
    EXPECT_FALSE(s.value(99, 0).isValid());
    EXPECT_FALSE(s.value(0, 99).isValid());
}

TEST_P(WorkbookKinds, MissingSheetOrColumnIsNamed)
{
    const Workbook pasta = escreveELe(amostra());
    try {
        pasta.sheet("Produtos");
        FAIL();
    } catch (const WorkbookError& e) {
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("A planilha \"Produtos\" não foi encontrada em "))) << e.what();
    }
    const WorkbookSheet& s = pasta.sheet("Sheet");
    EXPECT_EQ(s.column("NCM"), -1);
    try {
        s.requireColumn("NCM");
        FAIL();
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("A coluna \"NCM\" não foi encontrada na planilha \"Sheet\"."));
    }
    try {
        s.requireColumns({"preco", "NCM", "Custo"});
        FAIL();
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("As colunas \"NCM\", \"Custo\" não foram encontradas na planilha \"Sheet\"."));
    }
    EXPECT_EQ(s.requireColumns({"preco", "ATIVO"}), (QList<int>{2, 4}));
}

// One sheet, written as each kind's writer writes it, read back to the same values: the first column
// names the case, the second holds the cell (the row of several numbers fills three cells, which the
// .xls writer keeps as one multiple-RK record; the long text is split over the shared-string table's
// records).
TEST_P(WorkbookKinds, ValuesReadAlikeInBothKinds)
{
    const QString longo = QString::fromUtf8("Ração úmida sabor frango, pacote de 85 g; ").repeated(250);
    const struct {
        const char* caso;
        QVariant celula, lida;
    } casos[] = {
        {"verdadeiro", true, true},
        {"falso", false, false},
        {"divisão por zero", QVariant::fromValue(ErrorCell{"#DIV/0!"}), "#DIV/0!"},
        {"não disponível", QVariant::fromValue(ErrorCell{"#N/A"}), "#N/A"},
        {"valor", QVariant::fromValue(ErrorCell{"#VALUE!"}), "#VALUE!"},
        {"referência", QVariant::fromValue(ErrorCell{"#REF!"}), "#REF!"},
        {"nome", QVariant::fromValue(ErrorCell{"#NAME?"}), "#NAME?"},
        {"número", QVariant::fromValue(ErrorCell{"#NUM!"}), "#NUM!"},
        {"nulo", QVariant::fromValue(ErrorCell{"#NULL!"}), "#NULL!"},
        {"fórmula de data", QVariant::fromValue(FormulaCell{"=DATE(2006,12,7)", 39058.0, "dd/mm/yyyy"}), QDate(2006, 12, 7)},
        {"fórmula com erro", QVariant::fromValue(FormulaCell{"=1/0", QVariant::fromValue(ErrorCell{"#DIV/0!"}), {}}), "#DIV/0!"},
        {"fórmula de texto", QVariant::fromValue(FormulaCell{"=\"ra\"&\"cao\"", QString::fromUtf8("ração"), {}}),
         QString::fromUtf8("ração")},
        {"fórmula de número", QVariant::fromValue(FormulaCell{"=2*7.5", 15.0, {}}), 15.0},
        {"horas decorridas", QVariant::fromValue(FormattedCell{1.5, "[h]:mm"}), 1.5},
        {"minutos decorridos", QVariant::fromValue(FormattedCell{0.0125, "[mm]:ss"}), 0.0125},
        {"data e hora", QVariant::fromValue(FormattedCell{QDateTime(QDate(2024, 3, 15), QTime(13, 30)), "dd/mm/yyyy hh:mm"}),
         QDateTime(QDate(2024, 3, 15), QTime(13, 30))},
        {"hora", QVariant::fromValue(FormattedCell{0.75, "hh:mm"}), QTime(18, 0)},
        {"data", QDate(2026, 3, 1), QDate(2026, 3, 1)},
        {"inteiro", 42.0, 42.0},
        {"centavos", 12.34, 12.34},
        {"negativo", -7.0, -7.0},
        {"grande", 7891234567890.0, 7891234567890.0},
        {"texto longo", longo, longo},
    };
    QList<QVariantList> linhas{{"Caso", "Valor"}};
    for (const auto& c : casos)
        linhas.append({QString::fromUtf8(c.caso), c.celula});
    linhas.append({"vários", 1.0, 2.0, 3.0});
    const WorkbookSheet folha = escreveELe({{"Valores", linhas}}).sheet("Valores");
    int linha = 0;
    for (const auto& c : casos) {
        const QVariant lida = folha.value(linha++, 1);
        EXPECT_EQ(folha.text(linha - 1, 0), QString::fromUtf8(c.caso));
        EXPECT_EQ(lida.typeId(), c.lida.typeId()) << c.caso;
        EXPECT_EQ(lida, c.lida) << c.caso << ": " << lida.toString().toStdString();
    }
    EXPECT_EQ(folha.value(linha, 1), QVariant(1.0));
    EXPECT_EQ(folha.value(linha, 2), QVariant(2.0));
    EXPECT_EQ(folha.value(linha, 3), QVariant(3.0));
    EXPECT_EQ(folha.text(0, 1), "True");
    EXPECT_EQ(folha.text(9, 1), "07/12/2006");
}

// A workbook counting its days from 1904 (as older Mac workbooks do) reads the same days.
TEST_P(WorkbookKinds, DatesOfThe1904System)
{
    const WorkbookSheet folha =
        escreveELe({{"Datas",
                     {{"Entrega", "Coleta"},
                      {QDate(2024, 3, 15), QVariant::fromValue(FormattedCell{QDateTime(QDate(2024, 3, 15), QTime(8, 0)),
                                                                             "dd/mm/yyyy hh:mm"})},
                      {QDate(1904, 1, 2), QVariant::fromValue(FormattedCell{0.5, "[h]:mm"})}}}},
                   WorkbookOptions{true})
            .sheet("Datas");
    EXPECT_EQ(folha.value(0, "Entrega"), QVariant(QDate(2024, 3, 15)));
    EXPECT_EQ(folha.text(0, "Entrega"), "15/03/2024");
    EXPECT_EQ(folha.value(0, "Coleta"), QVariant(QDateTime(QDate(2024, 3, 15), QTime(8, 0))));
    EXPECT_EQ(folha.value(1, "Entrega"), QVariant(QDate(1904, 1, 2)));
    EXPECT_EQ(folha.value(1, "Coleta"), QVariant(0.5)); // a duration has no date system
}

TEST_P(WorkbookKinds, ASheetPastTheCellLimitIsRefusedWhole)
{
    const QString caminho = m_dir.filePath(QStringLiteral("grande.") + GetParam());
    writeWorkbook(caminho, {amostra().at(1)});
    setWorkbookCellLimitForTests(8);
    try {
        Workbook::open(caminho).sheet("Sheet");
        ADD_FAILURE();
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), tooManyCellsMessage("Sheet", caminho));
    }
    setWorkbookCellLimitForTests(std::nullopt);
    EXPECT_EQ(Workbook::open(caminho).sheet("Sheet").rowCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Both, WorkbookKinds, ::testing::Values("xls", "xlsx"));

TEST(Workbook, UnreadableFilesRaiseAClearMessage)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("a.xlsx");
    writeXlsx(xlsx, amostra());
    const QByteArray inteiro = fileContents(xlsx);
    QByteArray danificado = inteiro;
    for (qsizetype i = 200; i < danificado.size() - 200; i += 97)
        danificado[i] = char(danificado[i] ^ 0x5A);
    // Every member whole, each failing the checksum its directory entry names.
    QByteArray somaErrada = inteiro;
    for (qsizetype at = somaErrada.indexOf("PK\x01\x02"); at >= 0; at = somaErrada.indexOf("PK\x01\x02", at + 1))
        somaErrada[at + 16] = char(somaErrada[at + 16] ^ 0x01);
    for (const QString& caminho : {dir.filePath("nao-existe.xlsx"), writeBytes(dir, "vazio.xls", ""),
                                   writeBytes(dir, "texto.xls", "CODIGO;PRECO\r\n1;2\r\n"),
                                   writeBytes(dir, "metade.xlsx", inteiro.left(inteiro.size() / 2)),
                                   writeBytes(dir, "danificado.xlsx", danificado),
                                   writeBytes(dir, "soma-errada.xlsx", somaErrada)})
        esperaIlegivel(caminho);
}

// A part nested deeper than any workbook's is refused before it is read, saying so.
TEST(Workbook, XlsxPartNestedTooDeepIsRefused)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("fundo.xlsx");
    writeXlsx(caminho, amostra());
    QProcess python;
    python.start("/usr/bin/python3", {"-c", R"(
import sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path) as z:
    members = [(i, z.read(i.filename)) for i in z.infolist()]
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    for info, data in members:
        if info.filename == 'xl/sharedStrings.xml':
            data = data.replace(b'</sst>', b'<x>' * 100 + b'</x>' * 100 + b'</sst>')
        z.writestr(info, data)
)", caminho});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    try {
        Workbook::open(caminho).sheets();
        ADD_FAILURE();
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), workbookTooLargeMessage(caminho, WorkbookLimit::XmlDepth));
        EXPECT_TRUE(e.text().endsWith(QString::fromUtf8(": o seu XML tem elementos aninhados em mais de 64 níveis.")))
            << e.text().toStdString();
    }
}

// An .xlsx made of the given parts (name -> bytes), for shapes no spreadsheet program writes.
QString gravaXlsx(const QTemporaryDir& dir, const QString& nome, const QMap<QString, QByteArray>& partes)
{
    const QString caminho = dir.filePath(nome);
    QByteArray entrada;
    for (auto p = partes.cbegin(); p != partes.cend(); ++p)
        entrada += p.key().toUtf8() + ' ' + p.value().toBase64() + '\n';
    QProcess python;
    python.start("/usr/bin/python3", {"-c", R"(
import sys, zipfile, base64
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for line in sys.stdin.read().splitlines():
        name, data = line.split(' ')
        z.writestr(name, base64.b64decode(data))
)", caminho});
    python.write(entrada);
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return caminho;
}

// The workbook part listing `folhas` sheets, sheet i pointing at relation `rIdN` with N = alvo(i), and
// the relations to parts sheet1.xml, sheet2.xml, ...
QMap<QString, QByteArray> pastaDeFolhas(int folhas, const std::function<int(int)>& alvo, int partes)
{
    QByteArray livro = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    for (int i = 0; i < folhas; ++i)
        livro += QString("<sheet name=\"F%1\" sheetId=\"%1\" r:id=\"rId%2\"/>").arg(i + 1).arg(alvo(i)).toUtf8();
    QByteArray relacoes = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int p = 1; p <= partes; ++p)
        relacoes += QString("<Relationship Id=\"rId%1\" Target=\"worksheets/sheet%1.xml\"/>").arg(p).toUtf8();
    return {{"xl/workbook.xml", livro + "</sheets></workbook>"}, {"xl/_rels/workbook.xml.rels", relacoes + "</Relationships>"}};
}

// A sheet part of `celulas` text cells in one column, after an optional document type.
QByteArray folhaDeTextos(int celulas, const QByteArray& texto = "abc", const QByteArray& doctype = {})
{
    QByteArray xml = doctype + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 1; r <= celulas; ++r)
        xml += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\" t=\"str\"><v>" + texto
               + "</v></c></row>";
    return xml + "</sheetData></worksheet>";
}

// What a workbook gives is bounded as a whole: sheets that name one part share its cells, read once;
// the cells of all the sheets and the characters of text are counted together, the shared strings on
// their own limit, and
// a document type (whose entities multiply a small part) makes the file unreadable.
TEST(Workbook, AnXlsxIsBoundedAsAWhole)
{
    QTemporaryDir dir;
    setWorkbookCellLimitForTests(4000);
    QMap<QString, QByteArray> umaParte = pastaDeFolhas(40, [](int) { return 1; }, 1);
    umaParte["xl/worksheets/sheet1.xml"] = folhaDeTextos(3999);
    const Workbook quarenta = Workbook::open(gravaXlsx(dir, "quarenta.xlsx", umaParte));
    ASSERT_EQ(quarenta.sheets().size(), 40);
    EXPECT_EQ(quarenta.sheet("F40").rowCount(), 3998);
    EXPECT_EQ(quarenta.sheet("F40").columnNames(), QStringList{"abc"});
    EXPECT_EQ(quarenta.sheet("F40").value(3997, 0).toString().constData(),
              quarenta.sheet("F1").value(3997, 0).toString().constData())
        << "one part read once, not forty times";

    QMap<QString, QByteArray> duasPartes = pastaDeFolhas(2, [](int i) { return i + 1; }, 2);
    duasPartes["xl/worksheets/sheet1.xml"] = duasPartes["xl/worksheets/sheet2.xml"] = folhaDeTextos(2500);
    QMap<QString, QByteArray> textos = pastaDeFolhas(1, [](int) { return 1; }, 1);
    textos["xl/worksheets/sheet1.xml"] = folhaDeTextos(1);
    QMap<QString, QByteArray> vazios = textos, longos = textos;
    vazios["xl/sharedStrings.xml"] = "<sst>" + QByteArray("<si/>").repeated(workbookSharedStringLimit() + 1) + "</sst>";
    longos["xl/worksheets/sheet1.xml"] = folhaDeTextos(20, QByteArray("x").repeated(4000));
    setWorkbookTextLimitForTests(50000);
    const struct {
        const char* nome;
        QMap<QString, QByteArray> partes;
        std::function<QString(const QString&)> recusa;
    } casos[] = {
        {"duas-partes.xlsx", duasPartes, [](const QString& c) { return workbookTooLargeMessage(c, WorkbookLimit::Cells); }},
        {"textos-vazios.xlsx", vazios, tooManySharedStringsMessage},
        {"textos-longos.xlsx", longos, [](const QString& c) { return workbookTooLargeMessage(c, WorkbookLimit::Text); }},
    };
    for (const auto& c : casos) {
        const QString caminho = gravaXlsx(dir, c.nome, c.partes);
        try {
            Workbook::open(caminho).sheets();
            ADD_FAILURE() << c.nome;
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.text(), c.recusa(caminho)) << c.nome;
        }
    }
    setWorkbookTextLimitForTests(std::nullopt);
    setWorkbookCellLimitForTests(std::nullopt);

    // A 4,000-character entity referenced 200,000 times in a part of a few kilobytes.
    QMap<QString, QByteArray> entidade = pastaDeFolhas(1, [](int) { return 1; }, 1);
    entidade["xl/worksheets/sheet1.xml"] =
        folhaDeTextos(1, QByteArray("&e;").repeated(200000),
                      "<!DOCTYPE worksheet [<!ENTITY e \"" + QByteArray("x").repeated(4000) + "\">]>");
    const QString caminho = gravaXlsx(dir, "entidade.xlsx", entidade);
    EXPECT_LT(QFileInfo(caminho).size(), 8000);
    esperaIlegivel(caminho);
}

// A text holding an element is damage, not the end of the shared strings: the file is unreadable,
// never read with its later strings empty. A sheet is read when it is asked for: a damaged sheet
// no one asks for costs nothing, and once a sheet is found damaged the file gives no sheet more.
TEST(Workbook, XlsxDamageIsFoundWhereItIsRead)
{
    QTemporaryDir dir;
    QMap<QString, QByteArray> partes = pastaDeFolhas(3, [](int i) { return i + 1; }, 2);
    partes["xl/worksheets/sheet1.xml"] = folhaDeTextos(3);
    partes["xl/worksheets/sheet2.xml"] = "<worksheet><sheetData><row><c><v>1</v></c>";
    QMap<QString, QByteArray> textoComElemento = partes;
    textoComElemento["xl/sharedStrings.xml"] = "<sst><si><t>a<b/>c</t></si><si><t>depois</t></si></sst>";
    esperaIlegivel(gravaXlsx(dir, "texto-com-elemento.xlsx", textoComElemento));

    const QString caminho = gravaXlsx(dir, "folha-danificada.xlsx", partes);
    const Workbook pasta = Workbook::open(caminho);
    EXPECT_EQ(pasta.sheet("F1").rowCount(), 2);
    for (const char* folha : {"F2", "F1", "F3"}) {
        try {
            pasta.sheet(folha);
            ADD_FAILURE() << folha;
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.text(), naoLida(caminho)) << folha;
        }
    }
    // A sheet whose part is missing is damage found when it is read.
    partes.remove("xl/worksheets/sheet2.xml");
    const QString semParte = gravaXlsx(dir, "sem-parte.xlsx", partes);
    EXPECT_EQ(Workbook::open(semParte).sheet("F1").rowCount(), 2);
    esperaIlegivel(semParte);
}

// Saved by a spreadsheet program: the barcode, the base cost and the sale price are formulas, and so is
// a comparison (a boolean).
TEST(Workbook, XlsFormulaCellsReadAsTheResultsTheProgramStored)
{
    const QString fixture = QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/tests/fixtures/workbooks/fornecedor-formulas.xls");
    const WorkbookSheet folha = Workbook::open(fixture).sheet("Sheet");
    ASSERT_EQ(folha.rowCount(), 2);
    EXPECT_EQ(folha.value(0, QString::fromUtf8("Código de Barras")), QVariant(QString("7890001")));
    EXPECT_EQ(folha.value(0, "CustoBASE"), QVariant(10.0));
    EXPECT_EQ(folha.value(0, QString::fromUtf8("Preço Venda")), QVariant(15.0));
    EXPECT_EQ(folha.value(0, "Conferido"), QVariant(true));
    EXPECT_EQ(folha.value(1, "CustoDESCONTO"), QVariant(5.0));
    EXPECT_EQ(folha.text(1, QString::fromUtf8("Preço Venda")), "14");
    EXPECT_EQ(folha.value(1, "Conferido"), QVariant(false));
}

// The BIFF8 sample (tests/support/XlsBytes.h) as its cells read.
void esperaAmostraBiff8(const Workbook& pasta)
{
    ASSERT_EQ(pasta.sheetNames(), QStringList{"Dados"});
    const WorkbookSheet& s = pasta.sheet("Dados");
    EXPECT_EQ(s.columnNames(), (QStringList{QString::fromUtf8("Código"), QString::fromUtf8("Preço"), "Quantidade"}));
    EXPECT_EQ(s.value(0, 0), QVariant(QString::fromUtf8("Ração para gatos 猫 e cães")));
    EXPECT_EQ(s.value(0, 1), QVariant(12.5));
    EXPECT_EQ(s.value(0, 2), QVariant(3.0));
    EXPECT_EQ(s.value(1, 0), QVariant(QString::fromUtf8("Ração seca")));
    EXPECT_EQ(s.value(1, 1), QVariant(0.1));
    EXPECT_EQ(s.value(1, 2), QVariant(-7.0));
    EXPECT_EQ(s.value(2, 0), QVariant(QDate(2006, 12, 7)));
    EXPECT_EQ(s.value(2, 1), QVariant(QString("total geral")));
    EXPECT_EQ(s.value(2, 2), QVariant(true));
    EXPECT_EQ(s.value(3, 0), QVariant(QString("#N/A")));
    EXPECT_EQ(s.value(3, 1), QVariant(QString("#DIV/0!")));
    EXPECT_EQ(s.value(3, 2), QVariant(false));
    EXPECT_EQ(s.value(4, 0), QVariant(1.25));
    EXPECT_EQ(s.value(4, 1), QVariant(0.5));
    EXPECT_EQ(s.value(4, 2), QVariant(QDate(2024, 3, 15)));
    EXPECT_EQ(s.value(4, 3), QVariant(1.5));
    EXPECT_EQ(s.value(5, 0), QVariant(99.0)); // after the chart part, whose own number is no cell of the sheet
    EXPECT_EQ(s.rowCount(), 6);
}

// A valid BIFF8 workbook in every layout of its compound document: 512- and 4096-byte sectors, the
// workbook stream in regular sectors or in the root's mini stream.
TEST(XlsReader, Biff8WorkbookInEveryLayout)
{
    QTemporaryDir dir;
    const QByteArray stream = biff8SampleStream();
    ASSERT_LT(stream.size(), 4096);
    const struct {
        const char* nome;
        int shift;
        bool mini;
    } formas[] = {{"setores512.xls", 9, false}, {"setores4096.xls", 12, false}, {"mini512.xls", 9, true},
                  {"mini4096.xls", 12, true}};
    for (const auto& f : formas) {
        SCOPED_TRACE(f.nome);
        esperaAmostraBiff8(Workbook::open(writeBytes(dir, f.nome, compoundDocument("Workbook", stream, f.shift, f.mini))));
    }
}

TEST(XlsReader, Biff5WorkbookInItsCodePageAndThe1904DateSystem)
{
    QTemporaryDir dir;
    const Workbook pasta = Workbook::open(writeBytes(dir, "biff5.xls", compoundDocument("Book", biff5SampleStream())));
    ASSERT_EQ(pasta.sheetNames(), QStringList{QString::fromUtf8("Preços")});
    const WorkbookSheet& s = pasta.sheet(QString::fromUtf8("Preços"));
    EXPECT_EQ(s.columnNames(), (QStringList{QString::fromUtf8("Descrição"), QString::fromUtf8("Preço"), "Validade", "Ativo"}));
    EXPECT_EQ(s.value(0, 0), QVariant(QString::fromUtf8("Ração €5")));
    EXPECT_EQ(s.value(0, 1), QVariant(1.5));
    EXPECT_EQ(s.value(0, 2), QVariant(QDate(2024, 3, 15)));
    EXPECT_EQ(s.value(0, 3), QVariant(true));
    EXPECT_EQ(s.value(1, 1), QVariant(7.25));
    EXPECT_EQ(s.value(1, 2), QVariant(QDateTime(QDate(2024, 3, 15), QTime(12, 0))));
    EXPECT_EQ(s.value(1, 3), QVariant(QString("sim")));
}

// The first record of `type` (and `length`) in the file's bytes; the workbook stream of the writers the
// tests use lies in order in the file.
qsizetype registro(const QByteArray& arquivo, quint16 type, quint16 length)
{
    const qsizetype at = arquivo.indexOf(le16(type) + le16(length));
    EXPECT_GE(at, 0) << type;
    return at;
}

// The file with the sector table's entry for the workbook stream's first sector set to `next`.
QByteArray proximoSetor(QByteArray arquivo, std::function<quint32(quint32)> next)
{
    const int tamanho = 1 << qFromLittleEndian<quint16>(arquivo.constData() + 0x1E);
    const auto setor = [&](quint32 s) { return arquivo.data() + (qint64(s) + 1) * tamanho; };
    const char* diretorio = setor(qFromLittleEndian<quint32>(arquivo.constData() + 0x30));
    for (int e = 0; e < tamanho / 128; ++e) {
        const char* entrada = diretorio + 128 * e;
        if (QByteArray(entrada, 16) == QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16)) {
            const quint32 primeiro = qFromLittleEndian<quint32>(entrada + 0x74);
            EXPECT_GE(qFromLittleEndian<quint32>(entrada + 0x78), 4096u) << "the stream is in regular sectors";
            char* tabela = setor(qFromLittleEndian<quint32>(arquivo.constData() + 0x4C));
            qToLittleEndian(next(primeiro), tabela + 4 * primeiro);
        }
    }
    return arquivo;
}

// Any damage makes the whole file unreadable, with the same message, never a crash, a hang or a part of
// its cells. The damaged copies start from a sound workbook of the .xls writer or from the BIFF8 sample.
TEST(XlsReader, DamagedFilesAreRefusedWhole)
{
    QTemporaryDir dir;
    const QString sao = dir.filePath("sao.xls");
    writeXls(sao, amostra());
    const QByteArray inteiro = fileContents(sao);
    ASSERT_EQ(Workbook::open(sao).sheet("Sheet").rowCount(), 4);
    const QByteArray amostra8 = biff8SampleStream();

    const auto mudado = [](QByteArray bytes, qsizetype at, const QByteArray& novo) {
        return at < 0 ? QByteArray() : bytes.replace(at, novo.size(), novo);
    };
    const auto emDocumento = [](const QByteArray& stream) { return compoundDocument("Workbook", stream); };
    const qsizetype linha = registro(inteiro, 0x0208, 0x0010);
    const qsizetype rotulo = registro(inteiro, 0x00FD, 0x000A);
    const qsizetype multiplo = registro(amostra8, 0x00BD, 18);
    const qsizetype planilha = registro(amostra8, 0x0085, 18);
    const struct {
        const char* nome;
        QByteArray bytes;
    } casos[] = {
        {"linha-0200.xls", mudado(inteiro, linha + 2, le16(0x0200))},
        {"indice-fora-da-tabela.xls", mudado(inteiro, rotulo + 10, le32(9999))},
        {"formato-de-celula-inexistente.xls", mudado(inteiro, rotulo + 8, le16(4000))},
        {"registro-alem-do-fim.xls", mudado(inteiro, rotulo + 2, le16(0xFFFF))},
        {"setores-em-laco.xls", proximoSetor(inteiro, [](quint32 s) { return s; })},
        {"setor-fora-do-arquivo.xls", proximoSetor(inteiro, [](quint32) { return 0x00FFFFFFu; })},
        {"cortado.xls", inteiro.left(inteiro.size() * 2 / 3)},
        {"sem-biff.xls", emDocumento(QByteArray("CODIGO;PRECO\r\n1;2\r\n").repeated(300))},
        {"biff-cortado.xls", emDocumento(amostra8.left(amostra8.size() - 30))},
        {"rk-multiplo-torto.xls", emDocumento(mudado(amostra8, multiplo + 4 + 16, le16(9)))},
        {"planilha-sobre-a-primeira-parte.xls", emDocumento(mudado(amostra8, planilha + 4, le32(0)))},
        {"com-senha.xls", emDocumento(biffWorkbookStream(8, biffRecord(0x002F, le16(1) + QByteArray(52, 'k')),
                                                          {{"Dados", biffNumber(0, 0, 15, 1)}}))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_FALSE(c.bytes.isEmpty());
        esperaIlegivel(writeBytes(dir, c.nome, c.bytes));
    }
}

// A count the file declares reserves nothing by itself: a table of shared strings that claims four
// thousand million texts and holds two reads as the two.
TEST(XlsReader, DeclaredCountsAreBackedByTheFilesBytes)
{
    QTemporaryDir dir;
    const QByteArray strings = biffRecord(0x00FC, le32(0xFFFFFFFF) + le32(0xFFFFFFFF) + le16(2) + char(0) + "um"
                                                      + le16(4) + char(0) + "dois");
    const QByteArray stream = biffWorkbookStream(8, biffCellFormats(8, {}) + strings,
                                                 {{"Dados", biffLabelShared(0, 0, 0) + biffLabelShared(0, 1, 1)}});
    const Workbook pasta = Workbook::open(writeBytes(dir, "contagem.xls", compoundDocument("Workbook", stream)));
    EXPECT_EQ(pasta.sheet("Dados").columnNames(), (QStringList{"um", "dois"}));
}

// An .xls is bounded as a whole too: the cells of all its sheets are counted together.
TEST(XlsReader, TheCellsOfAllTheSheetsAreCountedTogether)
{
    QTemporaryDir dir;
    QByteArray celulas;
    for (quint16 r = 0; r < 6; ++r)
        celulas += biffNumber(r, 0, 15, r);
    const QString caminho = writeBytes(dir, "duas.xls", compoundDocument("Workbook", biffWorkbookStream(8, biffCellFormats(8, {}),
                                                                                                      {{"A", celulas}, {"B", celulas}})));
    setWorkbookCellLimitForTests(10);
    try {
        Workbook::open(caminho).sheets();
        ADD_FAILURE();
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), workbookTooLargeMessage(caminho, WorkbookLimit::Cells));
    }
    setWorkbookCellLimitForTests(std::nullopt);
    EXPECT_EQ(Workbook::open(caminho).sheets().size(), 2);
}

// An embedded workbook object (a storage with a "Workbook" stream of its own, after the file's own) is
// not the file's workbook.
TEST(XlsReader, TheWorkbookIsTheFilesOwnStreamNotAnEmbeddedObjects)
{
    QTemporaryDir dir;
    const QByteArray embutida = biffWorkbookStream(8, biffCellFormats(8, {}), {{"Embutida", biffNumber(0, 0, 15, 99)}});
    const Workbook pasta = Workbook::open(
        writeBytes(dir, "com-objeto.xls", compoundDocumentWithEmbedded("Workbook", biff8SampleStream(), embutida)));
    EXPECT_FALSE(pasta.hasSheet("Embutida"));
    esperaAmostraBiff8(pasta);
}

// The little .xlsx of one sheet "Pedidos" with its sheet's part between the head and tail of a sheet
// (a header row of shared strings), holding `inside` repeated `times` times.
QByteArray pedidosXlsx(const QByteArray& inside, qint64 times = 1, const QByteArray& styles = repeats::xlsx_parts::kStyles)
{
    using namespace repeats::xlsx_parts;
    return repeats::zipOf({{"xl/workbook.xml", {kWorkbook, {}, {}, 0}},
                           {"xl/_rels/workbook.xml.rels", {kRelations, {}, {}, 0}},
                           {"xl/sharedStrings.xml", {kStrings, {}, {}, 0}},
                           {"xl/styles.xml", {styles, {}, {}, 0}},
                           {"xl/worksheets/sheet1.xml", {kSheetHead, inside, kSheetTail, times}}});
}

// Each refusal of a whole workbook names what is over: a workbook of 397 cells whose part declared
// too many namespaces was told that its sheets passed a million cells or 64 million characters. Each
// file passes one bound alone, under limits scaled down where the bound follows from them; what
// splitting cures says "Divida-a", what no spreadsheet program writes says what is wrong.
TEST(WorkbookRefusal, EachNamesWhatIsOver)
{
    std::set<QString> messages;
    for (int limit = 0; limit < kWorkbookLimits; ++limit)
        messages.insert(workbookTooLargeMessage("a.xlsx", WorkbookLimit(limit)));
    EXPECT_EQ(int(messages.size()), kWorkbookLimits) << "each limit its own message";

    QByteArray manyAttributes = "<x";
    for (int i = 0; i <= kXmlAttributesPerElement; ++i)
        manyAttributes += " a" + QByteArray::number(i) + "=\"\"";
    // Over two elements: 65 declarations on one would be an element of too many attributes.
    const repeats::NamespaceNesting namespaces = repeats::namespacesInScope(2, kXmlNamespacesInScope / 2 + 1);
    QByteArray blanks;
    for (int i = 0; i < 65600; ++i)
        blanks += biffRecord(0x0201, le16(quint16(1 + i / 256)) + le16(quint16(i % 256)) + le16(15));
    constexpr qint64 kCells = 10, kCharacters = 1000; // an XML budget of 100,080 elements and attributes, 1,003,640 bytes
    const struct {
        WorkbookLimit limit;
        const char* file;
        QByteArray bytes;
        std::optional<qint64> cells, characters;
        const char* over;
    } cases[] = {
        {WorkbookLimit::Text, "texto.xlsx", pedidosXlsx("<row><c t=\"inlineStr\"><is><t>" + QByteArray(1001, 'x') + "</t></is></c></row>"),
         std::nullopt, kCharacters, "é grande demais: todas as suas abas juntas passam de 1.000 caracteres de texto. Divida-a"},
        {WorkbookLimit::DirectoryEntries, "estilos.xlsx",
         pedidosXlsx({}, 0, "<styleSheet " + repeats::xlsx_parts::kMain + "><cellXfs>" + QByteArray("<xf numFmtId=\"0\"/>").repeated(100001)
                                + "</cellXfs></styleSheet>"),
         std::nullopt, std::nullopt, "não pode ser lida: lista mais de 100.000 abas, estilos de célula e formatos de número."},
        {WorkbookLimit::Records, "registros.xls",
         compoundDocument("Workbook", biffWorkbookStream(8, biffCellFormats(8, {}), {{"Dados", biffLabel(8, 0, 0, "Codigo") + blanks}})),
         kCells, std::nullopt, "é grande demais: o arquivo passa de 65.576 registros. Divida-a"},
        {WorkbookLimit::XmlBytes, "bytes.xlsx", pedidosXlsx("<!--" + QByteArray(1100000, ' ') + "-->"), kCells, kCharacters,
         "é grande demais: o seu XML passa de 1.003.640 bytes. Divida-a"},
        {WorkbookLimit::XmlElements, "elementos.xlsx", pedidosXlsx("<x/>", 100100), kCells, kCharacters,
         "é grande demais: o seu XML passa de 100.080 elementos. Divida-a"},
        {WorkbookLimit::XmlAttributes, "atributos.xlsx", pedidosXlsx("<x a=\"\" b=\"\"/>", 50050), kCells, kCharacters,
         "é grande demais: o seu XML passa de 100.080 atributos. Divida-a"},
        {WorkbookLimit::XmlDepth, "fundo.xlsx", pedidosXlsx(QByteArray("<x>").repeated(kXmlDepthLimit) + QByteArray("</x>").repeated(kXmlDepthLimit)),
         std::nullopt, std::nullopt, "não pode ser lida: o seu XML tem elementos aninhados em mais de 64 níveis."},
        {WorkbookLimit::XmlAttributesPerElement, "um-elemento.xlsx", pedidosXlsx(manyAttributes + "/>"), std::nullopt, std::nullopt,
         "não pode ser lida: o seu XML tem um elemento de mais de 64 atributos."},
        {WorkbookLimit::XmlNamespacesInScope, "espacos-de-nomes.xlsx", pedidosXlsx(namespaces.head + namespaces.tail), std::nullopt,
         std::nullopt, "não pode ser lida: o seu XML tem mais de 64 declarações de espaço de nomes de uma vez."},
        {WorkbookLimit::XmlTokenBytes, "texto-longo.xlsx",
         pedidosXlsx("<row><c t=\"inlineStr\"><is><t>" + QByteArray(kXmlTokenBytes + 1, 'x') + "</t></is></c></row>"), std::nullopt,
         std::nullopt, "não pode ser lida: o seu XML tem um texto ou uma marcação de mais de 4.194.304 bytes."},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        setWorkbookCellLimitForTests(c.cells);
        setWorkbookTextLimitForTests(c.characters);
        const QString caminho = writeBytes(dir, c.file, c.bytes);
        try {
            Workbook::open(caminho).sheets();
            ADD_FAILURE();
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.text().toStdString(), workbookTooLargeMessage(caminho, c.limit).toStdString());
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("A planilha %1 %2").arg(caminho, QString::fromUtf8(c.over))))
                << e.text().toStdString();
        }
    }
    setWorkbookCellLimitForTests(std::nullopt);
    setWorkbookTextLimitForTests(std::nullopt);
}

TEST(Workbook, CellReferences)
{
    const struct {
        const char* ref;
        bool ok;
        int row, column;
    } casos[] = {{"A1", true, 0, 0}, {"b12", true, 11, 1}, {"AA3", true, 2, 26}, {"XFD1048576", true, 1048575, 16383},
                 {"", false, 0, 0}, {"A", false, 0, 0}, {"12", false, 0, 0}, {"A0", false, 0, 0}, {"A1B", false, 0, 0},
                 {"XFE1", false, 0, 0}, {"A1048577", false, 0, 0}};
    for (const auto& c : casos) {
        int r = -1, col = -1;
        EXPECT_EQ(parseCellReference(c.ref, &r, &col), c.ok) << c.ref;
        if (c.ok) {
            EXPECT_EQ(r, c.row) << c.ref;
            EXPECT_EQ(col, c.column) << c.ref;
        }
    }
}

} // namespace
