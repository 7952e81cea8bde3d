#pragma once
// Shared by the clinic's tests: fresh clinic files in a temporary program folder (cheap password
// hashes), clinic staff with rights, clients, pets and ledger rows made directly in the files, and
// the clinic screens registered.
#include "core/staff/StaffTestSupport.h"
#include "core/startup/EndRun.h"

#include "clinic/ClinicDocuments.h"
#include "clinic/ClinicItems.h"
#include "clinic/ClinicLogin.h"
#include "clinic/ItemLedger.h"
#include "support/LocalFileLock.h"
#include "support/PdfPages.h"
#include "support/TwoComputers.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace faunora {
void registerScreens_core();
void registerScreens_clinic();
}

namespace faunora::test {

inline const std::set<int> kEveryClinicRight{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

class ClinicFileTest : public StaffFileTest {
protected:
    void SetUp() override
    {
        StaffFileTest::SetUp();
        registerScreens_core(); // the printer chooser among them
        registerScreens_clinic();
    }

    static void exec(const QString& file, const QString& sql, const QVariantList& params = {})
    {
        LocalDb db(file);
        db.execute(sql, params);
    }
    static QVariant scalar(const QString& file, const QString& sql, const QVariantList& params = {})
    {
        LocalDb db(file);
        return db.scalar(sql, params);
    }

    // A clinic member with a password and, unless `rights` is null, a rights row with those flags on.
    static void addVet(int code, const QString& apelido, const QString& password, const std::set<int>* rights,
                       const QString& ativo = "S")
    {
        exec("CADASTRO_97",
             "INSERT INTO CADASTRO_VET (CODIGO, NOME, APELIDO, CRMV, SENHA, ATIVO) VALUES (?, ?, ?, ?, ?, ?)",
             {code, "DR " + apelido, apelido, QString("CRMV-SP %1").arg(code), clinicPasswordHash(password), ativo});
        if (!rights)
            return;
        exec("CADASTRO_97", "INSERT INTO ACESSOS (COD_FUNC) VALUES (?)", {code});
        LocalDb db("CADASTRO_97");
        const QSqlRecord columns = db.query("SELECT * FROM ACESSOS LIMIT 0").record();
        for (int n : *rights)
            db.execute(QString("UPDATE ACESSOS SET %1 = 1 WHERE COD_FUNC = ?").arg(columns.fieldName(n)), {code});
    }

    static void addClient(int code, const QString& name, const QString& fone1 = QString(), const QString& fone2 = QString())
    {
        exec("CADASTRO_97", "INSERT INTO CADASTRO_CLIENTE (CL_CODIGO, CL_NOME, CL_DDD1, CL_FONE1, CL_FONE2) VALUES (?, ?, ?, ?, ?)",
             {code, name, fone1.isEmpty() ? QVariant() : QVariant("11"), fone1, fone2});
    }
    static void addPet(int code, int client, const QString& name, const QString& breed = "SRD", const QString& peso = QString())
    {
        exec("CADASTRO_97", "INSERT INTO CADASTRO_PET (PET_CODIGO, CL_CODIGO, PET_NOME, PET_RACA, PET_PESO) VALUES (?, ?, ?, ?, ?)",
             {code, client, name, breed, peso});
    }
    static void addItem(int pet, const QString& description, const QString& day, const QString& next = QString(),
                        bool billed = false)
    {
        exec("HISTORICO_CLINICO",
             "INSERT INTO VACINAS (PET_CODIGO, VAC_DESCRICAO, VAC_DATA, VAC_PROXIMA, VAC_FATURADO) VALUES (?, ?, ?, ?, ?)",
             {pet, description, day, next.isEmpty() ? QVariant() : QVariant(next), int(billed)});
    }
    static void addHistory(int pet, const QString& day, const QString& hour, const QString& user, const QString& memo)
    {
        exec("HISTORICO_CLINICO", "INSERT INTO HISTORICO_CLINICO (PET_CODIGO, DATA, HORA, USUARIO, MEMO, ORIGEM) VALUES (?, ?, ?, ?, ?, 1)",
             {pet, day, hour, user, memo});
    }
    // On another computer, as the vet does it there: the newest ledger row `key` deleted, then another
    // client's item of R$ 350 entered, to which the file gives the same key.
    static void replaceItemOnAnotherComputer(qint64 key)
    {
        onAnotherComputer([key] {
            ASSERT_TRUE(deleteItem(storedItem(key).value()));
            const ItemEntry entry{7, {"VT9", "VT CIRURGIA", 350, 300}, 1, 350, std::nullopt, "RETIRADA DE PONTOS"};
            ASSERT_EQ(saveItemEntry(entry, {"ROBERTO ALVES", "23456789012", "11", "988887777", "THOR"}), key);
        });
    }
    // Every value of the ledger row `key`, as text.
    static QStringList itemRow(qint64 key)
    {
        LocalDb db("HISTORICO_CLINICO");
        QSqlQuery q = db.query("SELECT * FROM VACINAS WHERE CODIGO = ?", {key});
        QStringList values;
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
        return values;
    }
    static int count(const QString& file, const QString& table, const QString& where = "1", const QVariantList& params = {})
    {
        return scalar(file, QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params).toInt();
    }
};

// REX chosen and the veterinarian named, in a run that does not end with a screen's close: the
// context of ClinicPetDocumentTest, also for another program instance on its files.
inline void choosePetForDocuments()
{
    setEndRunHookForTests([] {});
    Parametro[0] = 5;
    Parametro[1] = 0;
    Acesso[5] = "DRA HELENA SOUZA";
    Acesso[6] = "CRMV-SP 12345";
}

// The clinic's documents of a pet chosen on its screen: REX of the client CARLA, the veterinarian
// named and registered, and a run that does not end with a screen's close.
class ClinicPetDocumentTest : public ClinicFileTest {
protected:
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        addClient(1, "CARLA");
        addPet(5, 1, "REX", "BOXER", "0");
        choosePetForDocuments();
    }
    void TearDown() override
    {
        setEndRunHookForTests({});
        ClinicFileTest::TearDown();
    }
};

// The pet's exam document stored as `rtf`, as a test makes one before a screen opens it: through the
// program's own save, over whatever the file holds.
inline void saveExamDocument(int pet, const QByteArray& rtf)
{
    QByteArray inFile = examDocument(pet, QByteArray()).inFile;
    ASSERT_EQ(faunora::saveExamDocument(pet, inFile, rtf), DocumentSave::Saved);
}

// A third session on one of the program's files (support/LocalFileLock.h), as the clinic's tests take
// it: the write lock alone unless `exclusive`.
struct FileLockedElsewhere : LocalFileLock {
    explicit FileLockedElsewhere(const QString& file, bool exclusive = false)
        : LocalFileLock(file, exclusive ? Everything : Writes)
    {
    }
};

// What staff read when a handler's write was refused: the window stays, to try again.
inline bool toldTheScreenStaysOpen(const ScriptedUi& ui)
{
    return ui.lastPrompt().contains(QStringLiteral("A tela continua aberta: corrija o que for preciso e tente de novo."));
}

} // namespace faunora::test
