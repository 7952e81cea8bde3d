#pragma once
// The open and save file dialogs, through one function each so that tests can answer them (as the
// message boxes are answered). An empty answer is a cancel.
#include <QString>
#include <functional>

class QWidget;

namespace faunora {

struct FileDialogCall {
    bool save = false;
    QString title;
    QString folder;       // where the dialog starts
    QString proposedName; // save dialogs: the name offered
    QString filter;       // "Planilhas (*.xls *.xlsx)"
};

QString chooseOpenFile(QWidget* parent, const FileDialogCall& call);
// A name chosen without an extension gets `defaultSuffix` ("CSV"), when one is given.
QString chooseSaveFile(QWidget* parent, const FileDialogCall& call, const QString& defaultSuffix = QString());

// Answers the dialogs in place of a person; an empty function restores the real dialogs. Unattended
// runs get a cancel, unless the dialog is asked inside an AskPersonScope (platform/MsgBox.h).
using FileChooser = std::function<QString(const FileDialogCall&)>;
void setFileChooser(FileChooser chooser);

} // namespace faunora
