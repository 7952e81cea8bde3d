/*
 * Resolves demo paths inside the source tree and runs the Python script that writes the FoxPro
 * tables.
 */
#include "ChainSupport.h"

namespace faunora::test {

QString demoPath(const QString& relative)
{
    return QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/db/demo/") + relative;
}

bool writeDemoFoxProTables(const QString& folder)
{
    // Blocks until the script ends; a failed start or a crash returns a negative code, so those
    // give false too.
    return QProcess::execute(QStringLiteral("python3"),
                             {QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/scripts/lib/demo-foxpro-tables.py"),
                              demoPath(QString()), folder})
        == 0;
}

} // namespace faunora::test
