/*
 * Gives each test a freshly seeded central book and a fixed present moment, and takes the clock
 * and the screen recorder away again afterwards. SetUp runs CoreDbTest's first and touches the
 * tables only if that did not skip. The booking helpers write rows that point at the seeded ids
 * (store 3, professional 7, service 12, customer 1), so they depend on that seeding. The helpers
 * are static and need no fixture object, while the recorder captures the fixture and must not
 * outlive it.
 */
#pragma once
// Shared by the appointment book tests: the central book emptied and seeded with one store, one
// professional with two agendas, a few times of day, services, breeds, a customer and two pets; the
// clock on Monday 25/01/2016 at 14:05:09; scripted boxes; screens opened by name recorded instead of
// shown; and helpers that book appointments and drive controls by name.
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/CoreDbTest.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QWidget>


namespace faunora::test {

// The weekday matters as much as the date: slot blocks stored by day name match this day as Monday
// and the next as Tuesday.
inline const QDate kBookDay(2016, 1, 25);
inline const QDateTime kBookMoment(kBookDay, QTime(14, 5, 9));

class AppointmentDbTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // truncation below would run anyway.
        if (IsSkipped())
            return;
        // The inserts below use fixed ids, which rows left by an earlier test would duplicate.
        truncateTables({"faunoradb4.agendamentos", "faunoradb4.servicosRealizados", "faunoradb4.lojas",
                        "faunoradb4.profissionais", "faunoradb4.profissional_servico", "faunoradb4.agendas",
                        "faunoradb4.agenda_servico", "faunoradb4.horarios", "faunoradb4.restricaoHora",
                        "faunoradb4.servicosDisponiveis", "faunoradb4.pet_racas", "faunoradb4.clientes",
                        "faunoradb4.pet_cadastro"});
        // Professional 7 performs all three, but service 20 is not principal, so a list that
        // filters shows two.
        execClientes("INSERT INTO servicosDisponiveis (idServico, servico, nomeReduzido, servicoPrincipal) VALUES"
                     " (12, 'BANHO E TOSA', 'Banho', 1), (3, 'HIDRATACAO', 'Hidrat', 1), (20, 'CORTE DE UNHAS', 'Unhas', 0)");
        execClientes("INSERT INTO pet_racas (idraca, raca, tipo) VALUES (1, 'Beagle', 'CACHORRO'), (2, 'Poodle', 'CACHORRO'),"
                     " (3, 'Persa', 'GATO'), (4, 'Calopsita', 'PASSARINHO')");
        execClientes("INSERT INTO lojas (idloja, nomeFantasia, idempresa, statusloja) VALUES (3, 'Centro', 1, 1)");
        execClientes("INSERT INTO profissionais (idprofissional, nomeProfissional, idloja) VALUES (7, 'Ana Tosadora', 3)");
        execClientes("INSERT INTO profissional_servico (idprofissional, idservico) VALUES (7, 12), (7, 3), (7, 20)");
        // Both agendas offer service 12, so a time stays free until both are taken; while both are
        // free, the lower id, 4, is offered.
        execClientes("INSERT INTO agendas (idagenda, idProfissional, idLoja, Coluna, Nome) VALUES"
                     " (4, 7, 3, 1, 'BANHO 1'), (5, 7, 3, 2, 'BANHO 2')");
        execClientes("INSERT INTO agenda_servico (idagenda, idservico) VALUES (4, 12), (5, 12)");
        execClientes("INSERT INTO horarios (hora) VALUES ('08:00:00'), ('08:30:00'), ('09:00:00'), ('09:30:00'), ('10:00:00')");
        // The mobile's area code and number join into 11987654321, the phone that bookWalkIn also
        // writes, so one search meets both kinds of pet.
        execClientes("INSERT INTO clientes (idcliente, nome, cpf, ddd, telefone, ddd_celular, celular) VALUES"
                     " (1, 'Maria Silva', '11122233344', '11', '33334444', '11', '987654321')");
        // Pets hang on their owner by cpf, not by idcliente.
        execClientes("INSERT INTO pet_cadastro (idpet_cadastro, nome, raca, cpf_cliente, enabled) VALUES"
                     " (10, 'Bolinha de Neve', 'Beagle', '11122233344', 1), (11, 'Mel Rosa', 'Beagle', '11122233344', 1)");
        setClockForTests(kBookMoment);
        // Parametro[0] is read at the moment of opening, so the entry keeps what the opener passed
        // even if the global changes later; "!" marks a modal screen.
        setScreenShowHook([this](QWidget* screen, bool modal) {
            opened << screen->objectName() + (modal ? "!" : "") + "(" + Parametro[0].toString() + ")";
            return true;
        });
    }
    void TearDown() override
    {
        // The hook holds this fixture's address, so it has to go before the object does.
        setScreenShowHook({});
        resetClockForTests();
        CoreDbTest::TearDown();
    }

    // A registered pet's appointment as other channels write it (no name of its own), or a walk-in
    // (pet name, breed number, contact and phone of its own).
    static void bookRegistered(int id, int agenda, const char* hora, int status, int pet, const QDate& day = kBookDay)
    {
        // The values follow the column list, where the pet comes before the status, the reverse of
        // this function's own parameters.
        execClientes("INSERT INTO agendamentos (idAgendamento, idLoja, idProfissional, idAgenda, Data, Hora, idServico,"
                     " idpet_Cadastro, idCliente, status) VALUES (?, 3, 7, ?, ?, ?, 12, ?, 1, ?)",
                     {id, agenda, day, hora, pet, status});
    }
    static void bookWalkIn(int id, int agenda, const char* hora, int status, const QString& nome, int idracas,
                           const QDate& day = kBookDay)
    {
        // Pet and customer are 0, which marks the walk-in; the contact is fixed as 'Ana' and the
        // phone as 11987654321, so a test needing another number updates the row.
        execClientes("INSERT INTO agendamentos (idAgendamento, idLoja, idProfissional, idAgenda, Data, Hora, idServico,"
                     " idpet_Cadastro, idCliente, status, cliente, idracas, nome, fone) VALUES"
                     " (?, 3, 7, ?, ?, ?, 12, 0, 0, ?, 'Ana', ?, ?, '11987654321')",
                     {id, agenda, day, hora, status, idracas, nome});
    }
    static QVariant clientesValue(const QString& sql, const QVariantList& params = {})
    {
        // Connects with the test's own text rather than the global CnStringClientes, which a test
        // may point elsewhere.
        CentralDb db(testCnStringClientes());
        return db.scalar(sql, params);
    }

    static void mouse(QWidget* target, QEvent::Type type)
    {
        // Delivered straight to the target, with no hit test; a button needs both a press and a
        // release to count as clicked.
        QMouseEvent event(type, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // click() does nothing on a disabled button and, unlike a mouse press, does not move the
    // focus.
    static void click(QWidget* screen, const QString& button) { child<QPushButton>(screen, button)->click(); }

    ScriptedUi ui;
    QStringList opened; // "name!(Parametro 0)" of every screen opened
};

} // namespace faunora::test
