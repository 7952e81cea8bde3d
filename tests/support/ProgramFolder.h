#pragma once
// A temporary program folder for one test: local files are created there and removed after; and
// the bytes of a file a test reads back.
#include <QByteArray>
#include <QTemporaryDir>

namespace faunora::test {

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Runs the demo rows of a local file (db/demo/local/<file>.sql) into the file, as scripts/run does.
    static void loadDemoRows(const QString& file);

private:
    QTemporaryDir m_dir;
};

// The bytes of a file; empty when it cannot be read.
QByteArray fileContents(const QString& path);

} // namespace faunora::test
