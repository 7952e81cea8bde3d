#include "platform/DbError.h"
#include "platform/FileWrite.h"
#include "platform/LocalDb.h"
#include "platform/Outage.h"
#include "platform/RecordSet.h"
#include "support/FullFolder.h"
#include "support/NoLinkFolder.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "support/SessionRows.h"
#include "support/TwoComputers.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <latch>
#include <optional>
#include <thread>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace faunora;
using namespace faunora::test;

TEST(LocalDb, CanonicalNamesIgnoreCaseAndExtension)
{
    EXPECT_EQ(LocalDb::canonicalFileName("PONTO_2008.MDB"), "PONTO_2008.db");
    EXPECT_EQ(LocalDb::canonicalFileName("agenda_tosa.mdb"), "AGENDA_TOSA.db");
    EXPECT_EQ(LocalDb::canonicalFileName("codbar"), "CodBar.db");
    EXPECT_EQ(LocalDb::canonicalFileName("nothing.mdb"), "");
    EXPECT_THROW(LocalDb("../../etc/passwd"), DbError);
}

TEST(LocalDb, MissingFileIsCreatedAndTextComparesIgnoreCase)
{
    TempProgramFolder folder;
    {
        LocalDb db("PEDIDOS.MDB");
        EXPECT_TRUE(QFileInfo::exists(folder.filePath("PEDIDOS.db")));
        // The file comes with its rows.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM STATUS WHERE Codigo = ?", {1}).toInt(), 1);
        db.execute("CREATE TABLE T (NOME TEXT COLLATE NOCASE)");
        db.execute("INSERT INTO T (NOME) VALUES (?)", {QStringLiteral("Pet's 'ção' 50% C:\\PDV")});
        EXPECT_EQ(db.scalar("SELECT NOME FROM T WHERE NOME = ?", {QStringLiteral("PET'S 'ção' 50% c:\\pdv")}).toString(),
                  QStringLiteral("Pet's 'ção' 50% C:\\PDV"));
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T WHERE NOME LIKE ? ESCAPE '\\'", {likeContains("0%")}).toInt(), 1);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T WHERE NOME LIKE ? ESCAPE '\\'", {likeContains("0_")}).toInt(), 0);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T WHERE NOME LIKE ? ESCAPE '\\'", {likeContains(":\\")}).toInt(), 1);
    }
}

// A file made whole leaves the files of the folder the program runs in as they were (what the creation
// cleans up after itself is its own file's, which by then has its name).
TEST(LocalDb, MakingAFileLeavesTheWorkingFolderAlone)
{
    TempProgramFolder program;
    QTemporaryDir working;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    ASSERT_TRUE(writeWholeFile(working.filePath("-journal"), "da planilha"));
    LocalDb db("HIST_VET");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM msgcx").toInt(), 0);
    EXPECT_EQ(fileContents(working.filePath("-journal")), "da planilha");
}

// A file the program folder has no room to make whole (a few KiB free) is refused with the reason
// and left absent, whatever state the creation reached: nothing is left for the next open to trust,
// and once there is room the next open makes it whole.
TEST(LocalDb, AFileThatCannotBeMadeWholeIsRefusedAndMadeOnceThereIsRoom)
{
    TempProgramFolder program;
    FullFolder folder(program.path(), 256 * 1024);
    if (!folder.mounted())
        GTEST_SKIP() << folder.skipReason().toStdString();
    for (const qint64 free : {0, 4 * 1024, 8 * 1024, 12 * 1024, 16 * 1024}) {
        SCOPED_TRACE(free);
        ASSERT_TRUE(folder.fill(free));
        try {
            LocalDb db("HIST_VET");
            ADD_FAILURE() << "a file was made in a folder without room for it";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8("Não foi possível criar o arquivo local HIST_VET.db na pasta %1: "
                                                  "sem espaço em disco.")
                                    .arg(QDir::toNativeSeparators(program.path())))
                << e.what();
        }
        EXPECT_EQ(QDir(program.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".enchimento"});
        folder.makeRoom();
    }
    LocalDb db("HIST_VET");
    EXPECT_EQ(db.execute("INSERT INTO msgcx (mensagem, data, hora) VALUES ('Rex pronto', '2026-12-16', '10:00:00')"), 1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM CAMERAS").toInt(), 0);
}

