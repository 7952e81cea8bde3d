/*
 * Asks for a file to open or save and returns its path, or an empty string for a cancel. Both
 * public choosers go through one path, which fills in the starting folder and then takes the
 * answer from an installed chooser, from the unattended rule or from a real dialog, in that order.
 * The real dialog is Qt's own widget, given Portuguese labels and a proxy model that rewrites the
 * details columns.
 */
#include "platform/FileDialog.h"

#include "platform/MsgBox.h"
#include "platform/ProgramPaths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace faunora {

namespace {

// Handed out by reference, so that setFileChooser replaces the very object ask reads. An empty
// function counts as none installed.
FileChooser& chooser()
{
    static FileChooser c;
    return c;
}

// Qt's own file list says "Folder", "xml File" and the machine's dates: it speaks the system's
// language here, with dates and sizes written the Brazilian way.
class PortugueseFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The titles stand in the column order of QFileSystemModel, which data relies on too.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QStringList titles{QStringLiteral("Nome"), QStringLiteral("Tamanho"), QStringLiteral("Tipo"),
                                        QStringLiteral("Modificado em")};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles.size())
            return titles[section];
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The cast gives null while the source is no file system model; the rows then show
        // whatever the base model says. Icons and other roles, and the name column, pass through
        // as well.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, and the file system model understands only its own, so
        // it is mapped first.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        // The traditional format divides by 1024 and keeps the kB and MB names: 1536 bytes show as
        // 1.5 kB, with the default locale's decimal sign. Folders show no size.
        case 1: return info.isDir() ? QString() : QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
        case 2: return typeOf(info);
        case 3: return QLocale().toString(info.lastModified(), QStringLiteral("dd/MM/yyyy HH:mm"));
        default: return QIdentityProxyModel::data(index, role);
        }
    }

private:
    static QString typeOf(const QFileInfo& info)
    {
        // Asked before the suffix, so that a folder named "dados.old" is not listed as an OLD
        // file. The suffix is what follows the last dot: "a.tar.gz" reads "Arquivo GZ".
        if (info.isDir())
            return QStringLiteral("Pasta");
        return info.suffix().isEmpty() ? QStringLiteral("Arquivo")
                                       : QStringLiteral("Arquivo %1").arg(info.suffix().toUpper());
    }
};

void speakPortuguese(QFileDialog& dialog, bool save)
{
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Salvar") : QStringLiteral("Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    // The dialog is the proxy's parent and deletes it with itself.
    dialog.setProxyModel(new PortugueseFileList(&dialog));
}

// The list in details shows the whole name and date; the dialog opens wide enough for them.
void showWholeColumns(QFileDialog& dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(760, 460);
    // The view is found by the object name Qt gives it inside the dialog; if there is none, the
    // columns keep their default widths.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics metrics(view->font());
        view->header()->resizeSection(0, 340);
        // Measured on a sample with as many characters as the date format gives, in the view's own
        // font, plus 24 pixels of margin.
        view->header()->resizeSection(3, metrics.horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + 24);
    }
}

QString ask(QWidget* parent, const FileDialogCall& call)
{
    // Comes before the unattended check, so an installed chooser answers in unattended runs as
    // well.
    if (chooser())
        return chooser()(call);
    // Returning here keeps exec from waiting for a person who is not there.
    if (isUnattended() && !isAskingPerson())
        return {};
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(parent, call);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

QString choose(QWidget* parent, FileDialogCall call, bool save)
{
    // The call is a copy, so the caller's own is untouched, and a save flag set by the caller is
    // overruled by the function it chose.
    call.save = save;
    // A dialog with no folder of its own opens in the program folder, never in the process's.
    if (call.folder.isEmpty())
        call.folder = programPath(QString());
    return ask(parent, call);
}

} // namespace

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileDialogCall& call)
{
    auto dialog = std::make_unique<QFileDialog>(parent, call.title);
    // Set ahead of the rest: the proxy model and the tree view used below exist only in Qt's own
    // dialog, not in the desktop's.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(call.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, while opening takes only a file that
    // does.
    dialog->setFileMode(call.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilter(call.filter);
    dialog->setDirectory(call.folder);
    if (call.save && !call.proposedName.isEmpty())
        dialog->selectFile(QDir(call.folder).filePath(call.proposedName));
    speakPortuguese(*dialog, call.save);
    showWholeColumns(*dialog);
    return dialog;
}

QString chooseOpenFile(QWidget* parent, const FileDialogCall& call) { return choose(parent, call, false); }
QString chooseSaveFile(QWidget* parent, const FileDialogCall& call, const QString& defaultSuffix)
{
    const QString path = choose(parent, call, true);
    // With the suffix "CSV", "vendas" becomes "vendas.CSV" and "vendas.txt" stays. A cancel must
    // stay empty, or it would turn into the path ".CSV".
    if (path.isEmpty() || defaultSuffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + defaultSuffix;
}

void setFileChooser(FileChooser c) { chooser() = std::move(c); }

} // namespace faunora
