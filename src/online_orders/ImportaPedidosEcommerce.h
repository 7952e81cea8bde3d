#pragma once
// The import of the shop platform's order workbook. A new order becomes a receipt, an order row routed
// to its store and a customer, written together or not at all; an order imported before takes the
// platform's latest state; every line of the item sheet becomes (or updates) a line of its order's
// receipt. An order without a CPF is written without a customer row (the run log says so): a
// customer is never merged into another. An order that cannot be written (a cell missing, the
// geocoding out of reach) leaves nothing behind and the import goes on; the next import takes it as
// new. One import runs at a time in the chain (a lock of the central server held for the run and
// confirmed before each write); an order whose receipt appeared meanwhile all the same is named, not
// written twice. A geocoding
// service that has let three look-ups in a row wait their whole time-out is not asked again in the
// run: the new orders left are named as not imported. What the database refused is named with its
// cause; the server's own text goes to the run log.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace faunora {

struct PlanilhaPedidos;

struct ResultadoImportacao {
    int novos = 0, conhecidos = 0, linhas = 0;
    QStringList pedidosRecusados; // "1001: Subtotal vazio"
    QStringList pedidosNaoAtualizados; // orders imported before whose new state could not be written
    QStringList pedidosJaImportados;   // new when the run began, their receipt written by another since
    QStringList linhasRecusadas;  // "linha 7, pedido 1001: o pedido não tem cupom"
    QString interrompida;         // the central server stopped answering: why (the rest waits)
    bool ultimoTalvezGravado = false; // and the last write's answer was lost after it went

    // The closing message naming what was left out; empty when everything went in.
    QString mensagem() const;
};

// Runs the import of a workbook already read. Raises RefusedInput for a setting that is missing or
// while another import runs, and DbError when the database cannot be reached at the start; nothing
// is written then. A server that stops answering halfway ends the run there: the orders written stay
// whole, the rest is left for the next import. A run whose lock went with its connection stops before
// its next write with LockLost (platform/NamedLock.h): the orders written stay, nothing more is.
ResultadoImportacao importaPedidos(const PlanilhaPedidos& planilha);

// The import as the buttons run it: the file chosen in an open dialog over `host`, which opens in
// PEDIDOS_ECOMMERCE of the program folder where the workbook is put (cancel: nothing), the workbook
// read, the import, and one message only when something could not be brought in, the file could not
// be read or another import is running.
void ImportaPedidosEcommerce(QWidget* host);

} // namespace faunora
