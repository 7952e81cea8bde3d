#pragma once
// The ERP's price-change file: up to 100 pending rows of `alteracoes` as fixed-width lines (barcode
// right-aligned in 14, sale price and cost "0000,00", the day the change applies "dd/MM/yyyy"),
// Windows-1252 with CR LF.
#include <QDate>
#include <QString>
#include <QStringList>

namespace faunora {

// The day a change applies: tomorrow for a change registered less than three days ago, otherwise the
// next Tuesday (never today; on a Tuesday, a week ahead).
QDate diaDaAlteracao(const QDate& cadastro, const QDate& hoje);

// The line of one change; empty when the row does not fit the layout (a barcode not of 10 to 14
// characters, an amount of 10000 or more).
QString linhaDaAlteracao(const QString& codBar, double precoNovo, double custoNovo, const QDate& dia);

// "Alteracoes_yyyy-MM-dd-hh-mm-ss.txt" for that moment.
QString nomeArquivoAlteracoes(const QDateTime& agora);

struct ExportacaoAlteracoes {
    int escritas = 0;
    QStringList foraDoLeiaute; // rows left pending: "<barcode>: reason"
};

// Writes the file and marks exactly the rows written, in one transaction; nothing pending: nothing
// written (escritas 0, no file). Throws std::runtime_error when the file cannot be written.
ExportacaoAlteracoes exportaAlteracoes(const QString& arquivo);

} // namespace faunora
