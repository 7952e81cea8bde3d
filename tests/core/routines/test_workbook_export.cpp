#include "core/routines/WorkbookExport.h"

#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

using namespace faunora;

namespace {

struct Celula {
    QString texto;
    bool numero = false;
};

// The workbook is read back with a small zip reader of its own: QuaZip exports minizip's function
// names and would take the place of the minizip that the workbook writer links in the same process.
class Zip {
public:
    explicit Zip(const QString& caminho)
    {
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly))
            m_dados = f.readAll();
    }
    bool aberto() const { return m_dados.size() >= 22; }

    QByteArray entrada(const QString& nome) const
    {
        const qsizetype fim = m_dados.lastIndexOf(QByteArray("PK\x05\x06", 4));
        if (fim < 0 || fim + 22 > m_dados.size())
            return {};
        const int total = u16(fim + 10);
        qsizetype p = u32(fim + 16);
        for (int i = 0; i < total && p + 46 <= m_dados.size(); ++i) {
            const int metodo = u16(p + 10);
            const quint32 comprimido = u32(p + 20), tamanho = u32(p + 24);
            const int n = u16(p + 28), extra = u16(p + 30), comentario = u16(p + 32);
            const quint32 local = u32(p + 42);
            if (m_dados.mid(p + 46, n) == nome.toUtf8()) {
                const qsizetype dados = local + 30 + u16(local + 26) + u16(local + 28);
                return descomprime(m_dados.mid(dados, comprimido), metodo, tamanho);
            }
            p += 46 + n + extra + comentario;
        }
        return {};
    }

private:
    int u16(qsizetype p) const { return qFromLittleEndian<quint16>(m_dados.constData() + p); }
    quint32 u32(qsizetype p) const { return qFromLittleEndian<quint32>(m_dados.constData() + p); }

    static QByteArray descomprime(const QByteArray& dados, int metodo, quint32 tamanho)
    {
        if (metodo == 0)
            return dados;
        QByteArray saida(qsizetype(tamanho), Qt::Uninitialized);
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return {};
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
        z.avail_in = uInt(dados.size());
        z.next_out = reinterpret_cast<Bytef*>(saida.data());
        z.avail_out = uInt(saida.size());
        const int r = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return r == Z_STREAM_END ? saida : QByteArray();
    }

    QByteArray m_dados;
};

QStringList textosCompartilhados(const QByteArray& xml)
{
    QStringList textos;
    QXmlStreamReader r(xml);
    QString atual;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si")
            atual.clear();
        else if (r.isStartElement() && r.name() == u"t")
            atual += r.readElementText();
        else if (r.isEndElement() && r.name() == u"si")
            textos << atual;
    }
    return textos;
}

// The cells of the workbook's only sheet by reference ("A1"), read back from the file itself.
std::map<QString, Celula> leCelulas(const QString& caminho, QStringList* planilhas = nullptr)
{
    const Zip zip(caminho);
    EXPECT_TRUE(zip.aberto()) << caminho.toStdString();
    const QStringList compartilhados = textosCompartilhados(zip.entrada("xl/sharedStrings.xml"));
    if (planilhas) {
        QXmlStreamReader w(zip.entrada("xl/workbook.xml"));
        while (!w.atEnd())
            if (w.readNext() == QXmlStreamReader::StartElement && w.name() == u"sheet")
                *planilhas << w.attributes().value("name").toString();
    }
    std::map<QString, Celula> celulas;
    const QByteArray planilha = zip.entrada("xl/worksheets/sheet1.xml");
    EXPECT_FALSE(planilha.isEmpty());
    QXmlStreamReader r(planilha);
    QString ref, tipo;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"c") {
            ref = r.attributes().value("r").toString();
            tipo = r.attributes().value("t").toString();
        } else if (r.isStartElement() && r.name() == u"v") {
            const QString v = r.readElementText();
            celulas[ref] = tipo == "s" ? Celula{compartilhados.value(v.toInt()), false} : Celula{v, tipo.isEmpty()};
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return celulas;
}

