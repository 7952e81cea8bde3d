#pragma once
// Shared rig of the purchase-order tests: a clean products schema with a few stores (store 1
// "LJ01", store 3 "LJ03", store 12 "LJ12", the distribution centre "CD" and the partner "VERDALIA"),
// products made in one line each, the order manager's choices through a stub manager window, and
// the test clock on 2026-03-15.
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"
#include "platform/Clock.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderManagerView.h"
#include "purchasing/OrderPreview.h"
#include "support/CoreDbTest.h"
#include "support/ScriptedUi.h"

#include <QSqlQuery>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace faunora {
void registerScreens_purchasing();
}

namespace faunora::test {

// The order manager as the preview sees it: an open window of its name with the choices a test sets.
class StubOrderManager : public QWidget, public OrderManagerView {
public:
    StubOrderManager() { setObjectName(orderManagerName()); }
    OrderManagerChoices orderManagerChoices() const override { return choices; }
    OrderManagerChoices choices;
};

class PurchasingTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        registerScreens_purchasing();
        truncateTables({"faunoradb2.produtos", "faunoradb2.produtosSubstitutos", "faunoradb2.estoqueLojas",
                        "faunoradb2.giroLoja", "faunoradb2.pedidos", "faunoradb2.pedidosModelosDiretos",
                        "faunoradb2.pedidosItensCD", "faunoradb2.nomeLoja", "faunoradb2.Precos", "faunoradb2.TelaPedido",
                        "faunoradb2.pedidosFornecedores"});
        execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, numeroLive, preInaugura) VALUES"
                     " (1, 1, 'CENTRO', 'LJ01', '101', 0), (3, 3, 'NORTE', 'LJ03', '103', 0),"
                     " (12, 12, 'SUL', 'LJ12', '112', 0), (50, 50, 'CENTRO DE DISTRIBUICAO', 'CD', '150', 0),"
                     " (70, 70, 'PARCEIRO', 'VERDALIA', 'VERDALIA', 0)");
        numLoja = 1;
        lojaSelecionada = 1;
        Parametro.clear();
        setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        manager = std::make_unique<StubOrderManager>();
    }
    void TearDown() override
    {
        manager.reset();
        resetClockForTests();
        CoreDbTest::TearDown();
    }

    // The clock a minute on: the next order to one supplier gets a file of its own (a file named to
    // the minute never replaces another order's).
    static void umMinutoDepois() { setClockForTests(Agora().addSecs(60)); }

    // A released, active product of model `modelo` and group "RACAO"; `extra` adds "column = value"
    // pairs.
    static void produto(int codigo, const QString& descr, const QString& modelo = QStringLiteral("MODELO"),
                        const QList<QPair<QString, QVariant>>& extra = {})
    {
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, config2, config3, preco, PRCOMPRA, peso, unidade,"
                     " cadastroLiberado, QTDMULTCPR, dataCadastro) VALUES (?, ?, ?, 'RACAO', ?, 10, 5, 1, 'UN', 1, 12, '2025-01-10')",
                     {codigo, QStringLiteral("789%1").arg(codigo), descr, modelo});
        for (const auto& [coluna, valor] : extra)
            execProdutos("UPDATE produtos SET " + coluna + " = ? WHERE codigo = ?", {valor, codigo});
    }
    // Stock of a product in a store (by nomeLive).
    static void estoque(int codigo, const QString& loja, double quantidade)
    {
        execProdutos("INSERT INTO estoqueLojas (codigo, nomeLoja, estoque) SELECT ?, numeroLive, ? FROM nomeLoja WHERE nomeLive = ?",
                     {codigo, quantidade, loja});
    }
    static void giro(int codigo, const QString& mes, const QString& loja, double quantidade)
    {
        execProdutos("INSERT INTO giroLoja (idProduto, mes, loja, quantidade) VALUES (?, ?, ?, ?)", {codigo, mes, loja, quantidade});
    }
    static void pendente(int codigo, const QString& loja, double quantidade, const QString& status = QStringLiteral("1-PENDENTE"))
    {
        execProdutos("INSERT INTO pedidos (quantidade, codigo, status, loja) VALUES (?, ?, ?, ?)",
                     {quantidade, QString::number(codigo), status, loja});
    }
    static void substituto(int sai, int fica)
    {
        execProdutos("INSERT INTO produtosSubstitutos (codSai, codFica) VALUES (?, ?)", {sai, fica});
    }
    static QVariant valor(const QString& sql, const QVariantList& params = {})
    {
        CentralDb db(testCnStringProdutos());
        return db.scalar(sql, params);
    }

    // The lines of an origin for a store, listed with the manager's choices and nothing more.
    static std::unique_ptr<OrderPreview> linhas(const QString& loja, const QString& origem = QStringLiteral("MODELO"))
    {
        auto p = std::make_unique<OrderPreview>();
        p->origem = origem;
        p->loja = loja;
        p->CarregaProdutos();
        return p;
    }
    // An order of the origin for the run's store, opened as a new order with the manager's choices.
    void novoPedido(OrderPreview& p, const QString& origem)
    {
        Parametro[0] = QStringLiteral("PEDIDO");
        Parametro[3] = QString();
        Parametro[4] = origem;
        p.abre();
    }

    // A column of the main grid, rows 1..last.
    static QStringList coluna(const OrderPreview& p, int c, Grid g = Grid::Flex1)
    {
        QStringList l;
        for (int r = 1; r <= p.rows().lastRow(); ++r)
            l << p.rows().text(g, r, c);
        return l;
    }
    // The row of a product code.
    static int linha(const OrderPreview& p, int codigo)
    {
        for (int r = 1; r <= p.rows().lastRow(); ++r)
            if (p.rows().text(Grid::Flex1, r, kCodLive) == QString::number(codigo))
                return r;
        ADD_FAILURE() << "no line for " << codigo;
        return 0;
    }
    static QString celula(const OrderPreview& p, int codigo, int c, Grid g = Grid::Flex1)
    {
        const int r = linha(p, codigo);
        return r ? p.rows().text(g, r, c) : QString();
    }
    static CellColour fundo(const OrderPreview& p, int codigo, int c)
    {
        const int r = linha(p, codigo);
        return r ? p.rows().back(Grid::Flex1, r, c) : CellColour::Window;
    }

    std::unique_ptr<StubOrderManager> manager;
    ScriptedUi ui;
};

} // namespace faunora::test
