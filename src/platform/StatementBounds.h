#pragma once
// How long a statement of the central server may wait. A window's statements run on the window's
// thread: a table a backup locks, a row another computer holds or a server that stops answering would
// hold the window for as long. Each central session is opened with two bounds: the server's lock waits
// (lock_wait_timeout for tables, innodb_lock_wait_timeout for rows), past which the statement is
// refused (error 1205), and the client's wait for the server's answer (its read and write time-outs),
// past which the connection is given up as out of reach. Unattended work whose statements
// legitimately take long (the batch modes, the automatic report and invoice runs, the upgrade of the
// schemas) keeps the longer bounds of a batch through one scope (BatchStatementBounds).
namespace faunora {

struct StatementBounds {
    int lockWaitS = 0;
    int answerWaitS = 0;
    bool operator==(const StatementBounds&) const = default;
};

// The bounds of a session opened now: a window's (FAUNORA_DB_LOCK_WAIT_S, 15; FAUNORA_DB_ANSWER_WAIT_S,
// 30) or, while a batch's are in force, a batch's (FAUNORA_DB_BATCH_LOCK_WAIT_S, 600;
// FAUNORA_DB_BATCH_ANSWER_WAIT_S, 3600). A lock wait that runs out is the server's answer, so the
// answer wait is always at least the lock wait and 2 s more. Values are whole seconds; a value that is
// no such number is logged once and the default applies.
StatementBounds currentStatementBounds();

// While the object lives, central sessions opened on any thread get a batch's bounds; a session keeps
// the bounds it was opened with.
class BatchStatementBounds {
public:
    BatchStatementBounds();
    ~BatchStatementBounds();
    BatchStatementBounds(const BatchStatementBounds&) = delete;
    BatchStatementBounds& operator=(const BatchStatementBounds&) = delete;
};

// An unattended run's sessions get a batch's bounds until the process ends (on), or no longer (off):
// start-up says which for the run.
void setBatchStatementBoundsForWholeRun(bool on);

} // namespace faunora
