#include "core/routines/WorkbookExport.h"

#include "core/routines/DecimalText.h"
#include "core/routines/WorkbookReadBack.h"
#include "platform/FailureCauses.h"
#include "platform/FileWrite.h"
#include "platform/MsgBox.h"
#include "platform/SharedLibrary.h"
#include "platform/Workbook.h"
#include "platform/ZipArchive.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <stdexcept>
#include <sys/statvfs.h>
#include <vector>

#include <xlsxwriter.h>

namespace faunora {

namespace {

// The cells to write, each with its place; empty cells are not listed.
struct Celula {
    lxw_row_t linha;
    lxw_col_t coluna;
    QVariant valor;
};
using Celulas = std::vector<Celula>;

// What a cell becomes: a number, a text (never empty), or nothing.
struct Escrita {
    enum Tipo { Nada, Numero, Texto } tipo = Nada;
    double numero = 0;
    QString texto;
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

// A character that an XML 1.0 text cannot hold as it stands (a control character but tab and line
// feed; a carriage return, which a reader takes as a line feed; U+FFFE, U+FFFF; a surrogate without its
// pair): the workbook holds its code ("_x000D_", "_xFFFE_"), as spreadsheet programs write it.
bool codificado(const QString& texto, qsizetype i)
{
    const char16_t c = texto[i].unicode();
    if (QChar::isHighSurrogate(c))
        return i + 1 == texto.size() || !texto[i + 1].isLowSurrogate();
    if (QChar::isLowSurrogate(c))
        return i == 0 || !texto[i - 1].isHighSurrogate();
    return (c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF;
}

bool hexa(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Whether the workbook would hold "_x0041_" from `i` on: an underscore, then "x" and four hex digits,
// then an underscore or a character written as its code.
bool pareceCodigo(const QString& texto, qsizetype i)
{
    if (texto[i] != u'_' || i + 6 > texto.size() || texto[i + 1] != u'x')
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k)
        if (!hexa(texto[k]))
            return false;
    return i + 6 < texto.size() && (texto[i + 6] == u'_' || codificado(texto, i + 6));
}

// A workbook reads "_x0041_" in a text as the character it codes: a text that holds such a sequence
// keeps it by coding its underscore ("_x005F_"), and a character XML cannot hold goes in as its code,
// so the text reads back as it was given.
QByteArray textoDaCelula(const QString& texto)
{
    // Most texts hold no character that may need it.
    const auto talvez = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == u'_' || QChar::isSurrogate(u) || u >= 0xFFFE;
    };
    qsizetype i = std::find_if(texto.cbegin(), texto.cend(), talvez) - texto.cbegin();
    while (i < texto.size() && !codificado(texto, i) && !pareceCodigo(texto, i))
        ++i;
    if (i == texto.size())
        return texto.toUtf8();
    QString gravado = texto.first(i);
    for (; i < texto.size(); ++i)
        if (codificado(texto, i) || pareceCodigo(texto, i))
            gravado += QStringLiteral("_x%1_").arg(QString::number(texto[i].unicode(), 16).toUpper().rightJustified(4, u'0'));
        else
            gravado += texto[i];
    return gravado.toUtf8();
}

// The writer keeps 16 significant digits: a number that they round past the largest double would be
// written as one no reader takes, so it goes in as the largest that they keep.
double numeroGravavel(double n)
{
    constexpr double kMaior = 1.797693134862315e308;
    return std::abs(n) > kMaior ? std::copysign(kMaior, n) : n;
}

// NaN and infinity have no cell form that a reader accepts, and an empty text no cell: they stay
// empty cells.
Escrita escritaDe(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    if (holdsNumber(valor)) {
        const double n = valor.toDouble();
        return std::isfinite(n) ? Escrita{Escrita::Numero, numeroGravavel(n), {}} : Escrita{};
    }
    // Most cells of a grid hold a text: taken as it is held, without a conversion.
    QString texto = valor.typeId() == QMetaType::QString ? *static_cast<const QString*>(valor.constData()) : valor.toString();
    return texto.isEmpty() ? Escrita{} : Escrita{Escrita::Texto, 0, std::move(texto)};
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

// What the check compares a written cell with, kept as the cell is written (its text is then at
// hand): its place, and its number or the mark of its text.
struct Gravada {
    lxw_row_t linha;
    lxw_col_t coluna;
    bool texto;
    double numero;
    size_t marca;
};
using Gravadas = std::vector<Gravada>;

lxw_error gravaCelula(const XlsxWriter& xlsx, lxw_worksheet* planilha, const Celula& c, Gravadas& gravadas)
{
    const Escrita e = escritaDe(c.valor);
    if (e.tipo == Escrita::Numero) {
        gravadas.push_back({c.linha, c.coluna, false, e.numero, 0});
        return xlsx.worksheet_write_number(planilha, c.linha, c.coluna, e.numero, nullptr);
    }
    if (e.tipo == Escrita::Texto) {
        gravadas.push_back({c.linha, c.coluna, true, 0, PlanilhaGravada::marca(e.texto)});
        return xlsx.worksheet_write_string(planilha, c.linha, c.coluna, textoDaCelula(e.texto).constData(), nullptr);
    }
    return LXW_NO_ERROR;
}

Gravadas gravaNoArquivo(const Celulas& celulas, const QString& nomePlanilha, const QString& arquivo, const FileAside& aparte)
{
    const XlsxWriter& xlsx = xlsxWriter();
    if (!xlsx.workbook_new_opt)
        falha(arquivo, xlsx.erro);
    // The library builds the workbook's parts in files of its own before it zips them, and does not
    // check the writes to them: they go beside the workbook, where a full folder fails the workbook
    // too, never in the temporary folder.
    QByteArray pastaDasPartes = QFile::encodeName(aparte.folder());
    lxw_workbook_options opcoes{};
    opcoes.tmpdir = pastaDasPartes.data();
    lxw_workbook* pasta = xlsx.workbook_new_opt(QFile::encodeName(aparte.path()).constData(), &opcoes);
    if (!pasta)
        falha(arquivo, QStringLiteral("sem memória"));
    lxw_worksheet* planilha = xlsx.workbook_add_worksheet(pasta, nomePlanilha.toUtf8().constData());
    lxw_error erro = planilha ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    Gravadas gravadas;
    gravadas.reserve(celulas.size());
    for (auto c = celulas.cbegin(); c != celulas.cend() && erro == LXW_NO_ERROR; ++c)
        erro = gravaCelula(xlsx, planilha, *c, gravadas);
    // Closing writes the file and frees the workbook, also after a failed cell.
    errno = 0;
    const lxw_error fechamento = xlsx.workbook_close(pasta);
    const int erroDoSistema = errno;
    if (erro == LXW_NO_ERROR)
        erro = fechamento;
    if (erro != LXW_NO_ERROR)
        falha(arquivo, motivoDaBiblioteca(xlsx, erro, erroDoSistema, arquivo));
    return gravadas;
}

// The library writes each part whole in a file of its own beside the workbook before it packs it,
// and does not check those writes: a disk that fills cuts a part short there, and its error is gone
// by the time the library returns. A part that was cut while the folder now has less room than the
// parts take unpacked (the parts' files are gone again) was cut for want of room.
bool semEspacoParaAsPartes(const FileAside& aparte)
{
    struct statvfs pasta {};
    if (::statvfs(QFile::encodeName(aparte.folder()).constData(), &pasta) != 0)
        return false;
    const ZipArchive gravado(aparte.path());
    return gravado.isOpen() && qint64(pasta.f_bavail) * qint64(pasta.f_frsize) < gravado.inflatedSize();
}

// The library can report success over a workbook it could not complete: the file written is read
// back and must hold every cell written, and no other, before it replaces anything. The cells were
// written in the order the library keeps them, by row and each row by column.
void confereArquivo(const Gravadas& gravadas, const QString& nomePlanilha, const QString& arquivo, const FileAside& aparte)
{
    PlanilhaGravada lida(aparte.path(), nomePlanilha);
    for (auto c = gravadas.cbegin(); c != gravadas.cend() && lida.motivo().isEmpty(); ++c) {
        if (c->texto)
            lida.textoDeMarca(c->linha, c->coluna, c->marca);
        else
            lida.numero(c->linha, c->coluna, c->numero);
    }
    if (lida.fim())
        return;
    if (semEspacoParaAsPartes(aparte)) {
        writeRunLog(QStringLiteral("%1: %2").arg(arquivo, lida.motivo()));
        falha(arquivo, fileCause(arquivo, ENOSPC));
    }
    falha(arquivo, lida.motivo());
}

// The workbook is written beside the target under a name of its own, checked, and takes the target's
// name only then: a failed export never leaves an empty or partial workbook over an earlier file.
void gravaPlanilha(const Celulas& celulas, const QString& arquivo,
                  const QString& nomePlanilha = QStringLiteral("Planilha1"))
{
    FileAside aparte(arquivo);
    QString motivo;
    if (!aparte.create(&motivo))
        falha(arquivo, motivo);
    confereArquivo(gravaNoArquivo(celulas, nomePlanilha, arquivo, aparte), nomePlanilha, arquivo, aparte);
    if (!aparte.putInPlace(&motivo))
        falha(arquivo, motivo);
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

void acrescenta(Celulas& celulas, int linha, int coluna, const QVariant& valor, TiposDeCelula tipos)
{
    if (valor.isValid())
        celulas.push_back({lxw_row_t(linha), lxw_col_t(coluna), tipos == TiposDeCelula::ComoDigitadas ? comoDigitado(valor) : valor});
}

// The model's cells from sheet row `primeira` on, listed as they are read.
void acrescentaModelo(const QAbstractItemModel& modelo, int primeira, TiposDeCelula tipos, Celulas& celulas)
{
    celulas.reserve(celulas.size() + size_t(modelo.rowCount()) * size_t(modelo.columnCount()));
    for (int r = 0; r < modelo.rowCount(); ++r)
        for (int c = 0; c < modelo.columnCount(); ++c)
            acrescenta(celulas, primeira + r, c, modelo.data(modelo.index(r, c), Qt::DisplayRole), tipos);
}

} // namespace

void ExportaExcel(const QAbstractItemModel& grade, const QString& arquivo, TiposDeCelula tipos)
{
    Celulas celulas;
    acrescentaModelo(grade, 0, tipos, celulas);
    gravaPlanilha(celulas, arquivo);
}

void ExportaExcel(const QTableView& grade, const QString& arquivo, TiposDeCelula tipos)
{
    Celulas celulas;
    const QAbstractItemModel* modelo = grade.model();
    const bool cabecalho = modelo && grade.horizontalHeader() && !grade.horizontalHeader()->isHidden();
    if (cabecalho)
        for (int c = 0; c < modelo->columnCount(); ++c)
            acrescenta(celulas, 0, c, modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole), tipos);
    if (modelo)
        acrescentaModelo(*modelo, cabecalho ? 1 : 0, tipos, celulas);
    gravaPlanilha(celulas, arquivo);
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
