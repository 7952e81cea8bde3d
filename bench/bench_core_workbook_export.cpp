// What an export of a grid costs with the check of the workbook it wrote (read again as a stream and
// compared cell by cell) against the same write without the check, in the same run: grids of 50,000
// and 170,000 rows × 6 columns, exported as the callers do (a table widget, texts and numbers). The
// reference writes the same cells through the same library and the same file aside, and stops there.
// Each side runs several times, interleaved with the other: compare their medians (the check must keep
// the export within 1.2 times the reference). "pico_MB" is the growth of the resident memory at its
// peak over one export.
#include "core/routines/DecimalText.h"
#include "core/routines/WorkbookExport.h"
#include "platform/FileWrite.h"

#include "BenchMain.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <xlsxwriter.h>

using namespace faunora;

namespace {

constexpr int kColunas = 6;

QTemporaryDir* g_pasta = nullptr;

// A campaign's or a report's grid: codes and phones as texts, names and cities repeated, a value.
const QTableWidget& grade(int linhas)
{
    static std::map<int, std::unique_ptr<QTableWidget>> feitas;
    std::unique_ptr<QTableWidget>& g = feitas[linhas];
    if (!g) {
        g = std::make_unique<QTableWidget>(linhas, kColunas);
        g->setHorizontalHeaderLabels({"CODIGO", "NOME", "CELULAR", "CIDADE", "VALOR", "DATA"});
        for (int r = 0; r < linhas; ++r) {
            g->setItem(r, 0, new QTableWidgetItem(QStringLiteral("0789%1").arg(r, 9, 10, QLatin1Char('0'))));
            g->setItem(r, 1, new QTableWidgetItem(QStringLiteral("CLIENTE %1 DA SILVA").arg(r % 20000)));
            g->setItem(r, 2, new QTableWidgetItem(QStringLiteral("119%1").arg(r, 8, 10, QLatin1Char('0'))));
            g->setItem(r, 3, new QTableWidgetItem(QStringLiteral("CIDADE %1").arg(r % 300)));
            auto* valor = new QTableWidgetItem;
            valor->setData(Qt::DisplayRole, (r % 100000) / 100.0);
            g->setItem(r, 4, valor);
            g->setItem(r, 5, new QTableWidgetItem(QStringLiteral("%1/12/2026").arg(r % 28 + 1, 2, 10, QLatin1Char('0'))));
        }
    }
    return *g;
}

// The export without its check, as it was before the check existed: the header and the model's rows
// read as the export reads them, their cells listed, and written through the same library into a file
// aside that then takes the name.
void gravaSemConferir(const QTableWidget& g, const QString& arquivo)
{
    struct Celula {
        lxw_row_t linha;
        lxw_col_t coluna;
        QVariant valor;
    };
    const QAbstractItemModel& m = *g.model();
    std::vector<std::vector<QVariant>> linhas;
    linhas.emplace_back();
    for (int c = 0; c < m.columnCount(); ++c)
        linhas.back().push_back(m.headerData(c, Qt::Horizontal, Qt::DisplayRole));
    for (int r = 0; r < m.rowCount(); ++r) {
        linhas.emplace_back();
        for (int c = 0; c < m.columnCount(); ++c)
            linhas.back().push_back(m.data(m.index(r, c), Qt::DisplayRole));
    }
    std::vector<Celula> celulas;
    for (size_t r = 0; r < linhas.size(); ++r)
        for (size_t c = 0; c < linhas[r].size(); ++c)
            if (linhas[r][c].isValid())
                celulas.push_back({lxw_row_t(r), lxw_col_t(c), linhas[r][c]});

    FileAside aparte(arquivo);
    QString motivo;
    if (!aparte.create(&motivo))
        throw std::runtime_error(motivo.toStdString());
    QByteArray pasta = QFile::encodeName(aparte.folder());
    lxw_workbook_options opcoes{};
    opcoes.tmpdir = pasta.data();
    lxw_workbook* livro = workbook_new_opt(QFile::encodeName(aparte.path()).constData(), &opcoes);
    lxw_worksheet* folha = workbook_add_worksheet(livro, "Planilha1");
    for (const Celula& c : celulas) {
        if (holdsNumber(c.valor))
            worksheet_write_number(folha, c.linha, c.coluna, c.valor.toDouble(), nullptr);
        else if (const QString t = c.valor.toString(); !t.isEmpty())
            worksheet_write_string(folha, c.linha, c.coluna, t.toUtf8().constData(), nullptr);
    }
    if (workbook_close(livro) != LXW_NO_ERROR || !aparte.putInPlace(&motivo))
        throw std::runtime_error("a planilha não foi gravada");
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in kB.
long estado(const char* campo)
{
    long kb = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char linha[256];
        const size_t n = std::strlen(campo);
        while (std::fgets(linha, sizeof linha, f))
            if (std::strncmp(linha, campo, n) == 0 && linha[n] == ':')
                kb = std::atol(linha + n + 1);
        std::fclose(f);
    }
    return kb;
}

// The growth of the resident memory at its peak while `trabalho` runs, in MB: what the heap freed
// goes back to the system first, and the peak is counted from there.
double picoDeMemoria(const std::function<void()>& trabalho)
{
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f); // the peak starts again from what is resident now
        std::fclose(f);
    }
    const long antes = estado("VmRSS");
    trabalho();
    return double(estado("VmHWM") - antes) / 1024;
}

void mede(benchmark::State& state, void (*exporta)(const QTableWidget&, const QString&))
{
    const QTableWidget& g = grade(int(state.range(0)));
    const QString arquivo = g_pasta->filePath(QStringLiteral("grade-%1.xlsx").arg(state.range(0)));
    for (auto _ : state)
        exporta(g, arquivo);
    state.counters["pico_MB"] = picoDeMemoria([&] { exporta(g, arquivo); });
}

void BM_GravacaoSemConferencia(benchmark::State& state) { mede(state, gravaSemConferir); }

void BM_ExportaExcel(benchmark::State& state)
{
    mede(state, [](const QTableWidget& g, const QString& arquivo) { ExportaExcel(g, arquivo); });
}

BENCHMARK(BM_GravacaoSemConferencia)->Arg(50000)->Arg(170000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_ExportaExcel)->Arg(50000)->Arg(170000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    g_pasta = &pasta;
    faunora::bench::InterleavedCommandLine args(argc, argv);
    return faunora::bench::runRegisteredBenchmarks(args.argc(), args.argv());
}
