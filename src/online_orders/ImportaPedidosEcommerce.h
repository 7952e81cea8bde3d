#pragma once
// The import of the shop platform's order workbook. A new order becomes a receipt, an order row routed
// to its store and a customer, written together or not at all; an order imported before takes the
// platform's latest state; every line of the item sheet becomes (or updates) a line of its order's
// receipt. An order that cannot be written (a cell missing, the geocoding out of reach) leaves
// nothing behind and the import goes on; the next import takes it as new. A geocoding service that
// has let three look-ups in a row wait their whole time-out is not asked again in the run: the new
// orders left are named as not imported. What the database refused is named with its cause; the
// server's own text goes to the run log.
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
    QStringList linhasRecusadas;  // "linha 7, pedido 1001: o pedido não tem cupom"
    QString interrompida;         // the central server stopped answering: why (the rest waits)

    // The closing message naming what was left out; empty when everything went in.
    QString mensagem() const;
};

// Runs the import of a workbook already read. Raises RefusedInput for a setting that is missing, and
// DbError when the database cannot be reached at the start; nothing is written then. A server that
// stops answering halfway ends the run there: the orders written stay whole, the rest is left for
// the next import.
ResultadoImportacao importaPedidos(const PlanilhaPedidos& planilha);

// The import as the buttons run it: the file chosen in an open dialog over `host` (cancel: nothing),
// the workbook read, the import, and one message only when something could not be brought in or the
// file could not be read.
void ImportaPedidosEcommerce(QWidget* host);

} // namespace faunora
