#pragma once
// The local database files of the program folder (staff, grooming book, clinic, ...), kept as SQLite
// files with one canonical name each. A missing file is created from its script with the rows that
// ship with it. Text columns compare without regard to case, yes/no is 0/1, dates are ISO text.
#include "platform/SqlSession.h"

namespace faunora {

class LocalDb : public SqlSession {
public:
    // `file` is the original file's name with or without extension, in any case: "PONTO_2008",
    // "PONTO_2008.MDB", "agenda_tosa.mdb". Throws DbError for an unknown name or an unusable file.
    explicit LocalDb(const QString& file);
    ~LocalDb() override;

    // Canonical file name ("PONTO_2008.db") of an original name, or empty when unknown.
    static QString canonicalFileName(const QString& file);
    // Full path of the file in the program folder.
    static QString pathOf(const QString& file);
    // Closes every open local file (tests that switch program folders; before deleting files).
    static void closeAll();

    // Brings a file that an older script of its kind made up to the current script: the tables and
    // indexes the file lacks are made, and the columns a table lacks are added at its end (with the
    // script's type, collation and default), in one transaction. Rows and columns already there stay.
    // Throws DbError.
    void completeFromScript();

private:
    QString m_base;
};

// Splits a script into statements (";" outside quotes and comments ends one).
QStringList splitSqlScript(const QString& script);

} // namespace faunora
