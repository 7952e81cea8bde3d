#pragma once
// Shared by the grooming book's tests: a fresh grooming file in a temporary program folder, rows
// written into it, the clock on a chosen moment, and named controls of a screen.
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "grooming/GroomingGlobals.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/PasswordHash.h"
#include "platform/ScreenRegistry.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariantMap>
#include <QWidget>
#include <gtest/gtest.h>

namespace faunora::test {

inline void sendKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

template <typename T = QWidget>
T* child(QWidget* screen, const QString& name)
{
    T* w = screen->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << qPrintable(name);
    return w;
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

inline qint64 countRows(const QString& table)
{
    LocalDb db("AGENDA_TOSA");
    return db.scalar(QString("SELECT count(*) FROM %1").arg(table)).toLongLong();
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

} // namespace faunora::test
