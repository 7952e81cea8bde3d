// The order manager's tools for the data an order is computed from: "Fotos" and the stock sheet.
#include "purchasing/Pedido_Valida_Arquivo.h"

#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ProgramPaths.h"
#include "platform/Workbook.h"
#include "purchasing/PhotoDownload.h"
#include "purchasing/StockSheetImport.h"

#include <QLineEdit>

namespace faunora {

void Pedido_Valida_Arquivo::cmd_BuscaFoto_Click()
{
    ensureProgramFolder(QStringLiteral("FOTOS_PRODUTOS"));
    const std::optional<int> dias =
        photoDaysAnswer(InputBox(QStringLiteral("Buscar fotos a quantos dias?"), QStringLiteral("Fotos Novas"), QStringLiteral("15")));
    // No value means the answer gave no number of days, and nothing is downloaded.
    if (!dias)
        return;
    PhotoDownloadResult result;
    {
        // The inner block ends the wait cursor before the message below is shown.
        const WaitCursor espera;
        // The answer counts back from today: 15 given on the 20th asks for photos from the 5th.
        result = downloadNewPhotos(Hoje().addDays(-*dias));
    }
    if (const QString falhas = photoFailureMessage(result); !falhas.isEmpty())
        MsgBox(falhas, vbExclamation, QStringLiteral("Fotos Novas"));
}

void Pedido_Valida_Arquivo::AtualizaEstoquePlanilha()
{
    StockImportResult result;
    // The cursor object lives inside the try, so it is gone before the catch shows its message.
    // Only a WorkbookError is turned into a message here; another exception passes on to the
    // caller.
    try {
        const WaitCursor espera;
        result = importStockSheet(txt_URL->text(), m_loja.numeroLive);
    } catch (const WorkbookError& e) {
        MsgBox(e.text() + QStringLiteral("\nO estoque da loja não foi alterado."), vbExclamation, QStringLiteral("Estoque"));
        return;
    }
    setWindowTitle(result.ultimaLinha);
    MsgBox(stockImportMessage(result, m_loja.nome), vbOKOnly);
}

} // namespace faunora
