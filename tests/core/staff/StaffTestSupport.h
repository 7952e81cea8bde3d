#pragma once
// Shared by the tests of the staff screens: a fresh staff file in a temporary program folder (with a
// cheap hash cost), members made in it, scripted password prompts and key presses.
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/PasswordHash.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace faunora::test {

inline void sendKey(QWidget* target, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

inline void click(QWidget* screen, const QString& button)
{
    auto* b = child<QAbstractButton>(screen, button);
    if (b) {
        ASSERT_TRUE(b->isEnabled()) << qPrintable(button);
        b->click();
    }
}

// Answers the password prompts (the store's and the clinic's) in order: each entry is typed and
// submitted with Enter ("<ESC>" presses Esc instead). Other screens go to `other` (return true when
// handled). Captions of the prompts are recorded.
class PromptScript {
public:
    explicit PromptScript(QStringList answers = {}) : m_answers(std::move(answers))
    {
        setScreenShowHook([this](QWidget* w, bool modal) { return onShow(w, modal); });
    }
    ~PromptScript() { setScreenShowHook(nullptr); }
    void add(const QString& answer) { m_answers << answer; }
    std::function<bool(QWidget*, bool)> other;
    QStringList captions;
    QStringList shown;

private:
    bool onShow(QWidget* w, bool modal)
    {
        shown << w->objectName();
        // The store's prompt and the prompts built on it (the clinic's).
        if (!w->inherits("faunora::Senha"))
            return other ? other(w, modal) : true;
        captions << w->findChild<QLabel*>("lblModulo")->text();
        auto* box = w->findChild<QLineEdit*>("Senha");
        const QString answer = m_answers.isEmpty() ? QString("<ESC>") : m_answers.takeFirst();
        if (answer == "<ESC>") {
            box->setText("junk");
            sendKey(box, Qt::Key_Escape);
        } else {
            box->setText(answer);
            sendKey(box, Qt::Key_Return);
        }
        return true;
    }
    QStringList m_answers;
};

// A fresh staff file in a temporary program folder; hashes at the cheapest cost to keep tests fast.
class StaffFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPasswordHashCostForTests({1, 8192});
        resetProcessContext();
        setClockForTests(QDateTime(QDate(2024, 3, 1), QTime(10, 30, 15)));
    }
    void TearDown() override
    {
        resetClockForTests();
        resetPasswordHashCostForTests();
    }

    // A member with a password (hashed as the program does) and, unless `flags` is null, an ACESSOS
    // row with the given flags on.
    void addMember(int cod, const QString& name, const QString& password, const QString& status = "T",
                   const std::set<int>* flags = &kNoFlags, const QString& loja = "5")
    {
        LocalDb db("PONTO_2008");
        db.execute("INSERT INTO FUNCIONARIOS (COD_FUNC, NOME_FUNC, SENHA, STATUS, LOJA_REGISTRO) VALUES (?, ?, ?, ?, ?)",
                   {cod, name, passwordHash("PONTO_2008", password), status, loja});
        if (!flags)
            return;
        db.execute("INSERT INTO ACESSOS (COD_FUNC) VALUES (?)", {cod});
        for (int f : *flags)
            db.execute(QString("UPDATE ACESSOS SET %1 = 1 WHERE COD_FUNC = ?").arg(flagColumn(f)), {cod});
    }
    static QString flagColumn(int n)
    {
        LocalDb db("PONTO_2008");
        return db.query("SELECT * FROM ACESSOS LIMIT 0").record().fieldName(n);
    }

    static inline const std::set<int> kNoFlags{};
    TempProgramFolder folder;
    ScriptedUi ui;
};

} // namespace faunora::test
