#include "platform/DbError.h"
#include "platform/LocalDb.h"
#include "platform/RecordSet.h"
#include "support/ProgramFolder.h"

#include <QFileInfo>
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
        db.execute("INSERT INTO STATUS (STATUS, COR) VALUES (?, ?)", {QStringLiteral("1-Pendente 'ção' 50%"), 255});
        EXPECT_EQ(db.scalar("SELECT COR FROM STATUS WHERE STATUS = ?", {QStringLiteral("1-PENDENTE 'ção' 50%")}).toInt(), 255);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM STATUS WHERE STATUS LIKE ? ESCAPE '\\'", {likeContains("50%")}).toInt(), 1);
    }
}

namespace {
void fill(const QStringList& names)
{
    LocalDb db("PEDIDOS");
    int cor = 1;
    for (const QString& n : names)
        db.execute("INSERT INTO STATUS (STATUS, COR) VALUES (?, ?)", {n, cor++});
}
} // namespace

TEST(RecordSet, MovesFindsEditsAndDeletesTheRightRow)
{
    TempProgramFolder folder;
    fill({"A", "B", "C", "D"});
    RecordSet rs("PEDIDOS", "STATUS");
    ASSERT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.value("STATUS").toString(), "A");
    rs.moveLast();
    EXPECT_EQ(rs.value("status").toString(), "D");
    rs.moveNext();
    EXPECT_TRUE(rs.isEOF());

    ASSERT_TRUE(rs.findFirst("STATUS", "c"));
    EXPECT_EQ(rs.value("COR").toInt(), 3);
    rs.edit();
    rs.setValue("COR", 33);
    rs.update();
    EXPECT_EQ(rs.value("STATUS").toString(), "C");
    EXPECT_EQ(LocalDb("PEDIDOS").scalar("SELECT COR FROM STATUS WHERE STATUS = 'C'").toInt(), 33);
    EXPECT_EQ(LocalDb("PEDIDOS").scalar("SELECT COR FROM STATUS WHERE STATUS = 'B'").toInt(), 2);

    ASSERT_TRUE(rs.findFirst("STATUS", "B"));
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value("STATUS").toString(), "C") << "the next row becomes current";
    EXPECT_FALSE(rs.findFirst("STATUS", "B"));
    EXPECT_TRUE(rs.isEOF());
}

TEST(RecordSet, AddNewTakesDefaultsAndBecomesCurrent)
{
    TempProgramFolder folder;
    fill({"A"});
    RecordSet rs("PEDIDOS", "STATUS", "COR > ?", "STATUS DESC", {0});
    rs.addNew();
    rs.setValue("STATUS", "Z");
    rs.setValue("COR", 9);
    rs.update();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("STATUS").toString(), "Z");
    EXPECT_EQ(rs.absolutePosition(), 0);
    rs.addNew();
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 2);
}

TEST(RecordSet, EmptyTableIsBothBofAndEof)
{
    TempProgramFolder folder;
    RecordSet rs("PEDIDOS", "STATUS");
    EXPECT_TRUE(rs.isBOF());
    EXPECT_TRUE(rs.isEOF());
    EXPECT_THROW(rs.value("STATUS"), DbError);
    EXPECT_THROW(rs.edit(), DbError);
}
