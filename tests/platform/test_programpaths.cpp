/*
 * Builds a small program folder in a temporary directory, points the path functions at it, and
 * checks how Windows-style paths map to real ones. SetUp makes the tree before each test and
 * TearDown clears the folder setting. The folder sits one level below the temporary directory, so
 * a path that climbs out lands where a test can look for it.
 */
#include "platform/ProgramPaths.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;

namespace {
class ProgramPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        root = QDir::cleanPath(home.filePath("programa"));
        ASSERT_TRUE(QDir().mkpath(root + "/NFE/Processado"));
        ASSERT_TRUE(QDir().mkpath(root + "/FOTOS_PRODUTOS"));
        ASSERT_TRUE(QDir().mkpath(root + "/PEDIDOS"));
        // The files stay empty because only the case of their names is compared.
        for (const QString& file : {root + "/banner1.jpg", root + "/FOTOS_PRODUTOS/123.png"}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        setProgramFolderForTests(root);
    }
    void TearDown() override { setProgramFolderForTests(QString()); }

    QTemporaryDir home;
    QString root;
};
} // namespace

TEST_F(ProgramPaths, ResolvesWindowsPathsUnderTheProgramFolderIgnoringCase)
{
    // Parts that exist take their spelling from the disk, and missing ones keep the given case:
    // fotos_produtos\999.png gives /FOTOS_PRODUTOS/999.png. A single leading slash starts at the
    // program folder, so /etc/passwd ends up below it.
    const struct {
        QString given;
        QString expected; // below the program folder
    } cases[] = {
        {"NFE\\Processado", "/NFE/Processado"},
        {"nfe\\processado", "/NFE/Processado"},
        {"Nfe\\PROCESSADO\\nota.xml", "/NFE/Processado/nota.xml"},
        {"\\banner1.jpg", "/banner1.jpg"},
        {"\\BANNER1.JPG", "/banner1.jpg"},
        {"FOTOS_PRODUTOS\\123.png", "/FOTOS_PRODUTOS/123.png"},
        {"fotos_produtos\\999.png", "/FOTOS_PRODUTOS/999.png"},
        {"NOVA\\Sub\\Arq.TXT", "/NOVA/Sub/Arq.TXT"},
        {"NFE\\.\\Processado\\", "/NFE/Processado"},
        {"NFE/Processado", "/NFE/Processado"},
        {"/etc/passwd", "/etc/passwd"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programPath(c.given).toStdString(), (root + c.expected).toStdString()) << c.given.toStdString();

    // A path that already begins with the program folder must not get it prefixed twice.
    QString native = root + "\\nfe\\processado";
    EXPECT_EQ(programPath(native), root + "/NFE/Processado");
    EXPECT_EQ(programPath(root), root);
}

TEST_F(ProgramPaths, RefusesPathsThatLeaveTheProgramFolder)
{
    // NFE\..\banner1.jpg would end on a file inside the folder and is still refused.
    for (const char* given : {"..\\fora.txt", "..", "NFE\\..\\..\\etc\\passwd", "NFE\\..\\banner1.jpg",
                              "C:\\PDVARQ\\CADINT.DBF", "c:fora", "\\\\servidor\\pasta\\a.txt", "//servidor/a"}) {
        EXPECT_TRUE(programPath(given).isEmpty()) << given;
    }
}

TEST_F(ProgramPaths, EnsureProgramFolderCreatesMissingFoldersInsideOnly)
{
    EXPECT_TRUE(ensureProgramFolder("CSV_TRANSF"));
    EXPECT_TRUE(QFileInfo(root + "/CSV_TRANSF").isDir());
    EXPECT_TRUE(ensureProgramFolder("pedidos\\fornecedor\\2024"));
    EXPECT_TRUE(QFileInfo(root + "/PEDIDOS/fornecedor/2024").isDir());
    // Needs a case-sensitive file system: a second, lower-case folder must not appear beside
    // PEDIDOS.
    EXPECT_FALSE(QFileInfo(root + "/pedidos").exists());
    EXPECT_TRUE(ensureProgramFolder("NFE\\Processado"));

    EXPECT_FALSE(ensureProgramFolder("..\\fora"));
    EXPECT_FALSE(QFileInfo(home.filePath("fora")).exists());
}