// A file that lacks tables of its script (one an earlier version left empty on a full disk, or an
// older file) is completed when it is opened: the missing tables with the rows the script ships in
// them, its own rows staying as they were.
TEST(LocalDb, AnExistingFileLackingItsTablesIsCompletedFromItsScript)
{
    TempProgramFolder program;
    ASSERT_TRUE(writeWholeFile(program.filePath("HIST_VET.db"), QByteArray()));
    {
        LocalDb db("HIST_VET");
        EXPECT_EQ(db.execute("INSERT INTO msgcx (mensagem) VALUES ('Mel pronta')"), 1);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ix_msgcx_status'").toInt(), 1);
    }
    {
        LocalDb db("PEDIDOS");
        db.execute("DROP TABLE STATUS");
    }
    LocalDb::closeAll();
    LocalDb db("PEDIDOS");
    EXPECT_EQ(joinedRows(db, "SELECT Codigo, COR FROM STATUS ORDER BY Codigo"),
              QStringList({"1|16777215", "2|16768200", "3|12648384"}));
    LocalDb::closeAll();
    EXPECT_EQ(LocalDb("HIST_VET").scalar("SELECT mensagem FROM msgcx").toString(), "Mel pronta");
}

// A store's ledger of the earlier version lacks a column and an index of the script: the open of an
// account that may write it adds them, its rows staying; an account that may only read it reads it
// as before.
TEST(LocalDb, AnOlderFileLackingAColumnGetsItAtItsNextOpen)
{
    TempProgramFolder program;
    {
        LocalDb db("HISTORICO_CLINICO");
        db.execute("INSERT INTO VACINAS (CODIGO, VAC_DESCRICAO) VALUES (7, 'V8')");
        db.execute("DROP INDEX ix_VACINAS_RECEBENDO");
        db.execute("ALTER TABLE VACINAS DROP COLUMN VAC_RECEBENDO");
    }
    LocalDb::closeAll();
    const auto parts = [] {
        LocalDb db("HISTORICO_CLINICO");
        return db.column("SELECT name FROM pragma_table_info('VACINAS') WHERE name = 'VAC_RECEBENDO' "
                         "UNION ALL SELECT name FROM sqlite_master WHERE name = 'ix_VACINAS_RECEBENDO' "
                         "UNION ALL SELECT VAC_DESCRICAO FROM VACINAS");
    };
    if (OrdinaryUser::possible()) {
        ASSERT_TRUE(OrdinaryUser::shareWithShop(program.path()));
        const OrdinaryUser reader(OrdinaryUser::kClerk);
        EXPECT_EQ(parts(), QStringList{"V8"});
        LocalDb::closeAll();
    }
    EXPECT_EQ(parts(), (QStringList{"VAC_RECEBENDO", "ix_VACINAS_RECEBENDO", "V8"}));
    LocalDb::closeAll();
}

namespace {
// Replaces the shipped rows by codes 10, 20, ... with colours 1, 2, ...
void fill(int count)
{
    LocalDb db("PEDIDOS");
    db.execute("DELETE FROM STATUS");
    for (int i = 1; i <= count; ++i)
        db.execute("INSERT INTO STATUS (Codigo, COR) VALUES (?, ?)", {i * 10, i});
}
} // namespace

TEST(RecordSet, MovesFindsEditsAndDeletesTheRightRow)
{
    TempProgramFolder folder;
    fill(4);
    RecordSet rs("PEDIDOS", "STATUS");
    ASSERT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.value("Codigo").toInt(), 10);
    rs.moveLast();
    EXPECT_EQ(rs.value("codigo").toInt(), 40);
    rs.moveNext();
    EXPECT_TRUE(rs.isEOF());

    ASSERT_TRUE(rs.findFirst("CODIGO", 30));
    EXPECT_EQ(rs.value("COR").toInt(), 3);
    rs.edit();
    rs.setValue("COR", 33);
    rs.update();
    EXPECT_EQ(rs.value("Codigo").toInt(), 30);
    EXPECT_EQ(LocalDb("PEDIDOS").scalar("SELECT COR FROM STATUS WHERE Codigo = 30").toInt(), 33);
    EXPECT_EQ(LocalDb("PEDIDOS").scalar("SELECT COR FROM STATUS WHERE Codigo = 20").toInt(), 2);

    ASSERT_TRUE(rs.findFirst([](const RecordSet& r) { return r.value("COR").toInt() == 2; }));
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value("Codigo").toInt(), 30) << "the next row becomes current";
    EXPECT_FALSE(rs.findFirst("Codigo", 20));
    EXPECT_TRUE(rs.isEOF());
}

