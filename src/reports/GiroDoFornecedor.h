#pragma once
// The supplier turnover workbook: for a supplier model of the ordering system, the units each active
// store sold of each of the model's products in each of the last six whole months, with the total and
// the store's stock, one row per store and product (also for a product the store never sold), kept
// as the 14 texts of a grid row. The workbook of each model marked for it (`EnviaRelatorio` 1) goes to
// the model's address every month.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace faunora {

constexpr int kColunasDoGiro = 14;

// "Loja", "CodBarra", "Familia", "Descr", "Ativo", "Peso", the six months before `hoje` ("2024-07"
// first, back to "2024-02" in August), "Total", "Estoque".
QStringList cabecalhoDoGiro(const QDate& hoje);

struct ModeloDoGiro {
    QString modelo;
    QString email;
};

// The models that get the workbook, in the order of their rows.
QList<ModeloDoGiro> modelosDoGiro();

// The rows of `modelo` for the active stores whose ERP name contains `padraoLoja` (a LIKE fragment:
// "%" takes them all), stores in their order, products by family and description. Only products of
// the model sold by some store in the six months, and not inactive ("IN"), are listed. Each cell is a
// text: the barcode follows an apostrophe (it stays a text in the workbook), numbers are written the
// pt-BR way ("2,5"), a month without sales and a store without stock above zero show "0". Reads the
// second central server when one is set, for the rest of the run (core/startup/BuiltInConnections.h).
QList<QStringList> MontaGiro(const QString& modelo, const QString& padraoLoja, const QDate& hoje);

// The model's workbook in the program folder: "2024-AGO-RACAO_X.xlsx" for "RACAO X" in August 2024,
// the name upper case but its extension, a blank as "_", and a character that could name another
// folder ("/", "\", ":" or a control character) as "_" too.
QString arquivoDoGiro(const QString& modelo, const QDate& hoje);

} // namespace faunora
