// Routing an order to the nearest store whose delivery radius covers its address, else to store 17.
#include "OnlineOrdersTest.h"
#include "core/messaging/Geocoding.h"
#include "online_orders/OrderRouting.h"

using namespace faunora;
using namespace faunora::test;

namespace {

// Stores on the equator, one degree of longitude = 111.19 km at the Earth radius the routine uses:
// 0.01 degree = 1.112 km.
LojaEcommerce lojaEm(const char* numero, double longitude, double raio)
{
    return {QString::fromLatin1(numero), QStringLiteral("LJ") + QString::fromLatin1(numero), 0.0, longitude, raio};
}

class OrderRoutingStores : public OnlineOrdersTest {};

} // namespace

TEST(OrderRouting, TheNearestStoreWithinItsRadiusTakesTheOrder)
{
    const double km = 0.01 / 1.11195; // degrees of longitude per km on the equator
    struct Case {
        const char* what;
        QList<LojaEcommerce> lojas;
        const char* lat;
        const char* lng;
        const char* loja;
    } cases[] = {
        {"nearest within radius", {lojaEm("3", 4 * km, 5), lojaEm("5", 2 * km, 5)}, "0", "0.0000001", "5"},
        {"a nearer store whose radius does not reach loses", {lojaEm("3", 4 * km, 5), lojaEm("5", 2 * km, 1.5)}, "0",
         "0.0000001", "3"},
        {"exactly at the radius is outside", {lojaEm("3", 0.02, CalculaDistancia(0, 0.02, 0, 0))}, "0", "0", "17"},
        {"a tie goes to the first store returned", {lojaEm("8", 3 * km, 5), lojaEm("2", -3 * km, 5)}, "0", "0", "8"},
        {"2.4 km is not the 2.1 km store's distance", {lojaEm("3", 2.4 * km, 5), lojaEm("5", -2.1 * km, 5)}, "0", "0",
         "5"},
        {"an address not found (0, 0) is far from every store", {{"1", "LJ1", -23.55, -46.63, 5}}, "0", "0", "17"},
        {"no store serves online orders", {}, "-23.55", "-46.63", "17"},
    };
    for (const Case& c : cases) {
        const LojaResponsavel escolha = DefineLojaResponsavel(c.lojas, c.lat, c.lng);
        EXPECT_EQ(escolha.codigo, c.loja) << c.what;
        EXPECT_EQ(escolha.nome, QString(c.loja) == "17" ? "LJ-ECOMMERCE" : "LJ" + QString(c.loja)) << c.what;
    }
}

TEST_F(OrderRoutingStores, OnlyStoresWithARadiusAreReadAndOneWithoutPositionLiesFarAway)
{
    loja(5, "LJ05 PAULISTA", -23.5613, -46.6565, 5);
    loja(6, "LJ06 PINHEIROS", -23.5670, -46.6930, 0); // no radius: serves no online order
    loja(7, "LJ07 ZONA SUL", QVariant(), QVariant(), 50); // no position: ten thousand km from anywhere
    CentralDb db = dbClientes();
    const QList<LojaEcommerce> lojas = lojasEcommerce(db);
    ASSERT_EQ(lojas.size(), 2);
    EXPECT_EQ(DefineLojaResponsavel(lojas, "-23.5620", "-46.6600").codigo, "5");
    EXPECT_EQ(DefineLojaResponsavel(lojas, "-23.6000", "-46.7500").codigo, "17");
}
