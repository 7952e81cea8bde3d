/*
 * Points the program at a fresh temporary folder while a TempProgramFolder lives, calling
 * LocalDb::closeAll before each switch, and runs demo SQL into a local database there.
 */
#include "support/ProgramFolder.h"

#include "platform/LocalDb.h"
#include "platform/Settings.h"

#include <QFile>
#include <gtest/gtest.h>

namespace faunora::test {

QByteArray fileContents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TempProgramFolder::TempProgramFolder()
{
    LocalDb::closeAll();
    setProgramFolderForTests(m_dir.path());
}

TempProgramFolder::~TempProgramFolder()
{
    // Comes while the folder still exists: m_dir removes it only after this body has run.
    LocalDb::closeAll();
    setProgramFolderForTests(QString());
}

void TempProgramFolder::loadDemoRows(const QString& file)
{
    QFile seed(QStringLiteral(FAUNORA_TEST_SOURCE_DIR) + QStringLiteral("/db/demo/local/") + file + QStringLiteral(".sql"));
    // A failed assertion leaves only this function, before the database is touched; the calling
    // test goes on.
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly)) << qPrintable(seed.fileName());
    LocalDb db(file);
    for (const QString& statement : splitSqlScript(QString::fromUtf8(seed.readAll())))
        db.execute(statement);
}

} // namespace faunora::test