TEST(RecordSet, AddNewTakesDefaultsAndBecomesCurrent)
{
    TempProgramFolder folder;
    fill(1);
    RecordSet rs("PEDIDOS", "STATUS", "COR > ?", "Codigo DESC", {0});
    rs.addNew();
    rs.setValue("Codigo", 99);
    rs.update();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("Codigo").toInt(), 99);
    EXPECT_EQ(rs.value("COR").toInt(), 16777215) << "fields left empty take the table's defaults";
    EXPECT_EQ(rs.absolutePosition(), 0);
    rs.addNew();
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 2);
}

TEST(RecordSet, EmptyTableIsBothBofAndEof)
{
    TempProgramFolder folder;
    fill(0);
    RecordSet rs("PEDIDOS", "STATUS");
    EXPECT_TRUE(rs.isBOF());
    EXPECT_TRUE(rs.isEOF());
    EXPECT_THROW(rs.value("Codigo"), DbError);
    EXPECT_THROW(rs.edit(), DbError);
}

// The file gives a deleted newest row's rowid to the next row added: an edit or a delete lands only
// on the row as it was read (a NULL read matching a NULL), else nothing is written, nothing stays
// pending and the rows are read again.
TEST(RecordSet, WritesOnlyTheRowItRead)
{
    TempProgramFolder folder;
    LocalDb("PEDIDOS").execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOME TEXT COLLATE NOCASE, VALOR REAL)");
    const auto rows = [] {
        return LocalDb("PEDIDOS").column("SELECT ID || ' ' || NOME || ' ' || IFNULL(VALOR, '-') FROM T ORDER BY ID");
    };
    const auto edit = [](RecordSet& rs) {
        rs.edit();
        rs.setValue("NOME", "EDITADO");
        rs.update();
    };
    const auto remove = [](RecordSet& rs) { rs.deleteCurrent(); };
    const struct {
        const char* what;
        std::function<void(RecordSet&)> write;
        QString meanwhile; // on another computer, after the rows were read
        QStringList after;
    } cases[] = {
        {"edit, nothing meanwhile", edit, "", {"1 A -", "2 EDITADO 2.5"}},
        {"delete, nothing meanwhile", remove, "", {"1 A -"}},
        {"edit, the row deleted and its rowid given again", edit,
         "DELETE FROM T WHERE ID = 2; INSERT INTO T (NOME, VALOR) VALUES ('C', 9)", {"1 A -", "2 C 9.0"}},
        {"delete, the row deleted and its rowid given again", remove,
         "DELETE FROM T WHERE ID = 2; INSERT INTO T (NOME, VALOR) VALUES ('C', 9)", {"1 A -", "2 C 9.0"}},
        {"edit, the row changed", edit, "UPDATE T SET VALOR = 3 WHERE ID = 2", {"1 A -", "2 B 3.0"}},
        {"delete, the row changed", remove, "UPDATE T SET VALOR = NULL WHERE ID = 2", {"1 A -", "2 B -"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LocalDb("PEDIDOS").execute("DELETE FROM T");
        LocalDb("PEDIDOS").execute("INSERT INTO T (ID, NOME, VALOR) VALUES (1, 'A', NULL), (2, 'B', 2.5)");
        RecordSet rs("PEDIDOS", "T");
        rs.moveLast();
        if (c.meanwhile.isEmpty()) {
            c.write(rs);
        } else {
            onAnotherComputer([&] {
                LocalDb db("PEDIDOS");
                for (const QString& statement : c.meanwhile.split("; "))
                    db.execute(statement);
            });
            EXPECT_THROW(c.write(rs), RowChanged);
            EXPECT_EQ(rs.editMode(), RecordSet::EditMode::None);
            // The rows read again: the same rowid current, as the file holds it now.
            EXPECT_EQ(QString("%1 %2").arg(rs.rowId()).arg(rs.value("NOME").toString()),
                      c.after.last().section(' ', 0, 1));
        }
        EXPECT_EQ(rows(), c.after);
    }

    // A row holding a NULL is the row read, and stays so until another computer changes it.
    RecordSet rs("PEDIDOS", "T");
    EXPECT_TRUE(rs.currentAsRead());
    edit(rs);
    EXPECT_EQ(rows().first(), "1 EDITADO -");
    onAnotherComputer([] { LocalDb("PEDIDOS").execute("UPDATE T SET VALOR = 1 WHERE ID = 1"); });
    EXPECT_FALSE(rs.currentAsRead());
}

// Texts an older file or another program stored that read back through UTF-16 as other texts
// (Latin-1 bytes, a byte-order mark in front) leave their rows still the rows read: such a row is
// edited and deleted, and an edit writes only the fields it changed, so the text keeps its bytes. The
// values are compared as stored, so a change a text compare would miss (another case under NOCASE) is
// a change.
TEST(RecordSet, ComparesTheRowAsStored)
{
    TempProgramFolder folder;
    LocalDb db("PEDIDOS");
    db.execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOME TEXT COLLATE NOCASE, BAIRRO TEXT, VALOR REAL)");
    const struct {
        const char* what;
        QByteArray hex;
    } texts[] = {
        {"Latin-1", "4A415244494D20414DC9524943"}, // JARDIM AMÉRICA
        {"a byte-order mark in front", "EFBBBF43454E54524F"}, // CENTRO
        {"UTF-8", "4A415244494D20414DC3894952494341"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        db.execute("DELETE FROM T");
        db.execute("INSERT INTO T (ID, NOME, BAIRRO, VALOR) VALUES (1, 'ana', CAST(? AS TEXT), 1.5), (2, 'bia', 'X', 2)",
                   {QByteArray::fromHex(t.hex)});
        RecordSet rs("PEDIDOS", "T");
        EXPECT_TRUE(rs.currentAsRead());
        rs.edit();
        rs.setValue("BAIRRO", rs.value("BAIRRO")); // as the screen showed it
        rs.setValue("VALOR", 2.5);
        EXPECT_NO_THROW(rs.update());
        EXPECT_EQ(db.column("SELECT hex(BAIRRO) || ' ' || typeof(BAIRRO) || ' ' || VALOR FROM T WHERE ID = 1"),
                  QStringList{QString::fromLatin1(t.hex) + " text 2.5"});
        EXPECT_NO_THROW(rs.deleteCurrent());
        EXPECT_EQ(db.column("SELECT ID FROM T"), QStringList{"2"});
    }

    RecordSet rs("PEDIDOS", "T");
    onAnotherComputer([] { LocalDb("PEDIDOS").execute("UPDATE T SET NOME = 'BIA' WHERE ID = 2"); });
    EXPECT_FALSE(rs.currentAsRead());
    EXPECT_THROW(rs.deleteCurrent(), RowChanged);
    EXPECT_EQ(rs.value("NOME").toString(), "BIA") << "read again";
    EXPECT_NO_THROW(rs.deleteCurrent());
    EXPECT_EQ(db.column("SELECT ID FROM T"), QStringList{});
}

// The rows are read with their values alone and a row's stored form is read when its edit begins: a
// change on another computer between the reading and the edit or delete is still seen, however small
// (each a change of type, case, NULL, a real's last bit or a text's bytes), and nothing is written;
// the same rows left alone are edited and deleted.
TEST(RecordSet, TellsARowChangedSinceItWasShown)
{
    TempProgramFolder folder;
    LocalDb db("PEDIDOS");
    db.execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOME TEXT COLLATE NOCASE, X, OBS TEXT)");
    const auto row = [&db] { return db.column("SELECT NOME || ' ' || typeof(X) || ':' || hex(X) || ' ' || ifnull(OBS, '-') FROM T"); };
    const auto edit = [](RecordSet& rs) {
        rs.edit();
        rs.setValue("OBS", "EDITADO");
        rs.update();
    };
    const auto remove = [](RecordSet& rs) { rs.deleteCurrent(); };
    const struct {
        const char* what;
        const char* x; // the field as read, an SQL value
        const char* meanwhile;
    } cases[] = {
        {"another case under NOCASE", "'x'", "UPDATE T SET NOME = 'ANA'"},
        {"a real for an integer of the same value", "2", "UPDATE T SET X = 2.0"},
        {"an integer for a real of the same value", "2.0", "UPDATE T SET X = 2"},
        {"a text for the integer it spells", "2", "UPDATE T SET X = '2'"},
        {"an empty text for a NULL", "NULL", "UPDATE T SET X = ''"},
        {"a NULL for an empty text", "''", "UPDATE T SET X = NULL"},
        {"a blob for the text of its bytes", "'AB'", "UPDATE T SET X = X'4142'"},
        {"the next real", "1.5", "UPDATE T SET X = 1.5000000000000002"},
        {"Latin-1 bytes made UTF-8", "CAST(X'414DC9' AS TEXT)", "UPDATE T SET X = 'AMÉ'"},
        {"a byte-order mark taken off", "CAST(X'EFBBBF41' AS TEXT)", "UPDATE T SET X = 'A'"},
    };
    for (const auto& c : cases) {
        for (const auto& write : {std::function<void(RecordSet&)>(edit), std::function<void(RecordSet&)>(remove)}) {
            SCOPED_TRACE(c.what);
            const auto reset = [&] {
                db.execute("DELETE FROM T");
                db.execute(QString("INSERT INTO T (ID, NOME, X) VALUES (1, 'ana', %1)").arg(c.x));
            };
            reset();
            {
                RecordSet rs("PEDIDOS", "T");
                const QStringList before = row();
                EXPECT_NO_THROW(write(rs)) << "left alone";
                EXPECT_NE(row(), before);
            }
            reset();
            RecordSet rs("PEDIDOS", "T");
            onAnotherComputer([&] { LocalDb("PEDIDOS").execute(c.meanwhile); });
            const QStringList changed = row();
            EXPECT_THROW(write(rs), RowChanged);
            EXPECT_EQ(row(), changed);
        }
    }

    // From the edit on, the row is compared as stored: Latin-1 bytes that read as the same text are
    // still another row.
    db.execute("DELETE FROM T");
    db.execute("INSERT INTO T (ID, NOME, X) VALUES (1, 'ana', CAST(X'414DC9' AS TEXT))");
    RecordSet rs("PEDIDOS", "T");
    rs.edit();
    rs.setValue("OBS", "EDITADO");
    onAnotherComputer([] { LocalDb("PEDIDOS").execute("UPDATE T SET X = CAST(X'414DC8' AS TEXT)"); });
    ASSERT_EQ(rs.value("X"), LocalDb("PEDIDOS").scalar("SELECT X FROM T")) << "the two read alike";
    EXPECT_THROW(rs.update(), RowChanged);
    EXPECT_EQ(row(), QStringList{"ana text:414DC8 -"});
}

