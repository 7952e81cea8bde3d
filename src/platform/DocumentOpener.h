#pragma once
// Opening a document file in the program the desktop associates with it (an image in the image
// viewer, a workbook in the spreadsheet program). The file is handed over as a file, never through
// a command text. Tests install an opener that records the files instead.
#include <QString>
#include <functional>

namespace faunora {

// True when the desktop took the file.
bool openDocument(const QString& path);

// nullptr (an empty function) restores the desktop's handler.
using DocumentOpener = std::function<bool(const QString& path)>;
void setDocumentOpener(DocumentOpener opener);

} // namespace faunora
