/*
 * Sends a file path to one shared, replaceable opener, or to the desktop while that opener is
 * empty.
 */
#include "platform/DocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace faunora {

namespace {
DocumentOpener& installedOpener()
{
    // Built on first use, so setting an opener during static initialization works.
    static DocumentOpener opener;
    return opener;
}
} // namespace

bool openDocument(const QString& path)
{
    if (installedOpener())
        return installedOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setDocumentOpener(DocumentOpener opener) { installedOpener() = std::move(opener); }

} // namespace faunora
