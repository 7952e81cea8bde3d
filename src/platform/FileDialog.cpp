#include "platform/FileDialog.h"

#include "platform/MsgBox.h"

#include <QDir>
#include <QFileDialog>

namespace faunora {

namespace {

FileChooser& chooser()
{
    static FileChooser c;
    return c;
}

QString choose(QWidget* parent, FileDialogCall call, bool save)
{
    call.save = save;
    if (chooser())
        return chooser()(call);
    if (isUnattended() && !isAskingPerson())
        return {};
    if (save)
        return QFileDialog::getSaveFileName(parent, call.title, QDir(call.folder).filePath(call.proposedName), call.filter);
    return QFileDialog::getOpenFileName(parent, call.title, call.folder, call.filter);
}

} // namespace

QString chooseOpenFile(QWidget* parent, const FileDialogCall& call) { return choose(parent, call, false); }
QString chooseSaveFile(QWidget* parent, const FileDialogCall& call) { return choose(parent, call, true); }

void setFileChooser(FileChooser c) { chooser() = std::move(c); }

} // namespace faunora
