#pragma once
// What the buyer does to the order's lines by hand, without the window: typing a quantity, the line
// marks (one line or all of them), the column sums, sorting, the quantity dialog's hand-over, the
// searches and the unlock code. The screen calls these from its keys and clicks; tests call them
// directly.
#include "purchasing/OrderRows.h"

#include <QString>

namespace faunora {

class OrderPreview;

// The order as the screen's rules see it: marks need an order that is not sent; some of them also
// need the unlock or the partner store.
bool pedidoEnviado(const OrderPreview& p);

// One key typed into a quantity cell (column 6): a digit turns the cell orange and replaces the text
// of a cell just entered (`celulaNova`, then cleared) or is appended, the result kept as a number;
// Backspace drops the last character ("0" when none is left). False for any other key.
bool digitaQuantidade(OrderRows& rows, int row, QChar key, bool& celulaNova);

// "T": the line to the distribution centre (yellow, magenta text) or back to the supplier (white),
// from the colour of the cell `column`. Lines the order's figures marked (over-stock, a changed
// quantity, stock at the centre) change only with the unlock or for the partner store. False when
// refused.
bool alternaLinha(OrderPreview& p, int row, int column, bool liberado);
// "Pedir pelo F9": every line to the supplier (unlocked or the partner store); "T": every line to
// the centre. False when refused (a sent order).
bool marcaTodasParaFornecedor(OrderPreview& p, bool liberado);
bool marcaTodasParaCD(OrderPreview& p);
// "I": the line painted inactive.
void pintaLinhaInativa(OrderRows& rows, int row);

// F9: the quantities of every line, a text that is no number counting 0. F8: the cells of a column
// that read as numbers.
double somaQuantidades(const OrderRows& rows);
double somaColuna(const OrderRows& rows, int column);
// The sums as the messages show them.
QString mensagemSomaQuantidades(const OrderRows& rows);
QString mensagemSomaColuna(const OrderRows& rows, int column);

// F6: rows first..last by the main grid's columns firstColumn..lastColumn, numerically descending
// when `textoAtual` (the current cell) is a number, else as text ascending. The four grids keep one
// line per product; the monthly history is rebuilt at the next "GIRO".
void ordenaLinhas(OrderPreview& p, int first, int last, int firstColumn, int lastColumn, const QString& textoAtual);

// The quantity dialog for a line: its hand-over, then the answer applied. True when the quantity
// changed (column 6 orange, the justification in column 8, the totals again).
bool alteraQuantidade(OrderPreview& p, int row);
// The quantity the dialog proposes: the suggestion in units, or in boxes in box mode.
QString quantidadeSugerida(const OrderPreview& p, int row);
// The dialog's answer applied; false (nothing changed) for a text that is no number or below 0.
bool aplicaQuantidade(OrderPreview& p, int row, const QString& quantidade, const QString& justificativa);

// A search box's text over the main grid's `column`: each line's description is shown as a match or
// a miss ("%" stands for any run of characters, as "*" does; an empty text matches nothing).
// `maiusculas` compares both upper-cased. Returns the first matching row, 0 when none.
int buscaLinhas(OrderRows& rows, int column, const QString& texto, bool maiusculas);

// The unlock code of the order screen (FAUNORA_CODIGO_LIBERACAO_PEDIDO); empty when the setting is
// set empty, and then nothing unlocks the screen.
QString codigoLiberacao();
// Whether a typed answer is the unlock code, compared in constant time; an empty answer (Cancel)
// never is.
bool codigoLiberacaoConfere(const QString& digitado);

} // namespace faunora