// A record set's write inside a transaction of its caller (a member deleted with their rights) takes
// the file for writing first: while another computer is writing to the file it waits for it, as a
// plain write does, instead of failing because it had read.
TEST(RecordSet, WritesInsideATransactionWaitForAnotherComputersWrite)
{
    TempProgramFolder folder;
    LocalDb("PEDIDOS").execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOME TEXT)");
    const auto edit = [](RecordSet& rs) {
        rs.setValue("NOME", "EDITADO");
        rs.update();
    };
    const auto remove = [](RecordSet& rs) { rs.deleteCurrent(); };
    const struct {
        const char* what;
        bool edits; // the screen's edit begins before the save
        std::function<void(RecordSet&)> write;
        QStringList after;
    } cases[] = {
        {"edit", true, edit, {"1 OUTRO", "2 EDITADO"}},
        {"delete", false, remove, {"1 OUTRO"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LocalDb db("PEDIDOS");
        db.execute("DELETE FROM T");
        db.execute("INSERT INTO T (ID, NOME) VALUES (1, 'A'), (2, 'B')");
        RecordSet rs("PEDIDOS", "T");
        rs.moveLast();
        if (c.edits)
            rs.edit();
        std::latch writing(1);
        std::thread other([&] {
            {
                LocalDb theirs("PEDIDOS");
                Transaction t(theirs);
                theirs.execute("UPDATE T SET NOME = 'OUTRO' WHERE ID = 1");
                writing.count_down();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                t.commit();
            }
            closeThisThreadsLocalFiles();
        });
        writing.wait();
        EXPECT_NO_THROW({
            Transaction t(db);
            c.write(rs);
            db.execute("INSERT INTO T (ID, NOME) VALUES (9, 'DO MESMO SAVE')");
            t.commit();
        });
        other.join();
        db.execute("DELETE FROM T WHERE ID = 9");
        EXPECT_EQ(db.column("SELECT ID || ' ' || NOME FROM T ORDER BY ID"), c.after);
    }
}

namespace {
const QString kStaysOpen = QString::fromUtf8("\n\nA tela continua aberta: corrija o que for preciso e tente de novo.");

// A local file's failure that `work` throws, as an action's failure shows it to staff (the message
// box's text); the failure's own text in `text`.
QString toldOfFailure(const std::function<void()>& work, QString* text)
{
    ScriptedUi ui;
    try {
        work();
        ADD_FAILURE() << "the write went through";
        return QString();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.localFile()) << e.what();
        *text = e.text();
        reportFailedAction(std::current_exception());
    }
    EXPECT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes().value(0).title, QString::fromUtf8("Operação não concluída"));
    return ui.lastPrompt();
}

