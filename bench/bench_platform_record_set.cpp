// What staff wait for when a register opens on a local file: the staff register's 5,000 members (51
// fields each, names with accents, some fields empty) read into a record set, against the bare select
// of the same rows read value by value in the same run; and what beginning the edit of one row costs.
// Runs in a temporary program folder; needs no server.
#include "platform/LocalDb.h"
#include "platform/RecordSet.h"
#include "platform/Settings.h"

#include "BenchMain.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace faunora;

namespace {

constexpr int kMembers = 5000;
const QString kFile = QStringLiteral("PONTO_2008");
const QString kTable = QStringLiteral("FUNCIONARIOS");

void fillMembers()
{
    LocalDb db(kFile);
    db.execute(QStringLiteral("DELETE FROM FUNCIONARIOS"));
    db.execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO FUNCIONARIOS (COD_FUNC, NOME_FUNC, RG, ID, CPF, ENDERECO, BAIRRO, CIDADE, FONE, CELULAR, SENHA,"
        " FUNCAO, DATA_PRIMEIRO_DIA, REGISTRADO, DATA_REGISTRO, LOJA_REGISTRO, STATUS, SALARIO, PARTICIPA_CONVENIO,"
        " VALOR_CONVENIO_PESSOAL, QTD_DEPENDENTES, MEMO, E_SEG, E_TER, E_QUA, E_QUI, E_SEX, S_SEG, S_TER, S_QUA, S_QUI,"
        " S_SEX, CARGO_REGISTRADO, TRANSPORTE_DIA, SALARIO_CTPS, SALARIO_REAL) "
        "SELECT i, 'FUNCIONÁRIO ' || i || ' DA CONCEIÇÃO', '12.345.' || (100 + i % 900), 'F' || i,"
        " '123.456.' || (100 + i % 900) || '-' || (10 + i % 90), 'RUA DAS ACÁCIAS, ' || i, 'JARDIM AMÉRICA',"
        " 'SÃO PAULO', '(11) 3333-' || (1000 + i % 9000), '(11) 99999-' || (1000 + i % 9000),"
        " '$argon2id$v=19$m=65536,t=2,p=1$' || hex(randomblob(16)) || '$' || hex(randomblob(32)),"
        " CASE i % 3 WHEN 0 THEN 'TOSADOR' WHEN 1 THEN 'BANHISTA' ELSE 'BALCONISTA' END, '2019-03-01', i % 2,"
        " CASE WHEN i % 2 = 1 THEN '2019-04-01' END, 'LOJA ' || (i % 30), 'ATIVO', 1850.5 + i % 700, i % 2,"
        " CASE WHEN i % 2 = 1 THEN 120.75 END, i % 4, CASE WHEN i % 5 = 0 THEN 'Férias em janeiro; troca de"
        " turno às sextas.' END, '08:00', '08:00', '08:00', '08:00', '08:00', '17:00', '17:00', '17:00', '17:00',"
        " '17:00', 'AUXILIAR', 9.9, 1850.5, 2100 + i % 500 FROM n"),
        {kMembers});
}

// Every value of every row read once, as a screen's own select would.
void BM_BareSelect(benchmark::State& state)
{
    for (auto _ : state) {
        LocalDb db(kFile);
        QSqlQuery q = db.query(QStringLiteral("SELECT rowid, * FROM FUNCIONARIOS ORDER BY rowid"));
        const int width = q.record().count();
        int rows = 0;
        while (q.next()) {
            for (int i = 0; i < width; ++i) {
                QVariant v = q.value(i);
                benchmark::DoNotOptimize(v);
            }
            ++rows;
        }
        if (rows != kMembers)
            state.SkipWithError("the members are not all there");
    }
}
BENCHMARK(BM_BareSelect)->Unit(benchmark::kMillisecond);

void BM_RecordSetOpens(benchmark::State& state)
{
    for (auto _ : state) {
        RecordSet rs(kFile, kTable);
        if (rs.recordCount() != kMembers)
            state.SkipWithError("the members are not all there");
    }
}
BENCHMARK(BM_RecordSetOpens)->Unit(benchmark::kMillisecond);

// The edit of the current row begun and given up, in the middle of the open register.
void BM_RecordSetEditBegins(benchmark::State& state)
{
    RecordSet rs(kFile, kTable);
    rs.setAbsolutePosition(kMembers / 2);
    for (auto _ : state) {
        rs.edit();
        rs.cancelUpdate();
    }
}
BENCHMARK(BM_RecordSetEditBegins)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    setProgramFolderForTests(folder.path());
    fillMembers();
    faunora::bench::InterleavedCommandLine args(argc, argv);
    const int status = faunora::bench::runRegisteredBenchmarks(args.argc(), args.argv());
    LocalDb::closeAll();
    setProgramFolderForTests(QString());
    return status;
}
