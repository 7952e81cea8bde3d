// The demo's order workbook, as its script makes it, with a shared-strings part of 63 elements one
// inside the other, each declaring 63 prefixes, then eight million elements whose attribute's prefix
// is the first declared (249 kB in all): picked at the order list's Importar, it froze the screen for
// four minutes, every element's prefix looked up through the four thousand declarations in scope,
// and then imported the orders as if nothing happened. It is refused in seconds with the reader's
// message naming the namespace declarations (not a million cells, as it once said of this workbook of
// a few hundred), and nothing is written.
#include "OrderScreensTest.h"
#include "fuzz/repeats/XlsxRepeats.h"
#include "online_orders/EcommercePedidos.h"
#include "platform/FileDialog.h"
#include "platform/Workbook.h"
#include "platform/ZipArchive.h"
#include "support/ReadBudget.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <cstdio>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kSourceTree = QStringLiteral(FAUNORA_TEST_SOURCE_DIR);

// The members of a zip as they are, each as a part of no repeats.
QList<std::pair<QString, repeats::RepeatedPart>> membersOf(const QString& path)
{
    const ZipArchive zip(path);
    QList<std::pair<QString, repeats::RepeatedPart>> members;
    for (const QString& name : zip.names()) {
        const std::unique_ptr<ZipArchive::Reader> member = zip.read(name);
        QByteArray bytes, piece;
        while (member && member->next(&piece) && !piece.isEmpty())
            bytes += piece;
        members.append({name, {bytes, {}, {}, 0}});
    }
    return members;
}

class HostileOrderWorkbook : public OrderScreensTest {};

TEST_F(HostileOrderWorkbook, SharedStringsUnderThousandsOfNamespacesAreRefusedInSecondsAtImportar)
{
    const QString demo = folder.filePath("PlanilhaPedidosEcommerce.xlsx");
    ASSERT_EQ(QProcess::execute("/usr/bin/python3", {kSourceTree + "/scripts/lib/demo-shop-workbook.py",
                                                     kSourceTree + "/db/demo/shop/pedidos.txt",
                                                     kSourceTree + "/db/demo/shop/itens.txt", demo}),
              0);
    QList<std::pair<QString, repeats::RepeatedPart>> members = membersOf(demo);
    ASSERT_GE(members.size(), 5);
    const repeats::NamespaceNesting nesting = repeats::namespacesInScope(63, 63);
    members.append({"xl/sharedStrings.xml",
                    {"<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + nesting.head,
                     repeats::prefixedElement(), nesting.tail + "</sst>", 8000000}});
    const QString hostil = writeBytes(folder, "PlanilhaHostil.xlsx", repeats::zipOf(members));
    EXPECT_LT(QFileInfo(hostil).size(), 400 * 1024);

    setFileChooser([hostil](const FileDialogCall&) { return hostil; });
    const auto semEscolha = qScopeGuard([] { setFileChooser(nullptr); });
    EcommercePedidos lista;
    lista.show();
    const ReadCost custo = measureRead([&] { clica(&lista, "cmd_Importar"); });
    std::printf("Importar, 8,000,000 prefixed elements under 63 levels of 63 namespaces: %.2f s, %lld MiB\n", custo.seconds,
                static_cast<long long>(custo.peakGrowthMiB));
    EXPECT_LT(custo.seconds, 10);
    EXPECT_EQ(ui.prompts(), QStringList{workbookTooLargeMessage(hostil, WorkbookLimit::XmlNamespacesInScope)
                                        + QStringLiteral("\r\n\r\nNenhum pedido foi importado.")});
    EXPECT_TRUE(ui.prompts().value(0).contains(QString::fromUtf8("tem mais de 64 declarações de espaço de nomes de uma vez")))
        << "what is over, not a million cells";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM faunoradb4.eCommercePedido"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM faunoradb4.cupomFiscal"), QStringList{"0"});
    EXPECT_EQ(geocoder.requestCount(), 0);
}

} // namespace
