#pragma once
// Rig of the collector check's tests over the central database: the stores "LJ01 CENTRO" (1), "LJ02
// JARDIM" (2) and "Deposito" (50), catalogue products made in one line each, store requests, box
// codes, transfer markups and recorded invoices, count files in a program folder of the test's own,
// and the test clock on 2026-03-15 10:07.
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/Text1252.h"
#include "receiving/CarregaContagem.h"
#include "support/CoreDbTest.h"
#include "support/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <gtest/gtest.h>

namespace faunora::test {

inline const QString kLoja1 = QStringLiteral("LJ01 CENTRO");
inline const QString kLoja2 = QStringLiteral("LJ02 JARDIM");
inline const QDateTime kAgoraDaContagem(QDate(2026, 3, 15), QTime(10, 7, 30));

class CollectorTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtos", "faunoradb2.nomeLoja", "faunoradb2.pedidos", "faunoradb2.relacaoDucEan",
                        "faunoradb2.mkupTransferencia", "faunoradb2.nfeRecebida"});
        execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja) VALUES"
                     " (1, 1, 'CENTRO', 'LJ01 CENTRO', 'A'), (2, 2, 'JARDIM', 'LJ02 JARDIM', 'B'),"
                     " (50, 50, 'DEPOSITO', 'Deposito', 'Y'), (99, 99, 'ESCRITORIO', 'MATRIZ', 'W')");
        numLoja = 1;
        nomeLive = kLoja1;
        setClockForTests(kAgoraDaContagem);
    }
    void TearDown() override
    {
        resetClockForTests();
        CoreDbTest::TearDown();
    }

    // A product: price 20, cost 10, tax code "18", NCM 23091000 unless `extra` sets other columns
    // (a NULL with an invalid QVariant).
    static void produto(const QString& barra, const QString& descr, const QList<QPair<QString, QVariant>>& extra = {})
    {
        static int codigo = 0;
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, PRCOMPRA, TRIBUT, CL_FISCAL)"
                     " VALUES (?, ?, ?, 20, 10, '18', '23091000')",
                     {++codigo, barra, descr});
        for (const auto& [coluna, valor] : extra)
            execProdutos("UPDATE produtos SET " + coluna + " = ? WHERE cod_alt = ?", {valor, barra});
    }
    static void pedidoDaLoja(int loja, const QString& barra, double quantidade, const QString& status = "1-PENDENTE")
    {
        execProdutos("INSERT INTO pedidos (codigoloja, codigobarra, produto, quantidade, status) VALUES (?, ?, ?, ?, ?)",
                     {QString::number(loja), barra, "PEDIDO " + barra, quantidade, status});
    }
    static void caixa(const QString& duc, const QString& ean, int fator)
    {
        execProdutos("INSERT INTO relacaoDucEan (DUC, EAN, FATOR) VALUES (?, ?, ?)", {duc, ean, fator});
    }
    static void markup(const QString& origem, const QString& destino, double mkup)
    {
        execProdutos("INSERT INTO mkupTransferencia (lojaorigem, lojadestino, mkup) VALUES (?, ?, ?)", {origem, destino, mkup});
    }
    // One recorded item of an invoice.
    static void itemGravado(const QString& chave, const QString& ean, double quantidade, const QString& descricao,
                            const QDateTime& quando = kAgoraDaContagem.addDays(-1),
                            const QString& status = "Aprovada Automatica")
    {
        execProdutos("INSERT INTO nfeRecebida (idNFE, Chave, eanLive, qtdNota, descricaoNota, status, dataupdate)"
                     " VALUES (1, ?, ?, ?, ?, ?, ?)",
                     {chave, ean, quantidade, descricao, status, quando.toString("yyyy-MM-dd hh:mm:ss")});
    }

    // A count file of the program folder with these lines.
    QString contagem(const QStringList& linhas, const QString& nome = "contagem.csv")
    {
        const QString caminho = home.filePath(nome);
        EXPECT_TRUE(writeTextFile(caminho, linhas));
        return caminho;
    }
    EscolhasColetor escolhas(TipoOperacao tipo, const QString& origem, const QString& destino, const QString& arquivo,
                             CountFileLayout leiaute = CountFileLayout::CodeQuantity, const QString& chave = {})
    {
        return EscolhasColetor{arquivo, origem, destino, tipo, leiaute, chave};
    }
    // The count loaded; a refused file fails the test.
    GradeContagem carrega(const EscolhasColetor& e)
    {
        const CargaContagem c = carregaContagem(e);
        EXPECT_TRUE(c.ok) << c.erro.toStdString();
        return c.grade;
    }
    static QStringList textos(const LinhaContagem& l) { return QStringList(l.texto.begin(), l.texto.end()); }
    static QStringList linhaDePedidos(const QString& where)
    {
        return rowsProdutos("SELECT codigoloja, codigobarra, status, COALESCE(CAST(QUANTIDADE_SEPARADA AS CHAR), ''),"
                            " DATE_FORMAT(DataEntrega, '%Y-%m-%d %H:%i:%s'), BaixaManual FROM pedidos"
                            " WHERE " + where + " ORDER BY idpedidos");
    }

    TempProgramFolder home;
};

} // namespace faunora::test
