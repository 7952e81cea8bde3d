#pragma once
// The service cash closing of one employee: the employee's open service payments with their totals by
// type, the open payments of the store's other employees, and the closing of exactly the listed rows.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace faunora {

struct OpenPayment {
    qint64 id = 0;
    QDateTime data;
    QString funcionario;
    double valor = 0;
    QString tipo;
    QString codigoFinal;
    QString autorizacao;
};

struct TypeTotal {
    double total = 0;
    int count = 0;
};

struct ServiceCash {
    QList<OpenPayment> own;    // the employee's open rows of every store, oldest first
    QList<OpenPayment> others; // the open rows of this store's other employees
    // By type, over the employee's listed rows.
    QMap<QString, TypeTotal> totals;
};

// Both lists on one connection. The employee is the user label as the payment rows carry it.
ServiceCash readServiceCash(const QString& funcionario, int loja);

// Closes the listed rows that are still open, all or none.
void closeServicePayments(const QList<qint64>& ids);

} // namespace faunora
