#include "core/routines/WorkbookExport.h"

#include "core/routines/DecimalText.h"
#include "platform/FailureCauses.h"
#include "platform/FileWrite.h"
#include "platform/MsgBox.h"
#include "platform/SharedLibrary.h"
#include "platform/Workbook.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <xlsxwriter.h>

namespace faunora {

namespace {

using Linha = std::vector<QVariant>;

// The cells to write, each with its place; empty cells are not listed.
struct Celula {
    lxw_row_t linha;
    lxw_col_t coluna;
    QVariant valor;
};
using Celulas = std::vector<Celula>;

// A cell as handed to the library: a number, or a text as the bytes it takes (a text is never empty).
struct CelulaEscrita {
    lxw_row_t linha;
    lxw_col_t coluna;
    double numero = 0;
    QByteArray texto;
};

// libxlsxwriter (and the zip and crypto libraries it brings) is loaded at the first export: most
// runs export nothing.
struct XlsxWriter {
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    QString erro; // why it could not be loaded
};

XlsxWriter carregaXlsxWriter()
{
    XlsxWriter xlsx;
    try {
        const SharedLibrary biblioteca("libxlsxwriter.so.4");
        biblioteca.resolve("workbook_new_opt", xlsx.workbook_new_opt);
        biblioteca.resolve("workbook_add_worksheet", xlsx.workbook_add_worksheet);
        biblioteca.resolve("workbook_close", xlsx.workbook_close);
        biblioteca.resolve("worksheet_write_number", xlsx.worksheet_write_number);
        biblioteca.resolve("worksheet_write_string", xlsx.worksheet_write_string);
        biblioteca.resolve("lxw_strerror", xlsx.lxw_strerror);
    } catch (const std::exception& e) {
        xlsx = XlsxWriter{};
        xlsx.erro = QString::fromUtf8(e.what());
    }
    return xlsx;
}

const XlsxWriter& xlsxWriter()
{
    static const XlsxWriter carregada = carregaXlsxWriter();
    return carregada;
}

[[noreturn]] void falha(const QString& arquivo, const QString& motivo)
{
    throw std::runtime_error(QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(arquivo, motivo).toStdString());
}

// A workbook reads "_x0041_" in a text as the character it codes: a text that holds such a sequence
// keeps it by coding its underscore ("_x005F_"), as spreadsheet programs write it.
QByteArray textoDaCelula(const QString& texto)
{
    static const QRegularExpression codigo(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    return (texto.contains(QLatin1String("_x")) ? QString(texto).replace(codigo, QStringLiteral("_x005F_")) : texto).toUtf8();
}

// What each cell becomes: NaN and infinity have no cell form that a reader accepts, and an empty text
// no cell: they stay empty cells.
std::vector<CelulaEscrita> celulasEscritas(const Celulas& celulas)
{
    std::vector<CelulaEscrita> escritas;
    escritas.reserve(celulas.size());
    for (const Celula& c : celulas) {
        if (!c.valor.isValid() || c.valor.isNull())
            continue;
        if (holdsNumber(c.valor)) {
            if (std::isfinite(c.valor.toDouble()))
                escritas.push_back({c.linha, c.coluna, c.valor.toDouble(), {}});
        } else if (const QString texto = c.valor.toString(); !texto.isEmpty()) {
            escritas.push_back({c.linha, c.coluna, 0, textoDaCelula(texto)});
        }
    }
    return escritas;
}

// A file the library could not write names the system's cause where it is one staff can act on (a
// full or protected folder); the library's own text goes to the run log with it.
QString motivoDaBiblioteca(const XlsxWriter& xlsx, lxw_error erro, int erroDoSistema, const QString& arquivo)
{
    const QString texto = QString::fromUtf8(xlsx.lxw_strerror(erro));
    const bool doArquivo = erro == LXW_ERROR_CREATING_XLSX_FILE || erro == LXW_ERROR_CREATING_TMPFILE
                           || erro == LXW_ERROR_READING_TMPFILE || (erro >= LXW_ERROR_ZIP_FILE_OPERATION && erro <= LXW_ERROR_ZIP_CLOSE);
    for (const int causa : {ENOSPC, EDQUOT, EACCES, EPERM, EROFS})
        if (doArquivo && erroDoSistema == causa) {
            writeRunLog(QStringLiteral("%1: %2").arg(arquivo, texto));
            return fileCause(arquivo, erroDoSistema);
        }
    return texto;
}

void gravaNoArquivo(const std::vector<CelulaEscrita>& celulas, const QString& nomePlanilha, const QString& arquivo,
                    const QString& caminho)
{
    const XlsxWriter& xlsx = xlsxWriter();
    if (!xlsx.workbook_new_opt)
        falha(arquivo, xlsx.erro);
    // The library builds the workbook's parts in files of its own before it zips them, and does not
    // check the writes to them: they go beside the workbook, where a full folder fails the workbook
    // too, never in the temporary folder.
    QByteArray pastaDasPartes = QFile::encodeName(QFileInfo(caminho).absolutePath());
    lxw_workbook_options opcoes{};
    opcoes.tmpdir = pastaDasPartes.data();
    lxw_workbook* pasta = xlsx.workbook_new_opt(QFile::encodeName(caminho).constData(), &opcoes);
    if (!pasta)
        falha(arquivo, QStringLiteral("sem memória"));
    lxw_worksheet* planilha = xlsx.workbook_add_worksheet(pasta, nomePlanilha.toUtf8().constData());
    lxw_error erro = planilha ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (auto c = celulas.cbegin(); c != celulas.cend() && erro == LXW_NO_ERROR; ++c)
        erro = c->texto.isEmpty() ? xlsx.worksheet_write_number(planilha, c->linha, c->coluna, c->numero, nullptr)
                                  : xlsx.worksheet_write_string(planilha, c->linha, c->coluna, c->texto.constData(), nullptr);
    // Closing writes the file and frees the workbook, also after a failed cell.
    errno = 0;
    const lxw_error fechamento = xlsx.workbook_close(pasta);
    const int erroDoSistema = errno;
    if (erro == LXW_NO_ERROR)
        erro = fechamento;
    if (erro != LXW_NO_ERROR)
        falha(arquivo, motivoDaBiblioteca(xlsx, erro, erroDoSistema, arquivo));
}

// Numbers go into the workbook with 16 significant digits.
bool mesmoNumero(const QVariant& lido, double escrito)
{
    if (lido.typeId() != QMetaType::Double)
        return false;
    const double n = lido.toDouble();
    return n == escrito || std::abs(n - escrito) <= 1e-15 * std::max(std::abs(n), std::abs(escrito));
}

bool mesmaCelula(const QVariant& lido, const CelulaEscrita& escrita)
{
    if (escrita.texto.isEmpty())
        return mesmoNumero(lido, escrita.numero);
    // The library takes the text as a C string.
    const QString texto = QString::fromUtf8(escrita.texto.constData()).replace(QStringLiteral("_x005F_"), QStringLiteral("_"));
    return lido.typeId() == QMetaType::QString && lido.toString() == texto;
}

// The library can report success over a workbook it could not complete: the file written is read
// back and must hold every cell given, and no other, before it replaces anything.
void confereArquivo(const std::vector<CelulaEscrita>& celulas, const QString& arquivo, const QString& caminho)
{
    QString motivo;
    try {
        const QList<WorkbookSheet> folhas = Workbook::open(caminho).sheets();
        const WorkbookSheet folha = folhas.value(0);
        qsizetype lidas = 0;
        for (const WorkbookSheet::Row& linha : folha.rows())
            lidas += linha.size();
        if (folhas.size() != 1 || lidas != qsizetype(celulas.size()))
            motivo = QStringLiteral("a planilha gravada não tem as %1 células exportadas").arg(celulas.size());
        for (auto c = celulas.cbegin(); c != celulas.cend() && motivo.isEmpty(); ++c)
            if (!mesmaCelula(folha.rows().value(int(c->linha)).value(int(c->coluna)), *c))
                motivo = QStringLiteral("a célula da linha %1, coluna %2 não foi gravada como exportada").arg(c->linha + 1).arg(c->coluna + 1);
    } catch (const WorkbookError& e) {
        motivo = QStringLiteral("a planilha gravada não pôde ser conferida: ") + e.text();
    }
    if (!motivo.isEmpty())
        falha(arquivo, motivo);
}

// The workbook is written beside the target under a name of its own, checked, and takes the target's
// name only then: a failed export never leaves an empty or partial workbook over an earlier file.
void gravaPlanilha(const Celulas& celulas, const QString& arquivo,
                  const QString& nomePlanilha = QStringLiteral("Planilha1"))
{
    const std::vector<CelulaEscrita> escritas = celulasEscritas(celulas);
    FileAside aparte(arquivo);
    QString motivo;
    if (!aparte.create(&motivo))
        falha(arquivo, motivo);
    gravaNoArquivo(escritas, nomePlanilha, arquivo, aparte.path());
    confereArquivo(escritas, arquivo, aparte.path());
    if (!aparte.putInPlace(&motivo))
        falha(arquivo, motivo);
}

Linha linhaDoModelo(const QAbstractItemModel& modelo, int r)
{
    Linha linha(size_t(modelo.columnCount()));
    for (int c = 0; c < modelo.columnCount(); ++c)
        linha[size_t(c)] = modelo.data(modelo.index(r, c), Qt::DisplayRole);
    return linha;
}

void acrescentaModelo(const QAbstractItemModel& modelo, std::vector<Linha>& linhas)
{
    for (int r = 0; r < modelo.rowCount(); ++r)
        linhas.push_back(linhaDoModelo(modelo, r));
}

// A text as a person typing it into a sheet would leave it.
QVariant comoDigitado(const QVariant& valor)
{
    if (valor.typeId() != QMetaType::QString)
        return valor;
    const QString texto = valor.toString();
    if (texto.startsWith(u'\''))
        return texto.mid(1);
    if (const std::optional<DecimalText> numero = readNumberBR(texto))
        return numero->value;
    return valor;
}

Celulas celulasDasLinhas(const std::vector<Linha>& linhas, TiposDeCelula tipos)
{
    Celulas celulas;
    for (size_t r = 0; r < linhas.size(); ++r)
        for (size_t c = 0; c < linhas[r].size(); ++c)
            if (linhas[r][c].isValid())
                celulas.push_back({lxw_row_t(r), lxw_col_t(c),
                                   tipos == TiposDeCelula::ComoDigitadas ? comoDigitado(linhas[r][c]) : linhas[r][c]});
    return celulas;
}

} // namespace

void ExportaExcel(const QAbstractItemModel& grade, const QString& arquivo, TiposDeCelula tipos)
{
    std::vector<Linha> linhas;
    acrescentaModelo(grade, linhas);
    gravaPlanilha(celulasDasLinhas(linhas, tipos), arquivo);
}

void ExportaExcel(const QTableView& grade, const QString& arquivo, TiposDeCelula tipos)
{
    std::vector<Linha> linhas;
    const QAbstractItemModel* modelo = grade.model();
    if (modelo && grade.horizontalHeader() && !grade.horizontalHeader()->isHidden()) {
        Linha cabecalho(size_t(modelo->columnCount()));
        for (int c = 0; c < modelo->columnCount(); ++c)
            cabecalho[size_t(c)] = modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole);
        linhas.push_back(std::move(cabecalho));
    }
    if (modelo)
        acrescentaModelo(*modelo, linhas);
    gravaPlanilha(celulasDasLinhas(linhas, tipos), arquivo);
}

void ExportaPlanilha(const WorkbookSheet& folha, const QString& arquivo)
{
    Celulas celulas;
    for (auto linha = folha.rows().cbegin(); linha != folha.rows().cend(); ++linha)
        for (auto celula = linha->cbegin(); celula != linha->cend(); ++celula)
            celulas.push_back({lxw_row_t(linha.key()), lxw_col_t(celula.key()), celula.value()});
    gravaPlanilha(celulas, arquivo, folha.name());
}

} // namespace faunora
