#pragma once
// A store's stock replaced from a sheet (`AtualizaEstoquePlanilha` of the order manager): the sheet
// "Sheet1" names the product by its code ("Código" as first column) or by its barcode ("COD_BARRA"),
// and its stock ("Estoque", whole units). Nothing on the manager's screen starts it.
#include <QString>
#include <QStringList>

namespace faunora {

struct StockImportResult {
    int gravados = 0;      // rows written
    QStringList ignoradas; // rows left out, each with its line and why
    QString ultimaLinha;   // the first cell of the last row read (the screen shows it as progress)
};

// Reads the whole sheet first (a missing sheet or column, or an unreadable file, raises WorkbookError
// and nothing is written), up to the first row whose first cell is empty. Then, in one transaction,
// every stock of the store (`estoqueLojas` keyed by the store's `numeroLive`) becomes 0 and each row
// read writes its stock rounded down. A row without a stock, with a code that is no product code or a
// barcode of no product, or with a stock that is no number, is left out and listed.
StockImportResult importStockSheet(const QString& path, const QString& numeroLive);

// The closing message: "Atualização Estoque <store> concluida!" and the rows left out.
QString stockImportMessage(const StockImportResult& result, const QString& nomeLoja);

} // namespace faunora
