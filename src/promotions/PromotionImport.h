#pragma once
// Promotions in bulk from a workbook (sheet "Sheet", one promotion per row) and the download of its
// empty template, callable without the register's window.
#include <QString>
#include <functional>

namespace faunora {

class WorkbookSheet;

struct ImportOutcome {
    bool ok = false;
    int inserted = 0;
    QString message; // not ok: why nothing was imported (the refused row named), or that the server's
                     // answer was lost and the sheet may be in; ok: empty, or that an earlier import was in
};

// Inserts one promotion per row of the sheet, all in one transaction: a row the system refuses
// (a code that is no number, a date that is no date, a loyalty-priced row whose product is unknown,
// or one the database refuses) rolls the sheet back and is named by its row number. Rows with an
// empty CODIGO or DESCRICAO are passed over. `progress` gets each row's description. The first row
// written carries `chaveGravacao`, the key the window made before the import's first try: an import
// tried again after its answer was lost finds the earlier one in (its commit waited for, if still under
// way) and writes nothing more.
ImportOutcome importPromotionSheet(const WorkbookSheet& sheet, const std::function<void(const QString&)>& progress = {},
                                   const QString& chaveGravacao = QString());
// The same for the workbook file (a file or sheet that cannot be read is told the same way).
ImportOutcome importPromotionWorkbook(const QString& path, const std::function<void(const QString&)>& progress = {},
                                      const QString& chaveGravacao = QString());

// The text of a cell as the import writes it: "|" becomes ",", "+" and "\" go, letters in capitals.
QString importedText(const QString& cell);

// The template's address on the developer's web host (FAUNORA_DEVELOPER_HOST).
QString promotionTemplateUrl();

// Fetches `LocalURLArquivo` and makes its bytes the whole content of `LocalArquivo`; true only for a
// 200 answer within FAUNORA_WEB_TIMEOUT seconds that was written whole. Any other answer leaves the
// file as it was, and `causa` says why in Portuguese: the download's ("tempo esgotado") or the file's
// ("sem espaço em disco").
bool Baixa_Planilha(const QString& LocalArquivo, const QString& LocalURLArquivo, QString* causa = nullptr);

} // namespace faunora
