/*
 * Picks who answers the question: an installed responder first, then a message box if the
 * application can show widgets, otherwise No.
 */
#include "imaging/writers/OverwriteQuestion.h"

#include <QApplication>
#include <QMessageBox>

namespace faunora {

namespace {
OverwriteResponder& responder()
{
    // Created on first use, so a responder can be installed at any time, even during static
    // initialisation.
    static OverwriteResponder r;
    return r;
}
} // namespace

void setOverwriteResponder(OverwriteResponder r)
{
    responder() = std::move(r);
}

bool AskOverwrite(const QString& fileName)
{
    if (responder())
        return responder()(fileName);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false; // nobody to ask: the default button
    return QMessageBox::question(nullptr, QStringLiteral("Overwrite Confirmation"),
                                 QStringLiteral("Overwrite existing file?"), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

} // namespace faunora
