#pragma once
// The chain of the report tests over the central database: stores of the service list, salespeople
// and their receipts written compactly, the clock on 12/12/2026 (yesterday the 11th), a program folder
// and run log of its own, and the reports' waits taken away (the tests that need them set them).
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "reports/TelaQuadrante.h"
#include "support/CoreDbTest.h"
#include "support/ProgramFolder.h"
#include "support/SmtpPeer.h"

#include <QStringList>

namespace faunora {
void registerScreens_reports();
}

namespace faunora::test {

class ReportFixture : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.relacaoLojaServico", "faunoradb4.operadorPDV", "faunoradb4.cupomFiscal",
                        "faunoradb4.cupomFiscalItens", "faunoradb4.cupomFiscalFormaPagamento", "faunoradb4.metas",
                        "faunoradb4.metasItens"});
        registerScreens_reports();
        setClockForTests(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        numLoja = 1;
        TelaQuadrante::setEsperasParaTestes({0, 0, 0});
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        // What start-up would take for faunoradb4, and the store report takes again.
        qputenv("FAUNORA_CNSTRING_CLIENTES", testCnStringClientes().toUtf8());
    }
    void TearDown() override
    {
        TelaQuadrante::setEsperasParaTestes({});
        setScreenShowHook(nullptr);
        setUnattended(false);
        resetClockForTests();
        resetProcessContext();
        qunsetenv("FAUNORA_RUN_LOG");
        qunsetenv("FAUNORA_CNSTRING_CLIENTES");
    }

    static void loja(int idServico, const QString& nome, int idLive, const QString& email, int ativo = 1)
    {
        execClientes("INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, IdLive, email, Ativo)"
                     " VALUES (?, ?, ?, ?, ?, ?)",
                     {idServico, nome, QStringLiteral("LJ%1 %2").arg(idServico, 2, 10, QChar(u'0')).arg(nome), idLive, email, ativo});
    }
    static void vendedor(const QString& cpf, const QString& nome, const QVariant& admissao, int inativo = 0,
                         const QVariant& nascimento = QDate(1990, 5, 17))
    {
        execClientes("INSERT INTO operadorPDV (IDOPERADORPDV, NOME, CPF, DATAADMIS, DATANASC, INATIVO) VALUES (?, ?, ?, ?, ?, ?)",
                     {cpf.right(6), nome, cpf, admissao, nascimento, inativo});
    }
    // `recibos` receipts of the store (its till number) on `dia`, each of `linhas` lines sold by `cpf`
    // (null: nobody known) for `valor` and `quantidade` each, products from `produto` on, paid by
    // `pagamento` for the whole.
    void vendas(int idLive, const QDate& dia, const QVariant& cpf, int recibos, int linhas, double valor,
                double quantidade = 1, const QString& situacao = QStringLiteral("A"),
                const QString& pagamento = QStringLiteral("1 - DINHEIRO"), int produto = 1001)
    {
        QStringList cupons, itens, pagamentos;
        QVariantList valoresCupons, valoresItens, valoresPagamentos;
        for (int r = 0; r < recibos; ++r) {
            const int id = ++m_ultimoCupom;
            cupons << "(?, ?, ?, ?)";
            valoresCupons << id << idLive << QDateTime(dia, QTime(9, 0).addSecs(60 * r)) << situacao;
            for (int l = 1; l <= linhas; ++l) {
                itens << "(?, ?, ?, ?, ?, ?)";
                valoresItens << id << produto + l - 1 << l << cpf << quantidade << valor;
            }
            pagamentos << "(?, ?, ?)";
            valoresPagamentos << id << pagamento << valor * linhas;
        }
        execClientes("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao) VALUES " + cupons.join(','),
                     valoresCupons);
        execClientes("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, numeroItem, IdentificacaoVendedor,"
                     " Quantidade, ValorTotalLiquido) VALUES " + itens.join(','),
                     valoresItens);
        execClientes("INSERT INTO cupomFiscalFormaPagamento (idcupomFiscal, DescricaoFormaPagamento, ValorPagamento) VALUES "
                         + pagamentos.join(','),
                     valoresPagamentos);
    }
    QString runLog() const { return QString::fromUtf8(fileContents(home.filePath("run.log"))); }

    TempProgramFolder home;

private:
    int m_ultimoCupom = 0;
};

// The same with the store mail account pointed at a real SMTP peer on loopback, for the reports
// that mail what they make.
class MailedReportFixture : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(peer.isRunning()) << peer.startError().toStdString();
        pointMailAccountAt(peer);
    }
    void TearDown() override
    {
        clearMailAccountSettings();
        ReportFixture::TearDown();
    }

    SmtpPeer peer;
};

} // namespace faunora::test
