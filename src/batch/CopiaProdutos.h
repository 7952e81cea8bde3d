#pragma once
// The copy of part of the catalogue that faunoradb4 keeps beside the receipts (`produtos` of
// faunoradb4: 22 columns, key CODIGO), refreshed whole from the catalogue of faunoradb2: every product
// with a change date, in code order. Prices, classes and taxes follow the catalogue; the base cost and
// its discount are written only when a product first reaches the copy; the change date is kept as a
// date. Values are copied as they are (a NULL stays NULL, a "\" or "'" stays in the text).
namespace faunora {

// Refreshes the copy in one transaction; returns the number of products copied.
int copiaProdutos();

} // namespace faunora
