#include "core/routines/WorkbookExport.h"

#include "core/routines/DecimalText.h"
#include "platform/FailureCauses.h"
#include "platform/SharedLibrary.h"
#include "platform/Workbook.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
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

// libxlsxwriter (and the zip and crypto libraries it brings) is loaded at the first export: most
// runs export nothing.
struct XlsxWriter {
    decltype(&::workbook_new) workbook_new = nullptr;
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
        biblioteca.resolve("workbook_new", xlsx.workbook_new);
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

void escreveCelula(const XlsxWriter& xlsx, lxw_worksheet* planilha, lxw_row_t linha, lxw_col_t coluna, const QVariant& valor, lxw_error& erro)
{
    if (erro != LXW_NO_ERROR || !valor.isValid() || valor.isNull())
        return;
    if (holdsNumber(valor)) {
        // NaN and infinity have no cell form that a reader accepts: the cell stays empty.
        if (std::isfinite(valor.toDouble()))
            erro = xlsx.worksheet_write_number(planilha, linha, coluna, valor.toDouble(), nullptr);
        return;
    }
    const QString texto = valor.toString();
    if (!texto.isEmpty())
        erro = xlsx.worksheet_write_string(planilha, linha, coluna, texto.toUtf8().constData(), nullptr);
}

void gravaNoArquivo(const Celulas& celulas, const QString& nomePlanilha, const QString& arquivo, const QString& caminho)
{
    const XlsxWriter& xlsx = xlsxWriter();
    if (!xlsx.workbook_new)
        falha(arquivo, xlsx.erro);
    lxw_workbook* pasta = xlsx.workbook_new(QFile::encodeName(caminho).constData());
    if (!pasta)
        falha(arquivo, QStringLiteral("sem memória"));
    lxw_worksheet* planilha = xlsx.workbook_add_worksheet(pasta, nomePlanilha.toUtf8().constData());
    lxw_error erro = planilha ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (const Celula& c : celulas)
        escreveCelula(xlsx, planilha, c.linha, c.coluna, c.valor, erro);
    // Closing writes the file and frees the workbook, also after a failed cell.
    const lxw_error fechamento = xlsx.workbook_close(pasta);
    if (erro == LXW_NO_ERROR)
        erro = fechamento;
    if (erro != LXW_NO_ERROR)
        falha(arquivo, QString::fromUtf8(xlsx.lxw_strerror(erro)));
}

// The workbook is written beside the target under a temporary name and takes the target's name only
// when complete, so a failed export never leaves an empty or partial workbook over an earlier file.
void gravaPlanilha(const Celulas& celulas, const QString& arquivo,
                  const QString& nomePlanilha = QStringLiteral("Planilha1"))
{
    const QFileInfo destino(arquivo);
    QTemporaryFile temporario(destino.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(destino.fileName())));
    if (!temporario.open())
        falha(arquivo, fileCause(temporario));
    temporario.close();
    gravaNoArquivo(celulas, nomePlanilha, arquivo, temporario.fileName());
    // A temporary file is private to its owner; the workbook gets the permissions of any new file.
    const mode_t mascara = umask(0);
    umask(mascara);
    chmod(QFile::encodeName(temporario.fileName()).constData(), 0666 & ~mascara);
    if (std::rename(QFile::encodeName(temporario.fileName()).constData(), QFile::encodeName(arquivo).constData()) != 0)
        falha(arquivo, QString::fromLocal8Bit(std::strerror(errno)));
    temporario.setAutoRemove(false); // its name now belongs to the workbook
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
