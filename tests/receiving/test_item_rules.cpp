// The item check over the catalogue and the open supplier orders: how an item is found, what the
// catalogue's side shows, the unit conversion, and each rule with its colour and count.
#include "ReceivingTest.h"
#include "platform/VbFormat.h"

using namespace faunora;
using namespace faunora::test;

namespace {

using ItemRules = ReceivingTest;

// A plain TEST without the fixture, since confereTributo is given just the three codes. Agreement
// and suggestion are separate results: 18 with CST 00 agrees and still suggests 18, while II with
// CST 51 disagrees and suggests nothing.
TEST(TaxCode, AgreesByCodeCstAndCfopAndSuggestsFromTheCst)
{
    struct Case {
        const char *trib, *cst, *cfop;
        bool agrees;
        const char* suggestion;
    };
    // "0,0" stands for a CST that was not read. The CFOP then has to carry the decision: 5401
    // agrees with FF and 6101 with 18. With a CST present, 60 turns 18 into a mismatch suggesting
    // FF, and 00 turns FF into one suggesting 18.
    const Case cases[] = {
        {"18", "00", "5102", true, "18"},  {"18", "01", "5102", true, ""},  {"18", "99", "5102", true, ""},
        {"18", "60", "5102", false, "FF"}, {"FF", "60", "5405", true, "FF"}, {"FF", "10", "5405", true, ""},
        {"FF", "0,0", "5401", true, ""},   {"II", "40", "5102", true, "II"}, {"II", "02", "5102", true, ""},
        {"18", "0,0", "6101", true, ""},   {"FF", "00", "5102", false, "18"}, {"", "40", "5102", false, "II"},
        {"18", "102", "5102", true, ""},   {"II", "51", "5102", false, ""},
    };
    for (const Case& c : cases) {
        const TributoConferido t = confereTributo(c.trib, c.cst, c.cfop);
        EXPECT_EQ(t.confere, c.agrees) << c.trib << "/" << c.cst << "/" << c.cfop;
        EXPECT_EQ(t.sugestao, QString(c.suggestion)) << c.trib << "/" << c.cst;
    }
}

TEST_F(ItemRules, FindsByTheSupplierCodeItsLeadingNumberThenTheBarcode)
{
    // Products 1 and 2 differ only in leading zeros. Item 000123 matches product 1 as written and
    // product 2 by its number, and the lowest code wins. Item 0123 reads 123 and must reach
    // product 2 alone; were the stored 000123 also read as a number, product 1 would win here too.
    produto(1, "000123");
    produto(2, "123");
    produto(3, "AB7");
    produto(4, "X", {{"cod_alt", "7890000000048"}});
    // Products 5 to 8 carry exactly the supplier code their item asks for, so it is the unit IN or
    // OB, the unreleased registration or the other supplier's CNPJ that keeps each from being
    // found.
    produto(5, "INATIVO", {{"unidade", "IN"}});
    produto(6, "SOCD", {{"unidade", "OB"}});
    produto(7, "NOVO", {{"cadastroLiberado", 0}});
    produto(8, "OUTRO", {{"cnpj_fornecedor", "99888777000166"}});
    ItemNfe porEan = itemDe("NAO-TEM");
    porEan.cEAN = "7890000000048";
    // An empty barcode must count as no barcode and leave the item without a product.
    ItemNfe eanVazio = itemDe("NAO-TEM");
    eanVazio.cEAN = "";
    const ContagemNota n = confere(notaCom({itemDe("000123"), itemDe("0123"), itemDe("AB7"), porEan, itemDe("INATIVO"),
                                            itemDe("SOCD"), itemDe("NOVO"), itemDe("OUTRO"), eanVazio}));
    const QStringList codigos = {"1", "2", "3", "4", "0,0", "0,0", "0,0", "0,0", "0,0"};
    // confere fills the fixture's grid with one row per invoice item, in invoice order. Rows count
    // from 1 and the list from 0, hence r - 1.
    for (int r = 1; r <= grade.lastRow(); ++r)
        EXPECT_EQ(grade.text(r, kCodLive), codigos[r - 1]) << "row " << r;
    EXPECT_EQ(grade.text(1, kDescricaoLive), "PRODUTO 1") << "the lowest code among several matches";
    EXPECT_EQ(n.cadastro, 5);
    for (int r = 5; r <= 9; ++r) {
        EXPECT_EQ(grade.look(r, kDescricaoLive).fundo, cor_nota::semCadastro) << r;
        EXPECT_EQ(grade.text(r, kCustoLive), "0,0") << "nothing else of a missing product is filled";
    }
    // Each of the five missing products holds approval back, unlike the order differences tested
    // further down.
    EXPECT_EQ(n.retidas(), 5);
}

TEST_F(ItemRules, CatalogueSideAndConversionIntoTheCatalogueUnit)
{
    // The catalogue cost is the base price less the discount: 12.5 less 20% is 10,00. The factor
    // 12 turns the invoice's 2 units into 24, its unit price 120.00 into 10,00 and its ST total
    // 24.00 into 1,00 per catalogue unit.
    produto(1, "F-1", {{"prcompra_base", 12.5}, {"prcompra_DESCONTO", 20}, {"prcompra_IPI", 9.8}, {"prcompra_FRETE", 1.3},
                       {"fator_conversao", "12"}, {"CL_FISCAL", "23091000"}});
    // A factor below one shrinks the quantity and raises the price: 5 x 0,5 = 2,5 and 5.00 / 0,5 =
    // 10,00. Were the comma not read as the decimal sign, the factor would come out as 0.
    produto(2, "F-2", {{"fator_conversao", "0,5"}});
    produto(3, "F-3", {{"fator_conversao", "caixa"}});
    ItemNfe caixa = itemDe("F-1", "120.00");
    caixa.qCom = "2";
    caixa.icmsGrupo = "ICMS10";
    caixa.cst = "10";
    caixa.vICMSST = "24.00";
    ItemNfe meia = itemDe("F-2", "5.00");
    meia.qCom = "5";
    confere(notaCom({caixa, meia, itemDe("F-3")}));
    EXPECT_EQ(grade.text(1, kQtdNota), "24");
    EXPECT_EQ(grade.text(1, kCustoNota), "10,00");
    EXPECT_EQ(grade.text(1, kStNota), "1,00");
    EXPECT_EQ(grade.text(1, kCustoLive), "10,00");
    EXPECT_EQ(grade.text(1, kIpiLive), "9,8");
    EXPECT_EQ(grade.text(1, kFreteLive), "1,30");
    EXPECT_EQ(grade.text(1, kFatorC), "12");
    EXPECT_EQ(grade.text(1, kUnConv), "CX");
    EXPECT_EQ(grade.text(1, kDesconto), "20");
    EXPECT_EQ(grade.text(1, kEanLive), "7891000000001");
    EXPECT_EQ(grade.text(2, kQtdNota), "2,5") << "factor with a comma";
    EXPECT_EQ(grade.text(2, kCustoNota), "10,00");
    EXPECT_EQ(grade.text(3, kQtdNota), "4") << "a factor that is no number converts nothing";
    EXPECT_EQ(grade.text(3, kCustoNota), "10,00");
}

TEST_F(ItemRules, CostRuleMarksTheCheaperSideBeyondThreeCents)
{
    struct Case {
        double catalogo;
        const char* nota;
        int preMenor, preMaior;
    };
    // The last two rows both lie at three cents on paper yet expect different results. As doubles,
    // 1.03 - 1.00 comes out just above 0.03 and 10.03 - 10.00 just below it, so rounding the
    // difference first would change one of them. The pair 9.80 and 10.50 needs a numeric
    // comparison, because as text 9 sorts after 1.
    const Case cases[] = {
        {10.02, "10.00", 0, 0}, {10.04, "10.00", 1, 0}, {9.96, "10.00", 0, 1}, {9.80, "10.50", 0, 1},
        {1.03, "1.00", 1, 0},   {10.03, "10.00", 0, 0},
    };
    for (const Case& c : cases) {
        // Each case inserts product 1 again, so the previous one has to go first, or the lookup
        // could still meet its price.
        truncateTables({"faunoradb2.produtos"});
        produto(1, "F-1", {{"prcompra_base", c.catalogo}});
        const ContagemNota n = confere(notaCom({itemDe("F-1", c.nota)}));
        SCOPED_TRACE(std::to_string(c.catalogo) + " against " + c.nota);
        EXPECT_EQ(n.preMenor, c.preMenor);
        EXPECT_EQ(n.preMaior, c.preMaior);
        // An unmarked cell has a default QColor, which is invalid. A cheaper invoice marks the
        // catalogue's cost and a dearer one the invoice's cost, never both.
        EXPECT_EQ(grade.look(1, kCustoLive).fundo.isValid(), c.preMenor == 1);
        EXPECT_EQ(grade.look(1, kCustoNota).fundo.isValid(), c.preMaior == 1);
        if (c.preMenor) {
            EXPECT_EQ(grade.look(1, kCustoLive), (NotaCelulaLook{cor_nota::notaMaisBarata, true, false}));
        }
        if (c.preMaior) {
            EXPECT_EQ(grade.look(1, kCustoNota), (NotaCelulaLook{cor_nota::notaMaisCara, true, false}));
        }
    }
}

// IPI and freight are compared by their leading numbers, ST by value within two cents; the NCM and
// the tax code mark cells without a count.
TEST_F(ItemRules, IpiStFreightNcmAndTaxCode)
{
    struct Case {
        const char* what;
        QList<QPair<QString, QVariant>> catalogo;
        std::function<void(ItemNfe&)> item;
        ContagemNota esperada;
    };
    const auto ipi = [](const char* p) { return [p](ItemNfe& i) { i.ipiGrupo = "IPITrib"; i.ipiCst = "50"; i.pIPI = p; }; };
    // Freight and ST are given as item totals and compared per unit. With the fixture's quantity
    // of 4, 7.60 becomes 1,90, 6.00 becomes 1,50 and 0.08 becomes 0,02.
    const auto frete = [](const char* v) { return [v](ItemNfe& i) { i.vFrete = v; }; };
    const auto st = [](const char* v) { return [v](ItemNfe& i) { i.icmsGrupo = "ICMS10"; i.cst = "10"; i.vICMSST = v; }; };
    ContagemNota umIpi, umSt, umFrete;
    umIpi.ipi = umSt.st = umFrete.frete = 1;
    // The leading number ends at the decimal comma, so 1,30 and 1,90 both read 1 and pass, while
    // 10 against 9,75 compares 10 with 9. The ST of 0,97 fits a price of 10.00 plus 10% IPI,
    // raised by the 40% MVA to 15.40: 18% of that is 2.77, less 1.80 on the price itself.
    const Case cases[] = {
        {"IPI 9,8 against 9,75 reads 9 both", {{"prcompra_IPI", 9.8}}, ipi("9.75"), {}},
        {"IPI 10,0 against 9,75", {{"prcompra_IPI", 10}}, ipi("9.75"), umIpi},
        {"freight 1,30 against 1,90", {{"prcompra_FRETE", 1.3}}, frete("7.60"), {}},
        {"freight 2,00 against 1,90", {{"prcompra_FRETE", 2}}, frete("7.60"), umFrete},
        {"no MVA: ST Live 0,0 against 1,50", {}, st("6.00"), umSt},
        {"no MVA: ST 0,02 passes", {}, st("0.08"), {}},
        {"expected ST 0,97 met", {{"prcompra_IPI", 10}, {"prcompra_MVA", 40}}, [&](ItemNfe& i) { ipi("10.00")(i); st("3.88")(i); }, {}},
    };
    for (const Case& c : cases) {
        truncateTables({"faunoradb2.produtos"});
        produto(1, "F-1", c.catalogo);
        ItemNfe item = itemDe("F-1");
        c.item(item);
        // The whole count is compared, so a case also fails when a rule it does not name fires.
        // The order check is switched off because these products have no order and would otherwise
        // be counted for it.
        EXPECT_EQ(confere(notaCom({item}), false), c.esperada) << c.what;
    }
    // These two lines read the grid left by the last case of the loop, so the expected ST case has
    // to stay last.
    EXPECT_EQ(grade.text(1, kStLive), "0,97");
    EXPECT_EQ(grade.look(1, kStLive).fundo.isValid(), false);

    truncateTables({"faunoradb2.produtos"});
    produto(1, "F-1", {{"prcompra_IPI", 10}});
    produto(2, "F-2", {{"CL_FISCAL", "2309.10.00"}});
    produto(3, "F-3", {{"TRIBUT", "FF"}});
    ItemNfe comIpi = itemDe("F-1");
    ipi("9.75")(comIpi);
    // CST 60 contradicts the catalogue's 18, so row 2 shows the code with its suggestion, "18 >
    // FF". Row 1 agrees and shows the bare code.
    ItemNfe st60 = itemDe("F-2");
    st60.icmsGrupo = "ICMS60";
    st60.cst = "60";
    // This item has a CSOSN in place of a CST, so FF can be confirmed only through CFOP 5401.
    ItemNfe simples = itemDe("F-3");
    simples.icmsGrupo = "ICMSSN500";
    simples.cst = "";
    simples.csosn = "500";
    simples.cfop = "5401";
    confere(notaCom({comIpi, st60, simples}));
    EXPECT_EQ(grade.look(1, kIpiLive), (NotaCelulaLook{cor_nota::ipi, false, false}));
    EXPECT_EQ(grade.look(1, kIpiNota), (NotaCelulaLook{cor_nota::ipi, true, false}));
    EXPECT_EQ(grade.look(1, kTrib), (NotaCelulaLook{cor_nota::tributoConfere, false, true})) << "18 with CST 00";
    EXPECT_EQ(grade.look(1, kCstNota).fundo, cor_nota::tributoConfere);
    EXPECT_EQ(grade.text(1, kTrib), "18");
    EXPECT_EQ(grade.look(2, kNcmLive).fundo, cor_nota::ncm) << "2309.10.00 reads 2309.1";
    EXPECT_EQ(grade.look(2, kTrib).fundo, cor_nota::tributoDifere);
    EXPECT_EQ(grade.look(2, kCstNota).fundo, cor_nota::tributoDifere);
    EXPECT_EQ(grade.text(2, kTrib), "18 > FF");
    EXPECT_EQ(grade.look(3, kTrib).fundo, cor_nota::tributoConfere) << "FF, CST unread, CFOP 5401";
    EXPECT_FALSE(grade.look(3, kNcmLive).fundo.isValid());
}

TEST_F(ItemRules, OpenOrderOfTheReceivingStoreFromTheLastTwentyDays)
{
    // Every item below converts to 4 x 6 = 24 units, the quantity each order is measured against.
    for (int codigo = 1; codigo <= 7; ++codigo)
        produto(codigo, QStringLiteral("F-%1").arg(codigo), {{"fator_conversao", "6"}});
    // Product 1 gets a second order further down, of 24 units and ten days old. It is inserted
    // later but must be chosen for its age, and the two are not added up to 36.
    pedido(1, 12);
    pedido(2, 20);
    // Orders 3, 4 and 7 each miss one condition: another store, 21 days of age, and the CD
    // argument. They show 0, as if there were no order.
    pedido(3, 24, "LJ03 NORTE");
    pedido(4, 24, "LJ01 CENTRO", 21);
    // Both orders have 24 units delivered, and the invoice number decides. Under 999 nothing stays
    // open; under 1234, this invoice, the full 30 still counts, so checking a received invoice
    // again gives the same result.
    const int entregueOutra = pedido(5, 24);
    execProdutos("UPDATE TelaPedido SET entregue = 24, numeroNotaRecebida = '999' WHERE id = ?", {entregueOutra});
    const int entregueEsta = pedido(6, 30);
    execProdutos("UPDATE TelaPedido SET entregue = 24, numeroNotaRecebida = '1234' WHERE id = ?", {entregueEsta});
    pedido(7, 24, "LJ01 CENTRO", 3, "CD");
    const int maisAntigo = pedido(1, 24, "LJ01 CENTRO", 10);
    QList<ItemNfe> itens;
    for (int codigo = 1; codigo <= 7; ++codigo)
        itens << itemDe(QStringLiteral("F-%1").arg(codigo), "60.00");
    const ContagemNota n = confere(notaCom(itens));
    const QStringList pedidos = {"24", "20", "0", "0", "0", "30", "0"};
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(grade.text(r, kPedido), pedidos[r - 1]) << "row " << r;
    EXPECT_EQ(grade.text(1, kIdPedido), QString::number(maisAntigo)) << "the oldest order first";
    EXPECT_EQ(grade.text(6, kIdPedido), QString::number(entregueEsta)) << "delivered by this very invoice";
    EXPECT_EQ(grade.text(3, kIdPedido), "0");
    EXPECT_EQ(n.pedido, 5) << "every row but those ordered in full (24 of 24, 30 of 24)";
    EXPECT_EQ(grade.look(1, kPedido).fundo.isValid(), false);
    EXPECT_EQ(grade.look(2, kQtdNota).fundo, cor_nota::freteOuPedido);
    EXPECT_EQ(grade.look(2, kPedido).fundo, cor_nota::freteOuPedido);
    EXPECT_EQ(n.retidas(), 0) << "order differences do not hold approval back";

    // Without the order check the cell keeps "0,0", which differs from the "0" of a check that
    // found no order.
    EXPECT_EQ(confere(notaCom(itens), false).pedido, 0);
    EXPECT_EQ(grade.text(1, kPedido), "0,0") << "not filled without the order check";
}

// An invoice that lists one product on several items was compared item by item with the same order
// line: 150 items of 24 against an order of 24 passed. The items of one product (found by the
// supplier's code or by the barcode alike) are counted together against its line: beyond it, each
// of them is marked and the product counted once; an order split exactly over several items passes.
TEST_F(ItemRules, TheItemsOfOneProductAreComparedTogetherWithItsOrderLine)
{
    produto(1, "F-1");
    produto(2, "F-2");
    // This is the barcode the fixture gives product 1, as the catalogue test above shows.
    const QString barraDo1 = QStringLiteral("7891000000001");
    const auto item = [](const QString& codigo, int quantidade) {
        ItemNfe i = itemDe(codigo);
        i.qCom = QString::number(quantidade);
        return i;
    };
    // The sum over product 1's items decides: 12 + 13 = 25 exceeds 24, while 10 + 10 + 3 = 23
    // passes, since ordering more than arrives is no difference.
    const struct {
        const char* caso;
        QList<int> quantidades; // items of product 1
        double pedido;          // its order line; 0: none
        bool alem;
    } casos[] = {
        {"150 items of 24 against 24", QList<int>(150, 24), 24, true},
        {"an order of 24 split exactly", {12, 12}, 24, false},
        {"split within the order", {10, 10, 3}, 24, false},
        {"split one beyond the order", {12, 13}, 24, true},
        {"several items and no order", {4, 4}, 0, true},
        {"one item, as ordered", {24}, 24, false},
    };
    for (const auto& c : casos) {
        // Only the orders are cleared; both products serve all cases.
        truncateTables({"faunoradb2.TelaPedido"});
        // With no order the id stays 0, which is also what the grid shows then.
        const int linha = c.pedido > 0 ? pedido(1, c.pedido) : 0;
        pedido(2, 4);
        QList<ItemNfe> itens;
        for (qsizetype i = 0; i < c.quantidades.size(); ++i) {
            // Every other item found by its barcode, not the supplier's code: the same product.
            ItemNfe porBarra = item("NAO-TEM", c.quantidades[i]);
            porBarra.cEAN = barraDo1;
            itens << (i % 2 ? porBarra : item("F-1", c.quantidades[i]));
        }
        // Product 2 always lands in row 2, even after a single item. In the longer lists it
        // separates product 1's items, so adding them up cannot rely on neighbouring rows.
        itens.insert(1, item("F-2", 4));
        const ContagemNota n = confere(notaCom(itens));
        EXPECT_EQ(n.pedido, c.alem ? 1 : 0) << c.caso << ": the product once, however it is split";
        EXPECT_FALSE(grade.look(2, kQtdNota).fundo.isValid()) << c.caso << ": the other product, as ordered";
        for (int r = 1; r <= grade.lastRow(); ++r) {
            if (r == 2)
                continue;
            EXPECT_EQ(grade.text(r, kCodLive), "1") << c.caso << ", row " << r;
            // Each row shows the whole order quantity, not a share or what earlier items left
            // over.
            EXPECT_EQ(grade.text(r, kPedido), CStr(c.pedido)) << c.caso << ", row " << r;
            EXPECT_EQ(grade.text(r, kIdPedido), QString::number(linha)) << c.caso << ", row " << r;
            // The invalid default QColor equals the background of an unmarked cell, so one
            // comparison covers both outcomes.
            const QColor marca = c.alem ? cor_nota::freteOuPedido : QColor();
            EXPECT_EQ(grade.look(r, kQtdNota).fundo, marca) << c.caso << ", row " << r;
            EXPECT_EQ(grade.look(r, kPedido).fundo, marca) << c.caso << ", row " << r;
        }
    }
}

} // namespace
