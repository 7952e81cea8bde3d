// What staff read when a file cannot be written: a short cause in Portuguese, never the system's
// English text ("Not a directory").
#include "platform/FailureCauses.h"
#include "platform/Text1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;

TEST(FailureCauses, AFileThatCannotBeWrittenSaysWhyInPortuguese)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("ARQUIVO.TXT"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("PASTA"));
    const struct {
        QString path;
        const char* cause;
    } cases[] = {
        {dir.filePath("ARQUIVO.TXT/PEDIDO.CSV"), "pasta inexistente"}, // a file where the folder should be
        {dir.filePath("FALTA/PEDIDO.CSV"), "pasta inexistente"},
        {dir.filePath("PASTA"), "o nome é de uma pasta"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(writeTextFile(c.path, {"linha"}, &error)) << c.path.toStdString();
        EXPECT_EQ(error, c.cause) << c.path.toStdString();
        QFile reading(c.path);
        if (!QFileInfo(c.path).isDir()) {
            EXPECT_FALSE(reading.open(QIODevice::ReadOnly));
            EXPECT_EQ(fileCause(reading), c.cause) << "reading " << c.path.toStdString();
        }
    }
    QFile missing(dir.filePath("PASTA/NAO_EXISTE.TXT"));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(fileCause(missing), "arquivo inexistente");
}
