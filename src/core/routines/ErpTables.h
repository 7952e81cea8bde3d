#pragma once
// The ERP's and the tills' FoxPro tables: where they lie (the ERP's in "superdb" of the program
// folder; the till's in its own folder, setting FAUNORA_PDV_DIR), reading one with the fields a
// routine needs, and their values as the central tables take them.
#include "platform/DbfTable.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace faunora {

// The ERP's table `nome` (without ".dbf") in the folder "superdb" of the program folder, any case.
QString tabelaDoErp(const QString& nome);
// The till's folder: FAUNORA_PDV_DIR (a folder of this computer; a relative one lies under the
// program folder), by default "PDVARQ" under the program folder.
QString pastaDoPdv();
// The till's table `nome` (without ".dbf") in the till's folder, any case.
QString tabelaDoPdv(const QString& nome);

// Reads the table's fields `campos` and, when it has them, `opcionais`, passing over its other fields:
// the reader's budget (platform/DbfTable.h) counts only these, and fields() lists them in the table's
// order. Raises std::runtime_error with a message that names the table when it cannot be read
// (missing, damaged, too large) or lacks one of `campos` ("A tabela .../oper.dbf não tem o campo CPF").
DbfTable leTabelaDbf(const QString& caminho, const QStringList& campos, const QStringList& opcionais = {});

// A product code of such a table as a whole number: a number without decimals, or a text of digits
// with blanks around it ("000123" is 123). Nothing for anything else (a NULL, "12A", 12.5).
std::optional<qint64> codigoDaTabela(const QVariant& valor);
// A value of such a table as a text: a whole number without decimals ("123"), another number as the
// shortest text with a decimal point, a NULL or a blank as the empty text (never a null text, which a
// statement would bind as NULL), a text as it is.
QString textoDaTabela(const QVariant& valor);

} // namespace faunora
