// The file dialogs staff meet: Qt's own dialog speaking Portuguese (its file list's types, sizes
// and dates, whole), a save that keeps the extension its caller asks for, and a dialog without a
// folder of its own opening in the program folder.
#include "platform/FileDialog.h"
#include "platform/ProgramPaths.h"
#include "support/ProgramFolder.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// The texts of the row whose name is `name`, column by column, once the list has read the folder.
QStringList rowOf(QTreeView* view, const QString& name)
{
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        const QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r) {
            if (model->index(r, 0, root).data().toString() != name)
                continue;
            QStringList texts;
            for (int c = 0; c < model->columnCount(root); ++c)
                texts << model->index(r, c, root).data().toString();
            return texts;
        }
        QTest::qWait(20);
    }
    return {};
}

} // namespace

TEST(FileDialog, QtsOwnDialogSpeaksPortugueseAndShowsDatesWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("NFE"));
    QFile nota(dir.filePath("35261200000000000100550010000000131000000013-nfe.xml"));
    ASSERT_TRUE(nota.open(QIODevice::WriteOnly));
    nota.write(QByteArray(2048, 'x'));
    ASSERT_TRUE(nota.flush());
    ASSERT_TRUE(nota.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(10, 30)), QFileDevice::FileModificationTime));
    nota.close();

    const auto dialog = makeFileDialog(nullptr, {false, "Abrir Arquivo", dir.path(), QString(), "Notas (*.xml)"});
    dialog->show();
    auto* view = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(rowOf(view, "NFE").value(2), "Pasta");
    const QStringList file = rowOf(view, QFileInfo(nota).fileName());
    ASSERT_EQ(file.size(), 4);
    EXPECT_EQ(file[1], "2,0 kB");
    EXPECT_EQ(file[2], "Arquivo XML");
    EXPECT_EQ(file[3], "14/12/2026 10:30");
    const QHeaderView* header = view->header();
    EXPECT_EQ(view->model()->headerData(3, Qt::Horizontal).toString(), "Modificado em");
    EXPECT_GE(header->sectionSize(3), view->fontMetrics().horizontalAdvance(file[3]));
    EXPECT_GE(header->sectionSize(0), view->fontMetrics().horizontalAdvance(file[0]) / 2);
}

TEST(FileDialog, ASaveKeepsItsCallersExtensionAndADialogWithoutFolderOpensInTheProgramFolder)
{
    TempProgramFolder folder;
    FileDialogCall asked;
    setFileChooser([&](const FileDialogCall& call) {
        asked = call;
        return QDir(call.folder).filePath("teste_enter");
    });
    const auto real = qScopeGuard([] { setFileChooser({}); });

    struct Case {
        QString filter, suffix, expected;
    };
    const Case cases[] = {
        {"Arquivos CSV (*.csv *.CSV)", "CSV", "teste_enter.CSV"},
        {"Planilhas (*.xls *.xlsx)", "xlsx", "teste_enter.xlsx"},
        {"Rich Text File (*.Rtf)", "", "teste_enter"},
    };
    for (const Case& c : cases) {
        const QString path = chooseSaveFile(nullptr, {true, "Exportar Pedido", QString(), "PEDIDO", c.filter}, c.suffix);
        EXPECT_EQ(QFileInfo(path).fileName(), c.expected) << c.filter.toStdString();
        EXPECT_EQ(QDir(asked.folder), QDir(folder.path()));
    }
    // A folder of its own is kept.
    chooseOpenFile(nullptr, {false, "Arquivo de contagem", folder.filePath("COLETOR"), QString(), "*.txt"});
    EXPECT_EQ(asked.folder, folder.filePath("COLETOR"));
}