// A booking of the grooming book marked paid, as the payment screen marks it.
void payOnTheBook()
{
    RecordSet rs("AGENDA_TOSA", "AGENDA");
    rs.edit();
    rs.setValue("PAGO", "S");
    rs.update();
}
} // namespace

// A write into a local file on a disk without room (none left, or 16 KiB, less than the pasted photo
// takes) is told with the file and the cause in Portuguese, no server blamed, SQLite's words going
// to the run log. The record being added or edited stays pending with what was typed, the file's
// rows stay as they were, and once there is room the same update writes it.
TEST(LocalFileFailures, AWriteOnAFullDiskIsToldWithItsCauseAndTheRecordStaysPending)
{
    TempProgramFolder program;
    FullFolder folder(program.path());
    if (!folder.mounted())
        GTEST_SKIP() << folder.skipReason().toStdString();
    QTemporaryDir logs;
    qputenv("FAUNORA_RUN_LOG", QFile::encodeName(logs.filePath("run.log")));
    const auto unset = qScopeGuard([] { qunsetenv("FAUNORA_RUN_LOG"); });
    const QString photo(64 * 1024, u'F');
    const struct {
        const char* what;
        std::function<void(RecordSet&)> begin;
        QStringList stored; // once there is room
    } writes[] = {
        {"a new row", [&](RecordSet& rs) { rs.addNew(); rs.setValue("mensagem", photo); }, {"Rex pronto", photo}},
        {"an edited row", [&](RecordSet& rs) { rs.edit(); rs.setValue("mensagem", photo); }, {photo}},
    };
    const QString told = QString::fromUtf8("Não foi possível gravar no arquivo local HIST_VET.db: sem espaço em disco.");
    for (const qint64 room : {0, 16 * 1024}) {
        for (const auto& w : writes) {
            SCOPED_TRACE(std::string(w.what) + ", " + std::to_string(room) + " bytes left");
            // A file of its own each time: pages an earlier write freed would take the row.
            LocalDb::closeAll();
            QFile::remove(program.filePath("HIST_VET.db"));
            LocalDb db("HIST_VET");
            db.execute("INSERT INTO msgcx (mensagem) VALUES ('Rex pronto')");
            RecordSet rs("HIST_VET", "msgcx");
            w.begin(rs);
            ASSERT_TRUE(folder.fill(room));
            QString text;
            EXPECT_EQ(toldOfFailure([&] { rs.update(); }, &text), told + kStaysOpen);
            EXPECT_EQ(text, told);
            EXPECT_NE(rs.editMode(), RecordSet::EditMode::None) << "still pending";
            EXPECT_EQ(rs.value("mensagem").toString(), photo);
            EXPECT_EQ(db.column("SELECT mensagem FROM msgcx"), QStringList{"Rex pronto"});
            folder.makeRoom();
            rs.update();
            EXPECT_EQ(db.column("SELECT mensagem FROM msgcx ORDER BY rowid"), w.stored);
        }
    }
    EXPECT_TRUE(fileContents(logs.filePath("run.log")).contains("database or disk is full"));
}

