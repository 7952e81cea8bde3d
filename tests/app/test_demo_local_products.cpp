// The demo's ERP product table, as the set-up writes it, fills a store's local product file, and the
// clinic's item picker then lists the clinic's items from it with their prices.
#include "batch/Prcadast.h"
#include "platform/LocalDb.h"
#include "platform/ScreenRegistry.h"
#include "support/ProgramFolder.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
void registerAllScreens();
}

namespace {

// Each stage feeds the next: the set-up script lays the program folder, AtualizaPrcadast refills
// the product file, and the picker is created only after that, so its grid is read once the rows
// exist.
TEST(DemoLocalProducts, TheErpsDemoTableFillsTheLocalFileThatTheClinicsPickerLists)
{
    TempProgramFolder home;
    // QProcess::execute waits for the script and returns its exit code, negative when it crashed
    // or could not start, so 0 means the folder is complete.
    ASSERT_EQ(QProcess::execute(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/scripts/lib/demo-home"), {home.path()}), 0);
    LocalDb::closeAll();
    // QFile::remove returns false for a file that does not exist, so this also proves that the
    // set-up made produtos.db.
    ASSERT_TRUE(QFile::remove(home.filePath("produtos.db"))); // the store's file starts empty

    const ResultadoPrcadast copia = AtualizaPrcadast(nullptr);
    EXPECT_EQ(copia.recusados, 0);

    registerAllScreens();
    const std::unique_ptr<QWidget> picker(createScreen("Vet_Vacina_Incluir"));
    ASSERT_TRUE(picker);
    // The picker is never shown, so its rows must already be in the model when createScreen
    // returns.
    const QAbstractItemModel* itens = picker->findChild<QTableView*>("grid_PRODUTOS")->model();
    std::vector<std::string> listados;
    for (int r = 0; r < itens->rowCount(); ++r)
        listados.push_back(QStringLiteral("%1|%2|%3")
                               .arg(itens->index(r, 0).data().toString(), itens->index(r, 1).data().toString(),
                                    itens->index(r, 2).data().toString())
                               .toStdString());
    // The whole list is compared, so a missing, extra or misplaced row fails. The order is by
    // description, not code: 3203 stands before 3401, and the item priced at zero is still listed,
    // as R$ 0,00.
    EXPECT_EQ(listados, (std::vector<std::string>{
                            "3203|VT ANTIPULGAS PIPETA|R$ 54,90", "3401|VT BANHO TERAPEUTICO|R$ 70,00",
                            "3301|VT CONSULTA|R$ 120,00",         "3303|VT CURATIVO|R$ 35,00",
                            "3402|VT EXAME HEMOGRAMA|R$ 85,00",   "3302|VT RETORNO CONSULTA|R$ 0,00",
                            "3102|VT VAC ANTIRRABICA|R$ 65,00",   "3103|VT VAC GRIPE CANINA|R$ 95,00",
                            "3101|VT VAC V10 CANINA|R$ 89,90",    "3104|VT VAC V4 FELINA|R$ 110,00",
                            "3201|VT VERMIFUGO 10KG|R$ 24,50",    "3202|VT VERMIFUGO 30KG|R$ 39,90"}));
}

} // namespace
