#pragma once
// What the catalogue's workbook tools share: the file chosen in the program folder, the sheet
// "Sheet", the row in work shown in the host window's caption, numbers read from cells, and the
// tools' registration by name (the collector-file screen's "Controles" frame calls them).
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace faunora {

class WorkbookSheet;

// The workbook chosen in the open-file dialog, started in the program folder; empty on cancel.
QString escolhePlanilha(QWidget* host);
// Shows the row in work in the host window's caption (no host: nothing).
void mostraLinha(QWidget* host, const QString& texto);

// A number from a cell: a number cell as it is, a text as readNumberBR reads it; nothing for an empty
// cell or a text that is no number ("nan", "inf" included).
std::optional<double> numeroDaCelula(const QVariant& celula);
// The number as a statement stores it: plain text with a point ("1.5", "12").
QString textoDoNumero(double valor);

// A tool reached by name: the registry entry runs it with the window that asked as its host and
// opens nothing.
void registraFerramenta(const QString& nome, std::function<void(QWidget* host)> ferramenta);

// Runs a tool: a workbook, sheet or column problem (WorkbookError) or a refused value (RefusedInput)
// is told to the user with the tool's title; anything else rises.
void executaFerramenta(const QString& titulo, const std::function<void()>& ferramenta);

} // namespace faunora
