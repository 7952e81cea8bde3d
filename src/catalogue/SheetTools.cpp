/*
 * Gives the workbook tools their common edges: choosing a file, showing progress, converting
 * numbers and reporting errors. A tool is registered under a name, receives the asking window as
 * host, and can wrap its work in executaFerramenta so that expected problems become messages.
 */
#include "catalogue/SheetTools.h"

#include "core/routines/DecimalText.h"
#include "core/screens/RefusedInput.h"
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "platform/Workbook.h"

#include <QWidget>

namespace faunora {

QString escolhePlanilha(QWidget* host)
{
    return chooseOpenFile(host, {false, QStringLiteral("Abrir Planilha"), programFolder(), QString(),
                                 QStringLiteral("Planilhas (*.xls *.xlsx);;Todos os arquivos (*)")});
}

void mostraLinha(QWidget* host, const QString& texto)
{
    if (host)
        host->setWindowTitle(texto);
}

std::optional<double> numeroDaCelula(const QVariant& celula)
{
    const std::optional<DecimalText> lido = readNumberBR(celula);
    return lido ? std::optional<double>(lido->value) : std::nullopt;
}

QString textoDoNumero(double valor)
{
    // Fixed notation avoids exponents, and the cuts below remove padding: 1.5 goes from "1.500000"
    // to "1.5", 12 from "12.000000" through "12." to "12". Beyond six decimals the value is
    // rounded.
    QString texto = QString::number(valor, 'f', 6);
    if (!texto.contains(u'.'))
        return texto; // "inf", "nan"
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto;
}

void registraFerramenta(const QString& nome, std::function<void(QWidget* host)> ferramenta)
{
    // The registry expects a screen; nullptr tells it that the tool has already run and left no
    // window to open.
    registerScreen(nome, [ferramenta](QWidget* host) -> QWidget* {
        ferramenta(host);
        return nullptr;
    });
}

void executaFerramenta(const QString& titulo, const std::function<void()>& ferramenta)
{
    try {
        ferramenta();
    } catch (const WorkbookError& e) {
        MsgBox(e.text(), vbOKOnly + vbExclamation, titulo);
    } catch (const RefusedInput& e) {
        MsgBox(e.text(), vbOKOnly + vbExclamation, titulo);
    }
}

} // namespace faunora