// Two clerks share the program folder, and the grooming book is the first one's file: the second
// clerk's payment on it (0644 as the first one's umask made it, or 0600 under umask 077, a file the
// second cannot even open) and the first clerk's own on her file set read-only are told naming the
// file and whose it is, never the database; the booking stays as it was. Once the file is made
// writable for the shop, the same payment tried again in the same run is written, once.
TEST(LocalFileFailures, AFileThisAccountMayNotWriteIsToldWhoseItIs)
{
    if (!OrdinaryUser::possible())
        GTEST_SKIP() << OrdinaryUser::skipReason().toStdString();
    constexpr uid_t clerk = OrdinaryUser::kClerk, other = OrdinaryUser::kOtherClerk;
    const struct Case {
        const char* what;
        mode_t umask;   // the first clerk's, when she made the book
        mode_t mode;    // the book's, set afterwards; 0 for what the umask gave
        uid_t payer;
        const char* told;
    } cases[] = {
        {"another clerk's book", 022, 0, other,
         "Não foi possível gravar no arquivo local AGENDA_TOSA.db: o arquivo AGENDA_TOSA.db pertence a outra conta."},
        {"another clerk's book made under umask 077", 077, 0, other,
         "Não foi possível abrir o arquivo local AGENDA_TOSA.db: o arquivo AGENDA_TOSA.db pertence a outra conta."},
        {"the clerk's own book set read-only", 022, 0444, clerk,
         "Não foi possível gravar no arquivo local AGENDA_TOSA.db: o arquivo AGENDA_TOSA.db é somente leitura."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder program;
        ASSERT_TRUE(OrdinaryUser::shareWithShop(program.path()));
        {
            const mode_t before = umask(c.umask);
            const auto back = qScopeGuard([before] { umask(before); });
            const OrdinaryUser first(clerk);
            ASSERT_TRUE(first.active());
            LocalDb("AGENDA_TOSA").execute("INSERT INTO AGENDA (LOJA, DATA, INDICE, NOME) VALUES (5, '2026-03-02', 3, 'REX')");
            LocalDb::closeAll();
        }
        if (c.mode) {
            ASSERT_TRUE(OrdinaryUser::give(program.filePath("AGENDA_TOSA.db"), clerk, c.mode));
        }
        QString told, text;
        {
            const OrdinaryUser payer(c.payer);
            ASSERT_TRUE(payer.active());
            told = toldOfFailure(payOnTheBook, &text);
        }
        EXPECT_EQ(text, QString::fromUtf8(c.told));
        EXPECT_EQ(told, QString::fromUtf8(c.told) + kStaysOpen);
        const auto rows = [] {
            LocalDb book("AGENDA_TOSA");
            return joinedRows(book, "SELECT NOME, PAGO FROM AGENDA");
        };
        if (c.umask != 077) { // a book the payer may read is read on meanwhile, as it was
            const OrdinaryUser payer(c.payer);
            EXPECT_EQ(rows(), QStringList{"REX|"});
        }

        ASSERT_TRUE(OrdinaryUser::give(program.filePath("AGENDA_TOSA.db"), clerk, 0666));
        {
            const OrdinaryUser payer(c.payer);
            payOnTheBook();
            EXPECT_EQ(rows(), QStringList{"REX|S"});
        }
        LocalDb::closeAll();
        EXPECT_EQ(rows(), QStringList{"REX|S"});
        LocalDb::closeAll();
    }
}

namespace {

// A clerk's run of the grooming book cut off in the middle of a payment (the computer switched off)
// leaves its journal beside the book, the clerk's own, in the shop's folder where only a file's owner
// may remove it. Another clerk's payment on the book, which the shop's group may write, cannot take
// that journal back: it is told naming the journal and whose it is, never a disk that failed, and the
// book stays as it was.
TEST(LocalFileFailures, AJournalAnotherAccountLeftIsNamedWithWhoseItIs)
{
    if (!OrdinaryUser::possible())
        GTEST_SKIP() << OrdinaryUser::skipReason().toStdString();
    constexpr uid_t clerk = OrdinaryUser::kClerk, other = OrdinaryUser::kOtherClerk;
    TempProgramFolder program;
    ASSERT_TRUE(OrdinaryUser::shareWithShop(program.path(), true));
    ASSERT_EQ(chmod(QFile::encodeName(program.path()).constData(), 03775), 0); // only a file's owner removes it
    {
        const UmaskScope mask(002);
        const OrdinaryUser first(clerk);
        LocalDb("AGENDA_TOSA").execute("INSERT INTO AGENDA (LOJA, DATA, INDICE, NOME) VALUES (5, '2026-03-02', 3, 'REX')");
        LocalDb::closeAll();
    }
    ASSERT_TRUE(OrdinaryUser::give(program.filePath("AGENDA_TOSA.db"), clerk, 0664)); // the shop's group's book
    const pid_t cut = fork();
    ASSERT_GE(cut, 0);
    if (cut == 0) {
        const OrdinaryUser first(clerk);
        LocalDb book("AGENDA_TOSA");
        book.execute("BEGIN");
        book.execute("UPDATE AGENDA SET PAGO = 'S'");
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(cut, &status, 0), cut);
    ASSERT_TRUE(QFile::exists(program.filePath("AGENDA_TOSA.db-journal")));
    QString told, text;
    {
        const OrdinaryUser payer(other);
        told = toldOfFailure(payOnTheBook, &text);
        LocalDb::closeAll();
    }
    const QString expected = QString::fromUtf8("Não foi possível gravar no arquivo local AGENDA_TOSA.db: ao lado dele ficou o diário "
                                               "AGENDA_TOSA.db-journal de uma gravação interrompida, e ele pertence a outra conta.");
    EXPECT_EQ(text.toStdString(), expected.toStdString());
    EXPECT_EQ(told.toStdString(), (expected + kStaysOpen).toStdString());
    LocalDb book("AGENDA_TOSA"); // the administrator's, who takes the journal back
    EXPECT_EQ(joinedRows(book, "SELECT NOME, PAGO FROM AGENDA"), QStringList{"REX|"});
    LocalDb::closeAll();
}

} // namespace

// Two first starts of one local file at once on a stick (no links): the first claims the name with an
// empty file, which its whole file then replaces. The second, meeting that claim, waits for it and
// opens the file the first made, so the row it writes stays in the file; and a claim left by a first
// start killed at it is no file: the next start makes the file, for the same clerk or another.
TEST(LocalDb, AFirstStartNeverBuildsIntoAnothersClaim)
{
    const uid_t first = OrdinaryUser::possible() ? OrdinaryUser::kClerk : ::geteuid();
    std::vector<uid_t> seconds{first};
    if (OrdinaryUser::possible())
        seconds.push_back(OrdinaryUser::kOtherClerk);
    const auto as = [](uid_t account) {
        return OrdinaryUser::possible() ? std::make_optional<OrdinaryUser>(account) : std::nullopt;
    };
    const UmaskScope mask(002);
    for (const bool killed : {false, true}) {
        for (const uid_t second : seconds) {
            SCOPED_TRACE(std::string(killed ? "killed at its claim" : "holding its claim") +
                         (second == first ? ", the same account" : ", another clerk"));
            TempProgramFolder program;
            if (OrdinaryUser::possible()) {
                ASSERT_TRUE(OrdinaryUser::shareWithShop(program.path(), true));
            }
            const NoLinkFolder stick(program.path());
            RunAtClaim run([&] {
                const auto clerk = as(first);
                LocalDb db("PEDIDOS");
                return true;
            }, killed ? -1 : 300);
            ASSERT_TRUE(run.atClaim());
            if (killed)
                run.kill();
            {
                const auto clerk = as(second);
                LocalDb db("PEDIDOS");
                EXPECT_EQ(db.execute("INSERT INTO STATUS (Codigo, COR) VALUES (99, 1)"), 1);
                LocalDb::closeAll();
            }
            if (!killed) {
                EXPECT_TRUE(run.wrote());
            }
            EXPECT_EQ(LocalDb("PEDIDOS").scalar("SELECT COUNT(*) FROM STATUS WHERE Codigo = 99").toInt(), 1);
            LocalDb::closeAll();
            EXPECT_EQ(QDir(program.path()).entryList(QDir::Files), QStringList{"PEDIDOS.db"});
        }
    }
}

// Two first starts of the grooming book on a stick, each writing a booking, where the second looked
// before the first claimed the name and meets that claim as it puts its own file in place (the first's
// rename slow). The second waits for the claim as an open does: written into the file the claim
// became when it comes within the wait, refused with its cause while the claim still stands. Never
// told written for a booking the first's file then replaces.
TEST(LocalDb, AFirstStartThatMeetsAnothersClaimAsItPutsItsFileNeverWritesIntoIt)
{
    const auto books = [](int slot) {
        return [slot] {
            LocalDb db("AGENDA_TOSA");
            return db.execute("INSERT INTO AGENDA (LOJA, DATA, INDICE, NOME) VALUES (1, '05/03/2024', ?, 'REX')", {slot}) == 1;
        };
    };
    for (const bool claimOutlastsTheWait : {true, false}) {
        SCOPED_TRACE(claimOutlastsTheWait ? "the claim outlasts the wait" : "the claim becomes the file within the wait");
        TempProgramFolder program;
        const NoLinkFolder stick(program.path());
        RunAtClaim second(books(102), RunAtClaim::kUntilGoOn, RunAtClaim::HeldAt::Claiming);
        ASSERT_TRUE(second.atClaim()) << "looked at the name, built its file, about to claim the name";
        RunAtClaim first(books(101), RunAtClaim::kUntilGoOn);
        ASSERT_TRUE(first.atClaim()) << "claimed the name, its file about to be put over the claim";
        second.goOn();
        if (!claimOutlastsTheWait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1300));
            first.goOn();
        }
        const bool secondWrote = second.wrote();
        first.goOn();
        EXPECT_TRUE(first.wrote());
        EXPECT_EQ(secondWrote, !claimOutlastsTheWait);
        EXPECT_EQ(LocalDb("AGENDA_TOSA").column("SELECT INDICE FROM AGENDA WHERE NOME = 'REX' ORDER BY INDICE"),
                  secondWrote ? QStringList({"101", "102"}) : QStringList{"101"});
        LocalDb::closeAll();
        EXPECT_EQ(QDir(program.path()).entryList({"*.db*"}, QDir::Files | QDir::Hidden), QStringList{"AGENDA_TOSA.db"});
    }
}
