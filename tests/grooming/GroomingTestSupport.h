#pragma once
// Shared by the grooming book's tests: a fresh grooming file in a temporary program folder, rows
// written into it, the clock on a chosen moment, and named controls of a screen.
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "grooming/AgendaRepository.h"
#include "grooming/GroomingGlobals.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/PasswordHash.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"

#include <QAbstractButton>
#include <QDialog>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariantMap>
#include <QMap>
#include <QSqlQuery>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace faunora {
void registerScreens_grooming();
}

namespace faunora::test {

inline void sendKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

// Inserts a row with the given columns into a table of the grooming file; returns its row key.
inline qint64 insertRow(const QString& table, const QVariantMap& columns)
{
    QStringList names, marks;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        marks << "?";
        values << it.value();
    }
    LocalDb db("AGENDA_TOSA");
    db.execute(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")), values);
    return db.scalar("SELECT last_insert_rowid()").toLongLong();
}

// Columns of the AGENDA row with that key, read straight from the file, whatever a screen holds
// (empty when there is no such row).
inline QVariantMap storedRow(qint64 id, const QStringList& columns)
{
    LocalDb db("AGENDA_TOSA");
    QSqlQuery q = db.query(QString("SELECT %1 FROM AGENDA WHERE ID = ?").arg(columns.join(", ")), {id});
    QVariantMap row;
    if (q.next())
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns[i], q.value(i));
    return row;
}
inline QVariant storedColumn(qint64 id, const QString& column) { return storedRow(id, {column}).value(column); }

// The appointment of the row with that key as the book opens it now: its key, store, day, slot, pet
// and booking stamp.
inline Agendamento openedRow(qint64 id)
{
    const QVariantMap r = storedRow(id, {"LOJA", "DATA", "INDICE", "NOME", "DATA_MARCADO", "H_MARCADO"});
    return Agendamento{id, r.value("LOJA"), r.value("DATA"), r.value("INDICE"), r.value("NOME"), r.value("DATA_MARCADO"),
                       r.value("H_MARCADO")};
}

inline qint64 countRows(const QString& table)
{
    LocalDb db("AGENDA_TOSA");
    return db.scalar(QString("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

// The booking rows of a slot of a store's book on a day ("dd/mm/yyyy").
inline qint64 rowsInSlot(int loja, int indice, const QString& day)
{
    return LocalDb("AGENDA_TOSA")
        .scalar("SELECT count(*) FROM AGENDA WHERE LOJA = ? AND INDICE = ? AND DATA LIKE ?", {loja, indice, "%" + day + "%"})
        .toLongLong();
}

class GroomingFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPasswordHashCostForTests({1, 8192});
        resetProcessContext();
        resetGroomingGlobals();
        setCommandForTests("A5");
        lojaSelecionada = 6;
        setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 15, 0)));
    }
    void TearDown() override
    {
        setScreenShowHook(nullptr);
        setCommandForTests(QString());
        resetClockForTests();
        resetPasswordHashCostForTests();
    }

    static void addColumns(int loja, const QVariant& coluna6 = "ANA BA HI TO", const QVariant& senha = "bloq1")
    {
        insertRow("Colunas", {{"IdAgenda", loja}, {"Coluna1", "JOAO BA HI"}, {"Coluna2", "MARIA BA TO"},
                              {"Coluna3", "PEDRO BA"}, {"Coluna4", "LUCIA BA"}, {"Coluna5", "BETO BA"},
                              {"Coluna6", coluna6}, {"Senha", senha}});
    }

    TempProgramFolder folder;
    ScriptedUi ui;
};

// A row of store 3's book on 05/03/2024 in slot 205 (REX, SRD, customer ANA), with columns changed.
inline qint64 detailAppointment(const QVariantMap& more = {})
{
    QVariantMap row{{"LOJA", 3},          {"DATA", "05/03/2024"}, {"INDICE", 205},          {"STATUS", 0},
                    {"TIPO", "BANHO"},    {"NOME", "REX"},        {"RACA", "SRD"},          {"DDD_FONE", "19"},
                    {"FONE", "32221111"}, {"DDD_CELULAR", "19"},  {"CELULAR", "987654321"}, {"CLIENTE", "ANA"},
                    {"BUSCAR", "N"},      {"PACOTE", "N"},        {"PAGO", "N"},            {"AVISO_SMS", "S"},
                    {"VALOR", 40},        {"VALOR_NO", 5},        {"BUSCAR_VALOR", 10},     {"PAGO_VALOR", 0},
                    {"OBS", "CALMO"}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        row.insert(it.key(), it.value());
    return insertRow("AGENDA", row);
}

// The audit log of the staff file.
inline int logLines()
{
    return LocalDb("PONTO_2008").scalar("SELECT count(*) FROM LOG").toInt();
}
inline QString lastMemo()
{
    return LocalDb("PONTO_2008").scalar("SELECT MEMO FROM LOG ORDER BY rowid DESC LIMIT 1").toString();
}

// A stand-in for a screen of another part of the system, opened by name.
inline void standIn(const char* name)
{
    registerScreen(name, [name](QWidget* parent) {
        auto* d = new QDialog(parent);
        d->setObjectName(name);
        return d;
    });
}

// The book's screens registered; the password prompt answers as scripted (granted unless `grant` is
// false or the code is next in `refuse`) and records each code asked; every other screen shown is
// recorded and handed to its `onShow` entry instead of being shown.
class ScriptedScreensTest : public GroomingFileTest {
protected:
    void SetUp() override
    {
        GroomingFileTest::SetUp();
        registerScreens_grooming();
        setScreenShowHook([this](QWidget* w, bool) {
            const QString name = w->objectName();
            if (name == "Senha") {
                codes.push_back(Acesso[0].toInt());
                bool granted = grant;
                if (!refuse.empty() && refuse.front() == Acesso[0].toInt()) {
                    granted = false;
                    refuse.erase(refuse.begin());
                }
                Acesso[1] = granted;
                Acesso[2] = granted ? "ACESSO LIBERADO" : "ACESSO NEGADO";
                Acesso[3] = userLabel;
                return true;
            }
            shown << name;
            if (onShow.contains(name))
                onShow[name](w);
            return true;
        });
    }
    std::vector<int> codes;  // QList<int> compares empty lists with memcmp on null
    std::vector<int> refuse; // codes refused, in order
    bool grant = true;
    QString userLabel = "005 - PAULA CAIXA";
    QStringList shown;
    QMap<QString, std::function<void(QWidget*)>> onShow;
};

} // namespace faunora::test
