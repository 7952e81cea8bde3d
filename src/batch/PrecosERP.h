#pragma once
// Sub-task 0: the ERP's current sale prices and tax codes brought into the catalogue (the product
// table `produto` of the folder "superdb"), each product's online-shop and app prices recomputed from
// its own factors, then the scheduled loyalty-class changes that have come due (`PrecosLog`), then
// the till operators (batch/OperadoresPDV.h). A price that came from the ERP is not sent back to it:
// the product's sync pair is left as it was.
#include "core/routines/DecimalText.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace faunora {

class DbfTable;
class SqlSession;

// One record of the ERP's product table: its code, its price with all its decimals and its tax code
// (the empty text when it has none).
struct PrecoErp {
    qint64 codigo = 0;
    DecimalText preco;
    QString tribut;
};

// The records of the ERP's product table (fields CODIGO, PRECO, TRIBUT) in the table's order. A record
// whose code is no whole number, or whose price is empty or no number, is left out and logged.
QList<PrecoErp> precosDoErp(const DbfTable& tabela);

struct ResultadoPrecosErp {
    int gravados = 0;     // products written
    int desconhecidos = 0; // records whose code the catalogue does not know
    int recusados = 0;    // records whose values do not fit the catalogue (logged)
};

// Compares every record with the catalogue and writes the products whose tax code differs or whose
// price differs at two decimals ("0.00"): the price, the online-shop and app prices (price times the
// product's factors) and, when the ERP gives one, the tax code, with the sync pair held. A central tax
// code that is NULL reads as empty. Records are taken in order, so a code listed twice ends with its
// last record. `progresso` is told the code being looked at now and then. Failures of the database rise.
ResultadoPrecosErp gravaPrecosDoErp(SqlSession& db, const QList<PrecoErp>& precos,
                                    const std::function<void(const QString& codigo)>& progresso = {});

// Applies the scheduled loyalty-class changes that are due (`DataVigencia` up to today) and not yet
// applied (`DataModificacao` later than `DataSincronia`): the product's CONFIG4 takes the new class and
// the product waits for the ERP connector; the row is stamped applied (`DataSincronia` now), also when
// the product does not exist. A class too long for the catalogue leaves its row unapplied, logged.
// Everything in one transaction. Returns the number of rows stamped.
int AplicaPrecosLog();

// The whole sub-task, writing its progress into the caption of the batch window `janelaDoLote`
// (may be nullptr): the ERP's prices, AplicaPrecosLog, then SobeOperadoresPDV. A missing or damaged
// ERP table, and failures of the database, rise.
void AtualizaPrecosERP(QWidget* janelaDoLote);

} // namespace faunora
