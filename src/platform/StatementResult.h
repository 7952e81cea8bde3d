#pragma once
// A statement's result read whole when the statement ran, so that it belongs to the caller alone: it
// stays readable while the same statement runs again (a loop that runs, for each row, the statement
// that gave the rows), after the session ended, and after the connection closed. Values come out
// typed as the QMARIADB driver types them, so callers read them as they always have.
#include <QByteArray>
#include <QList>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

namespace faunora {

class StatementResult : public QSqlResult {
public:
    StatementResult(const QSqlDriver* driver, const QString& sql);

    // The columns of a statement that gives rows (none for one that only changes them). A column's
    // type says how its cells are read: integer types from the 64-bit cells of addInteger, the rest
    // from the bytes of addBytes (text in UTF-8, dates and numbers as the server writes them).
    void setColumns(const QSqlRecord& columns);
    void addNull();
    void addInteger(quint64 bits);
    void addBytes(const char* bytes, qsizetype length);
    void setChanges(int affectedRows, const QVariant& insertId);

protected:
    QVariant data(int index) override;
    bool isNull(int index) override;
    bool reset(const QString& sql) override;
    bool fetch(int row) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;

private:
    struct Cell {
        qsizetype start = 0;
        qsizetype length = -1; // -1: NULL
    };
    const Cell& cell(int index) const;
    QVariant integerValue(QMetaType type, quint64 bits) const;
    QVariant textValue(QMetaType type, const QString& text) const;
    int rowCount() const;

    QSqlRecord m_columns;
    QByteArray m_bytes;
    QList<Cell> m_cells;
    int m_affectedRows = -1;
    QVariant m_insertId;
};

} // namespace faunora