TEST(ExportaExcel, GridOfAFlexibleKindIsCopiedCellByCellFromA1)
{
    QStandardItemModel grade(3, 3);
    const char* textos[3][3] = {{"NOME", "CELULAR", "CIDADE"}, {"ANA", "011987654321", ""}, {"JOÃO", "", "SANTOS"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grade.setItem(r, c, new QStandardItem(QString::fromUtf8(textos[r][c])));
    grade.item(2, 1)->setData(12.5, Qt::DisplayRole);

    QTemporaryDir dir;
    const QString caminho = dir.filePath("clientes campanha.xlsx");
    ExportaExcel(grade, caminho);

    QStringList planilhas;
    const auto celulas = leCelulas(caminho, &planilhas);
    EXPECT_EQ(planilhas, QStringList{"Planilha1"});
    EXPECT_EQ(celulas.size(), 8u);
    EXPECT_EQ(celulas.at("A1").texto, "NOME");
    EXPECT_EQ(celulas.at("B1").texto, "CELULAR");
    EXPECT_EQ(celulas.at("C1").texto, "CIDADE");
    EXPECT_EQ(celulas.at("A2").texto, "ANA");
    EXPECT_EQ(celulas.at("B2").texto, "011987654321"); // a text stays a text: no digit is lost
    EXPECT_FALSE(celulas.at("B2").numero);
    EXPECT_EQ(celulas.count("C2"), 0u);                // an empty cell stays empty, C3 keeps its column
    EXPECT_EQ(celulas.at("A3").texto, QString::fromUtf8("JOÃO"));
    EXPECT_EQ(celulas.at("B3").texto, "12.5");
    EXPECT_TRUE(celulas.at("B3").numero);
    EXPECT_EQ(celulas.at("C3").texto, "SANTOS");
}

TEST(ExportaExcel, HeaderOnlyGridGivesOneRow)
{
    QStandardItemModel grade(1, 2);
    grade.setItem(0, 0, new QStandardItem("CODIGO"));
    grade.setItem(0, 1, new QStandardItem("GIRO"));
    QTemporaryDir dir;
    ExportaExcel(grade, dir.filePath("giro.xlsx"));
    const auto celulas = leCelulas(dir.filePath("giro.xlsx"));
    ASSERT_EQ(celulas.size(), 2u);
    EXPECT_EQ(celulas.at("A1").texto, "CODIGO");
    EXPECT_EQ(celulas.at("B1").texto, "GIRO");
}

TEST(ExportaExcel, TableWidgetHeaderBecomesTheFirstRow)
{
    QTableWidget grade(2, 2);
    grade.setHorizontalHeaderLabels({"PRODUTO", "QTD"});
    grade.setItem(0, 0, new QTableWidgetItem("RACAO"));
    grade.setItem(0, 1, new QTableWidgetItem("3"));
    grade.setItem(1, 0, new QTableWidgetItem("AREIA"));
    QTemporaryDir dir;
    ExportaExcel(grade, dir.filePath("a.xlsx"));
    auto celulas = leCelulas(dir.filePath("a.xlsx"));
    EXPECT_EQ(celulas.size(), 5u);
    EXPECT_EQ(celulas.at("A1").texto, "PRODUTO");
    EXPECT_EQ(celulas.at("B1").texto, "QTD");
    EXPECT_EQ(celulas.at("A2").texto, "RACAO");
    EXPECT_EQ(celulas.at("B2").texto, "3");
    EXPECT_EQ(celulas.at("A3").texto, "AREIA");

    // A grid that keeps its header in row 0 hides the view's header: nothing is added.
    grade.horizontalHeader()->hide();
    ExportaExcel(grade, dir.filePath("b.xlsx"));
    celulas = leCelulas(dir.filePath("b.xlsx"));
    EXPECT_EQ(celulas.size(), 3u);
    EXPECT_EQ(celulas.at("A1").texto, "RACAO");
}

TEST(ExportaExcel, UnwritableFileRises)
{
    QStandardItemModel grade(1, 1);
    grade.setItem(0, 0, new QStandardItem("X"));
    EXPECT_THROW(ExportaExcel(grade, "/nonexistent-folder/x.xlsx"), std::runtime_error);
}

} // namespace
