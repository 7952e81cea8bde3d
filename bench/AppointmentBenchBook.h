#pragma once
// The central appointment book the appointment benchmarks measure against: two million appointments
// of 30 stores over two years (four professionals a store, two agendas each, 23 appointments a
// professional a day), in a schema of its own beside the test schema of FAUNORA_TEST_CNSTRING_CLIENTES.
// Built once; a later run reuses it.
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"

#include "CentralBench.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace faunora::bench {

constexpr int kAppointments = 2000000;
constexpr int kStores = 30;
constexpr int kProfessionals = kStores * 4;
constexpr int kPerDay = 2740; // two years of days
inline const QString kBookSchema = QStringLiteral("faunora_bench_book");
inline const QDate kFirstDay(2024, 1, 1);

inline QString bookConnection(const QString& test) { return connectionTo(test, kBookSchema); }

inline void buildBook(const QString& test)
{
    const char* const tables[] = {"agendamentos", "agendas", "agenda_servico", "horarios", "restricaoHora",
                                  "pet_cadastro", "pet_racas", "servicosDisponiveis"};
    createBenchTables(test, kBookSchema, tables);
    CentralDb db(bookConnection(test));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM agendamentos")).toInt() == kAppointments)
        return;
    std::fprintf(stderr, "building the bench appointment book (%d appointments)...\n", kAppointments);
    for (const char* table : tables)
        db.execute(QStringLiteral("TRUNCATE %1").arg(QLatin1String(table)));
    db.execute(QStringLiteral("INSERT INTO pet_racas (idraca, raca, tipo) SELECT seq, CONCAT('RACA ', seq),"
                              " IF(seq % 5 = 0, 'GATO', 'CACHORRO') FROM seq_1_to_300"));
    db.execute(QStringLiteral("INSERT INTO servicosDisponiveis (idServico, servico, nomeReduzido, servicoPrincipal)"
                              " SELECT seq, CONCAT('SERVICO ', seq), CONCAT('Serv', seq), seq % 2 FROM seq_1_to_10"));
    db.execute(QStringLiteral("INSERT INTO pet_cadastro (idpet_cadastro, nome, raca, cpf_cliente, enabled)"
                              " SELECT seq, CONCAT('PET NUMERO ', seq), CONCAT('RACA ', 1 + seq % 300), LPAD(seq, 11, '0'), 1"
                              " FROM seq_1_to_50000"));
    // Agenda p*10 and p*10+1 of professional p, in the store of p.
    db.execute(QStringLiteral("INSERT INTO agendas (idagenda, idProfissional, idLoja, Coluna, Nome)"
                              " SELECT p.seq * 10 + k.seq, p.seq, 1 + p.seq % %1, 1 + k.seq, CONCAT('AGENDA ', 1 + k.seq)"
                              " FROM seq_1_to_%2 p, seq_0_to_1 k")
                   .arg(kStores)
                   .arg(kProfessionals));
    db.execute(QStringLiteral("INSERT INTO agenda_servico (idagenda, idservico) SELECT a.idagenda, s.seq"
                              " FROM agendas a, seq_1_to_10 s"));
    db.execute(QStringLiteral("INSERT INTO horarios (hora) SELECT SEC_TO_TIME(28800 + seq * 1800) FROM seq_0_to_35"));
    db.execute(QStringLiteral("INSERT INTO restricaoHora (idagenda, idprofissional, hora, data, DiaSemana, idservico)"
                              " SELECT p.seq * 10, p.seq, '12:00:00', '0000-00-00', '', 0 FROM seq_1_to_%1 p")
                   .arg(kProfessionals));
    // Appointment n: day n / kPerDay; in the day, professional 1 + i % 120 and the j-th of their day,
    // on agenda j % 2 at slot j / 2, so no slot is booked twice. Every third is a walk-in.
    db.execute(QStringLiteral(
                   "INSERT INTO agendamentos (idLoja, idProfissional, idAgenda, Data, Hora, idServico, idpet_Cadastro,"
                   " idCliente, OrigemAgendamento, status, cliente, idracas, nome, fone)"
                   " SELECT 1 + prof % %1, prof, prof * 10 + j % 2, ? + INTERVAL dia DAY, SEC_TO_TIME(28800 + (j DIV 2) * 1800),"
                   " 1 + seq % 10, IF(seq % 3 = 0, 0, 1 + seq % 50000), 0, 'BENCH', seq % 5,"
                   " IF(seq % 3 = 0, 'CONTATO', NULL), IF(seq % 3 = 0, 1 + seq % 300, NULL),"
                   " IF(seq % 3 = 0, CONCAT('AVULSO ', seq), NULL), IF(seq % 3 = 0, LPAD(seq, 11, '1'), NULL)"
                   " FROM (SELECT seq, seq DIV %2 AS dia, 1 + (seq MOD %2) MOD %3 AS prof, (seq MOD %2) DIV %3 AS j"
                   " FROM seq_0_to_%4) s")
                   .arg(kStores)
                   .arg(kPerDay)
                   .arg(kProfessionals)
                   .arg(kAppointments - 1),
               {kFirstDay});
    db.execute(QStringLiteral("ANALYZE TABLE agendamentos, agendas, agenda_servico, horarios, restricaoHora, pet_cadastro"));
}

// The professional and day every measurement reads: a busy day in the middle of the book.
inline int benchProfessional() { return 57; }
inline QDate benchDay() { return kFirstDay.addDays(400); }

// Builds the book when needed, points the customers' schema at it and runs the program's benchmarks.
inline int runBookBenchmarks(int argc, char** argv)
{
    return runOverTestDatabases(argc, argv, {"FAUNORA_TEST_CNSTRING_CLIENTES"}, [](const QStringList& tests) {
        buildBook(tests[0]);
        CnStringClientes = bookConnection(tests[0]);
    });
}

// The bare indexed select the measurements compare with: the professional's appointments of the
// day, in the given store or in any.
inline void bareDaySelect(benchmark::State& state, int store)
{
    const QString sql = QStringLiteral("SELECT * FROM agendamentos WHERE idProfissional = ? AND Data = ?")
                        + (store ? QStringLiteral(" AND idLoja = ?") : QString());
    QVariantList params{benchProfessional(), benchDay()};
    if (store)
        params << store;
    int rows = 0;
    for (auto _ : state) {
        CentralDb db = dbClientes();
        QSqlQuery q = db.query(sql, params);
        rows = 0;
        while (q.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

} // namespace faunora::bench
