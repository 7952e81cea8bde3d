#include "platform/DbError.h"
#include "platform/LocalDb.h"
#include "platform/RecordSet.h"
#include "support/ProgramFolder.h"
#include "support/TwoComputers.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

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
