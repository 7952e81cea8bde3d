#include "platform/FileDialog.h"

#include "platform/MsgBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace faunora {

namespace {

FileChooser& chooser()
{
    static FileChooser c;
    return c;
}

QString ask(QWidget* parent, const FileDialogCall& call)
{
    if (chooser())
        return chooser()(call);
    if (isUnattended() && !isAskingPerson())
        return {};
    if (call.save)
        return QFileDialog::getSaveFileName(parent, call.title, QDir(call.folder).filePath(call.proposedName), call.filter);
    return QFileDialog::getOpenFileName(parent, call.title, call.folder, call.filter);
}

QString choose(QWidget* parent, FileDialogCall call, bool save)
{
    call.save = save;
    return ask(parent, call);
}

} // namespace

QString chooseOpenFile(QWidget* parent, const FileDialogCall& call) { return choose(parent, call, false); }
QString chooseSaveFile(QWidget* parent, const FileDialogCall& call, const QString& defaultSuffix)
{
    const QString path = choose(parent, call, true);
    if (path.isEmpty() || defaultSuffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + defaultSuffix;
}

void setFileChooser(FileChooser c) { chooser() = std::move(c); }

} // namespace faunora
