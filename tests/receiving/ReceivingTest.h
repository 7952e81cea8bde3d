#pragma once
// Shared rig of the invoice check's tests over the central database: two stores (store 1 "LJ01 CENTRO"
// with CNPJ 11222333000101, store 3 "LJ03 NORTE"), catalogue products of the supplier
// 12345678000190 made in one line each, order lines, and the test clock on 2026-03-15 10:00.
#include "NfeFixtures.h"
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"
#include "platform/Clock.h"
#include "receiving/NfeReader.h"
#include "receiving/NotaGrid.h"
#include "receiving/ValidaItensNota.h"
#include "support/CoreDbTest.h"

#include <QPair>
#include <QVariant>
#include <gtest/gtest.h>

namespace faunora {
inline void PrintTo(const ContagemNota& n, std::ostream* os)
{
    *os << "{cadastro " << n.cadastro << ", preMaior " << n.preMaior << ", preMenor " << n.preMenor << ", ipi " << n.ipi
        << ", st " << n.st << ", frete " << n.frete << ", pedido " << n.pedido << "}";
}
} // namespace faunora

namespace faunora::test {

inline const QString kFornecedor = QStringLiteral("12345678000190");

class ReceivingTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtos", "faunoradb2.TelaPedido", "faunoradb2.nomeLoja",
                        "faunoradb2.nfeRecebida", "faunoradb2.urlSMS"});
        execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja, cnpj) VALUES"
                     " (1, 1, 'CENTRO', 'LJ01 CENTRO', 'A', '11222333000101'),"
                     " (3, 3, 'NORTE', 'LJ03 NORTE', 'C', '11222333000363')");
        numLoja = 1;
        setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        resetClockForTests();
        CoreDbTest::TearDown();
    }

    // A released, active product of the supplier: cost 10 without discount, IPI, MVA or freight, tax
    // code "18", NCM 23091000, no conversion factor; `extra` sets other columns.
    static void produto(int codigo, const QString& codigoFornecedor, const QList<QPair<QString, QVariant>>& extra = {})
    {
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, unidade, cadastroLiberado, prcompra_base, TRIBUT,"
                     " CL_FISCAL, cnpj_fornecedor, codigo_fornecedor, unidade_fornecedor) VALUES"
                     " (?, ?, ?, 'UN', 1, 10, '18', '23091000', ?, ?, 'CX')",
                     {codigo, QStringLiteral("789100%1").arg(codigo, 7, 10, QLatin1Char('0')),
                      QStringLiteral("PRODUTO %1").arg(codigo), kFornecedor, codigoFornecedor});
        for (const auto& [coluna, valor] : extra)
            execProdutos("UPDATE produtos SET " + coluna + " = ? WHERE codigo = ?", {valor, codigo});
    }

    // An order line of a supplier order sent `dias` days ago; returns its id.
    static int pedido(int codigo, double quantidade, const QString& loja = QStringLiteral("LJ01 CENTRO"), int dias = 3,
                      const QString& local = QStringLiteral("FORNECEDOR"))
    {
        const QDateTime quando = Agora().addDays(-dias);
        execProdutos("INSERT INTO TelaPedido (idTelaPedido, Modelo, Loja, CodLive, Pedido, LocalPedido, status, dataPedido)"
                     " VALUES (?, 'MODELO', ?, ?, ?, ?, 'ENVIADO', ?)",
                     {quando.toString("yyyy/MM/dd hh:mm:ss"), loja, codigo, quantidade, local,
                      quando.toString("yyyy-MM-dd hh:mm:ss")});
        return valor("SELECT MAX(id) FROM TelaPedido").toInt();
    }

    static QVariant valor(const QString& sql, const QVariantList& params = {})
    {
        CentralDb db(testCnStringProdutos());
        return db.scalar(sql, params);
    }

    // The invoice read into a fresh grid and checked.
    ContagemNota confere(const Nfe& nota, bool verificaPedido = true)
    {
        grade = NotaGrid();
        rotulos = NotaRotulos();
        const NfeLida lida = lerNfe(nfeXml(nota), rotulos, {});
        EXPECT_EQ(lida.resultado, NfeResultado::Lida) << lida.motivo.toStdString();
        grade.acrescenta(lida.linhas);
        return ValidaItensNota(grade, 1, rotulos, verificaPedido);
    }

    NotaGrid grade;
    NotaRotulos rotulos;
};

// An invoice of the supplier to store 1 with these items.
inline Nfe notaCom(const QList<ItemNfe>& itens)
{
    Nfe nota;
    nota.emitCnpj = kFornecedor;
    nota.itens = itens;
    return nota;
}

// An item of the supplier's code at a unit price, four units.
inline ItemNfe itemDe(const QString& codigo, const QString& vUnCom = QStringLiteral("10.00"))
{
    ItemNfe i;
    i.cProd = codigo;
    i.cEAN = QString();
    i.vUnCom = vUnCom;
    return i;
}

} // namespace faunora::test
