#pragma once
// The local database files of the program folder (staff, grooming book, clinic, ...), kept as SQLite
// files with one canonical name each. A missing file is created from its script with the rows that
// ship with it. Text columns compare without regard to case, yes/no is 0/1, dates are ISO text.
// A thread keeps a file's connection from one use to the next, but for one that could not write (a
// file it could open only for reading): the next use opens the file anew, so a cause mended meanwhile
// (the file made writable) is seen at the next try.
#include "platform/SqlSession.h"

#include <QStringList>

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
    // indexes the file lacks are made (with the rows the script ships in them), and the columns a
    // table lacks are added at its end (with the script's type, collation and default), in one
    // transaction that holds the file's write lock. Rows and columns already there stay. Throws
    // DbError. An open completes a file that lacks any of its script's tables by itself.
    void completeFromScript();

    // Whether `table` of the file has `column`: a store's older file this account may only read is used
    // as it is, without what a later version added.
    bool hasColumn(const QString& table, const QString& column);

protected:
    // A statement the file refused names the file and the cause (platform/LocalFileFailure.h).
    DbError refusal(const QSqlError& error, bool reads) const override;

private:
    enum class Lacks { Nothing, Parts, Tables };
    // What of its script the open file lacks: nothing, only columns or indexes, or tables.
    Lacks whatItLacks();
    void completeOrUseAsItIs();

    QString m_base;
};

// Work on a file's connection that is undone unless kept: `open` starts it, `keep` keeps it and `undo`
// (statements run in turn) takes it back, at the latest when the block goes out of scope.
class StatementBlock {
public:
    StatementBlock(SqlSession& db, const QString& open, QStringList keep, QStringList undo);
    ~StatementBlock();
    void keepIt();
    StatementBlock(const StatementBlock&) = delete;
    StatementBlock& operator=(const StatementBlock&) = delete;

private:
    SqlSession& m_db;
    QStringList m_keep;
    QStringList m_undo;
    bool m_kept = false;
};

// A transaction that takes the file's write lock before anything is read (BEGIN IMMEDIATE), as a row
// locked by the writing transaction: what it reads stays so until it writes, and another computer's
// write waits for it (up to the file's busy time-out). Rolled back unless committed.
class WriteLockedTransaction : public StatementBlock {
public:
    explicit WriteLockedTransaction(SqlSession& db)
        : StatementBlock(db, QStringLiteral("BEGIN IMMEDIATE"), {QStringLiteral("COMMIT")}, {QStringLiteral("ROLLBACK")})
    {
    }
    void commit() { keepIt(); }
};

// Splits a script into statements (";" outside quotes and comments ends one).
QStringList splitSqlScript(const QString& script);

} // namespace faunora
