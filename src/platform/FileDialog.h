#pragma once
// The open and save file dialogs, through one function each so that tests can answer them (as the
// message boxes are answered). An empty answer is a cancel.
#include <QString>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace faunora {

struct FileDialogCall {
    bool save = false;
    QString title;
    QString folder;       // where the dialog starts
    QString proposedName; // save dialogs: the name offered
    QString filter;       // "Planilhas (*.xls *.xlsx)"
};

// A dialog without a folder of its own opens in the program folder.
QString chooseOpenFile(QWidget* parent, const FileDialogCall& call);
// A name chosen without an extension gets `defaultSuffix` ("CSV"); without one the name is kept
// exactly as chosen.
QString chooseSaveFile(QWidget* parent, const FileDialogCall& call, const QString& defaultSuffix = QString());

// The real dialog, before it is shown: Qt's own dialog in Portuguese (its words, the file list's
// types, sizes and dates), wide enough for a name and a date.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileDialogCall& call);

// Answers the dialogs in place of a person; an empty function restores the real dialogs. Unattended
// runs get a cancel, unless the dialog is asked inside an AskPersonScope (platform/MsgBox.h).
using FileChooser = std::function<QString(const FileDialogCall&)>;
void setFileChooser(FileChooser chooser);

} // namespace faunora
