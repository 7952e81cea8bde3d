// The invoice record: every grid row under one number and one moment, the delivery written into the
// matched order lines of an approved invoice, all or nothing; and the move of the file into the
// processed folder.
#include "ReceivingTest.h"
#include "Vezes.h"
#include "core/screens/RefusedInput.h"
#include "platform/Settings.h"
#include "receiving/GravaNota.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <latch>
#include <optional>
#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace {

class InvoiceRecord : public ReceivingTest {
protected:
    void TearDown() override
    {
        execProdutos("DROP TRIGGER IF EXISTS faunoradb2.falha_entrega");
        ReceivingTest::TearDown();
    }
    // Three items read from a file, as the check leaves them before the catalogue is looked at.
    void tresItens()
    {
        ItemNfe virgula = itemDe("F-1", "12.34");
        virgula.xProd = "RACAO, 15KG";
        ItemNfe apostrofo = itemDe("F-2");
        apostrofo.xProd = "BEBEDOURO D'AGUA";
        apostrofo.pMVAST = "40.00";
        confere(notaCom({virgula, apostrofo, itemDe("F-3")}), false);
    }
    // A recording by a check that has just read the grid's file.
    int grava(const QString& status) { return GravaNota(grade, status, ultimaGravacao()); }
    static QStringList linhas(const QString& colunas)
    {
        return rowsProdutos("SELECT " + colunas + " FROM nfeRecebida ORDER BY idnfeRecebida");
    }
};

TEST_F(InvoiceRecord, EveryRowUnderOneNumberAndMomentWithTheTextsAndNumbersAsShown)
{
    tresItens();
    grade.setText(1, kQtdNota, "2,5");
    EXPECT_EQ(grava(kStatusComErros), 1) << "the first recording of an empty table";
    EXPECT_EQ(linhas("idNFE, DATE_FORMAT(dataupdate, '%Y-%m-%d %H:%i:%s'), status"),
              QStringList(3, "1|2026-03-15 10:00:00|ComErros - Aguardando Analise"));
    EXPECT_EQ(linhas("descricaoNota, CustoNota, qtdNota, codigoLive, descricaoLive, mvaNota, PIS_P, PIS_CST").value(0),
              "RACAO, 15KG|12.34|2.5|0|0,0|0|1.65|1");
    EXPECT_EQ(linhas("descricaoNota, mvaNota").value(1), "BEBEDOURO D'AGUA|40");
    EXPECT_EQ(linhas("Origem, OrigemCNPJ, Destino, DestinoCNPJ, numeroNota, Chave, codNota, unidadeNota, CFOP, cstNota").value(2),
              "DISTRIBUIDORA TESTE LTDA|12345678000190|FAUNORA PET CENTRO|11222333000101|1234|" + Nfe{}.chave
                  + "|F-3|CX|5102|00");

    setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 5)));
    EXPECT_EQ(grava(kStatusAprovada), 2) << "recording again adds a new set";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM nfeRecebida WHERE idNFE = 2 AND dataupdate = '2026-03-15 10:05:00'").toInt(), 3);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM nfeRecebida").toInt(), 6);
}

TEST_F(InvoiceRecord, ACatalogueRowWithoutValuesIsRecordedWithEmptyTexts)
{
    produto(1, "F-1", {{"unidade_fornecedor", QVariant()}, {"TRIBUT", QVariant()}, {"CL_FISCAL", QVariant()},
                       {"fator_conversao", QVariant()}});
    confere(notaCom({itemDe("F-1")}), false);
    grava(kStatusAprovada);
    EXPECT_EQ(linhas("codigoLive, unConversao, fatorConversao, ncmLive"), QStringList({"1||0|"}));
}

TEST_F(InvoiceRecord, AnApprovedInvoiceDeliversTheMatchedOrderLines)
{
    const int linha = pedido(1, 24);
    const int outra = pedido(2, 10);
    tresItens();
    grade.setText(1, kIdPedido, QString::number(linha));
    grade.setText(1, kQtdNota, "2,5");
    grava(kStatusComErros);
    EXPECT_EQ(rowsProdutos("SELECT entregue, IFNULL(numeroNotaRecebida, '-') FROM TelaPedido ORDER BY id"),
              QStringList({"0|-", "0|-"}));
    setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 5))); // the buyer's review, later
    grava(kStatusAprovada);
    EXPECT_EQ(rowsProdutos("SELECT id, entregue, numeroNotaRecebida FROM TelaPedido WHERE numeroNotaRecebida IS NOT NULL"),
              QStringList({QString::number(linha) + "|2.5|1234"}));
    EXPECT_EQ(valor("SELECT entregue FROM TelaPedido WHERE id = ?", {outra}).toDouble(), 0);
}

// The items of one product all name its order line: an approved recording delivers the line once,
// with their quantities together (the later item's alone was written before), and refuses a sum
// the line cannot hold, naming the first item.
TEST_F(InvoiceRecord, TheItemsOfOneProductDeliverTheirLineOnceAndTogether)
{
    produto(1, "F-1");
    const struct {
        const char* caso;
        QList<int> quantidades;
        const char* entregue;
    } casos[] = {
        {"an order of 24 split exactly", {12, 12}, "24"},
        {"150 items of 24", QList<int>(150, 24), "3600"},
        {"one item", {4}, "4"},
    };
    for (const auto& c : casos) {
        truncateTables({"faunoradb2.TelaPedido", "faunoradb2.nfeRecebida"});
        const int linha = pedido(1, 24);
        QList<ItemNfe> itens;
        for (const int quantidade : c.quantidades) {
            itens << itemDe("F-1");
            itens.last().qCom = QString::number(quantidade);
        }
        confere(notaCom(itens));
        grava(kStatusAprovada);
        EXPECT_EQ(rowsProdutos("SELECT id, entregue + 0, numeroNotaRecebida FROM TelaPedido"),
                  QStringList({QString::number(linha) + "|" + c.entregue + "|1234"}))
            << c.caso;
        EXPECT_EQ(valor("SELECT COUNT(*) FROM nfeRecebida").toInt(), c.quantidades.size()) << c.caso << ": each item listed";
    }

    truncateTables({"faunoradb2.TelaPedido", "faunoradb2.nfeRecebida"});
    const int linha = pedido(1, 24);
    confere(notaCom({itemDe("F-1"), itemDe("F-1")}));
    for (int r : {1, 2})
        grade.setText(r, kQtdNota, "600000000"); // each fits the line, together they do not
    try {
        grava(kStatusAprovada);
        ADD_FAILURE() << "a delivery past what the order line holds was recorded";
    } catch (const RefusedInput& e) {
        EXPECT_EQ(e.text(), "A nota não foi gravada: na linha 1, Qtd Nota: valor acima do limite.");
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM nfeRecebida").toInt(), 0);
    EXPECT_EQ(valor("SELECT entregue FROM TelaPedido WHERE id = ?", {linha}).toDouble(), 0);
}

// An invoice without a number delivers under no number, so a later one without a number does not
// take that line again as its own delivery.
TEST_F(InvoiceRecord, AnInvoiceWithoutNumberDeliversUnderNone)
{
    produto(1, "F-1", {{"fator_conversao", "6"}});
    const int linha = pedido(1, 24);
    Nfe semNumero = notaCom({itemDe("F-1", "60.00")});
    semNumero.nNF = QString();
    confere(semNumero);
    ASSERT_EQ(grade.text(1, kIdPedido), QString::number(linha));
    grava(kStatusAprovada);
    EXPECT_EQ(rowsProdutos("SELECT entregue, IFNULL(numeroNotaRecebida, 'NULL') FROM TelaPedido WHERE id = ?", {linha}),
              QStringList({"24|NULL"}));
    confere(semNumero);
    EXPECT_EQ(grade.text(1, kPedido), "0");
}

TEST_F(InvoiceRecord, ARefusedCellWritesNothing)
{
    struct Case {
        int column;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {kIpiCst, "5O", "A nota não foi gravada: na linha 2, IPI_CST: não é um número."},
        {kMvaNota, "1.234,5", "A nota não foi gravada: na linha 2, mvaNota: não é um número."},
        {kCustoNota, "1e300", "A nota não foi gravada: na linha 2, CustoNota: valor acima do limite."},
        {kCustoNota, "123456789012", "A nota não foi gravada: na linha 2, CustoNota: valor acima do limite."},
        {kCfop, "51020000000", "A nota não foi gravada: na linha 2, CFOP: texto acima do limite de 10 caracteres."},
        {faunora::kChave, "", "A nota não foi gravada: na linha 2, Chave: \"\" não é uma chave de acesso (NFe seguido dos 44 "
                              "caracteres da chave: só dígitos, fora as letras maiúsculas que o CNPJ do emitente pode ter)."},
        {faunora::kChave, "NFe999",
         "A nota não foi gravada: na linha 2, Chave: \"NFe999\" não é uma chave de acesso (NFe seguido dos 44 caracteres da "
         "chave: só dígitos, fora as letras maiúsculas que o CNPJ do emitente pode ter)."},
        {faunora::kChave, "NFe35261212abc345000188550010000070041401130047",
         "A nota não foi gravada: na linha 2, Chave: \"NFe35261212abc345000188550010000070041401130047\" não é uma chave de "
         "acesso (NFe seguido dos 44 caracteres da chave: só dígitos, fora as letras maiúsculas que o CNPJ do emitente pode "
         "ter)."},
    };
    for (const Case& c : cases) {
        tresItens();
        grade.setText(2, c.column, c.text);
        try {
            grava(kStatusAprovada);
            ADD_FAILURE() << c.text << " was recorded";
        } catch (const RefusedInput& e) {
            EXPECT_EQ(e.text(), c.message);
        }
    }
    tresItens();
    grade.setText(2, kIdPedido, QString::number(pedido(1, 24)));
    grade.setText(2, kQtdNota, "5000000000");
    try {
        grava(kStatusAprovada);
        ADD_FAILURE() << "a delivery past what the order line holds was recorded";
    } catch (const RefusedInput& e) {
        EXPECT_EQ(e.text(), "A nota não foi gravada: na linha 2, Qtd Nota: valor acima do limite.");
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM nfeRecebida").toInt(), 0);
}

TEST_F(InvoiceRecord, AFailureHalfWayLeavesNoRowAndNoDelivery)
{
    const int linha = pedido(1, 24);
    execProdutos("CREATE TRIGGER faunoradb2.falha_entrega BEFORE UPDATE ON faunoradb2.TelaPedido FOR EACH ROW"
                 " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'linha de pedido travada'");
    tresItens();
    grade.setText(3, kIdPedido, QString::number(linha));
    EXPECT_ANY_THROW(grava(kStatusAprovada));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM nfeRecebida").toInt(), 0);
    execProdutos("DROP TRIGGER faunoradb2.falha_entrega");
    EXPECT_EQ(grava(kStatusAprovada), 1) << "the number was not spent on the failure";
}

TEST_F(InvoiceRecord, TwoComputersRecordingAtOnceGetTwoNumbers)
{
    tresItens();
    constexpr int kPorComputador = 6;
    std::vector<int> numeros[2];
    std::thread computadores[2];
    for (int c = 0; c < 2; ++c)
        computadores[c] = std::thread([&, c] {
            for (int i = 0; i < kPorComputador; ++i) {
                NotaGrid nota = grade; // each recording another invoice
                for (int r = 1; r <= nota.lastRow(); ++r)
                    nota.setText(r, faunora::kChave, chaveDe(QString::number(100 * c + i)));
                numeros[c].push_back(GravaNota(nota, kStatusComErros, ultimaGravacao()));
            }
        });
    for (std::thread& t : computadores)
        t.join();
    QSet<int> todos;
    for (const auto& n : numeros)
        for (int id : n)
            todos.insert(id);
    EXPECT_EQ(todos.size(), 2 * kPorComputador);
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT idNFE) FROM nfeRecebida").toInt(), 2 * kPorComputador);
    EXPECT_EQ(valor("SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM nfeRecebida GROUP BY idNFE) c").toInt(), 3);
}

// Checks that read one invoice's file before any of them recorded it (two runs at once, a run whose
// server lock went while its record waited, a screen and the unattended run): a second recording would
// tell the buyers twice. Released together, exactly one records; the transaction of every other one,
// once it has the recordings' turn, finds the key recorded after its file was read and refuses it as
// another check's. Read after that recording, at the same moment, it is still refused (the collector
// check sums the items of a key's latest moment), but not as another check's; at a moment of its own
// it is the buyer's re-check and goes in; a check that records only what was never recorded (0)
// never records it again.
TEST_F(InvoiceRecord, AnInvoiceRecordedSinceItsFileWasReadIsRefusedByTheTransactionThatWrites)
{
    Nfe outra;
    outra.chave = chaveDe("999");
    confere(outra, false);
    ASSERT_EQ(grava(kStatusComErros), 1) << "another invoice, recorded before the file is read";
    tresItens();
    const int lida = ultimaGravacao();
    constexpr int kComputadores = 4;
    std::vector<std::optional<int>> numeros(kComputadores);
    std::vector<QString> recusas(kComputadores);
    std::latch juntos(kComputadores);
    std::vector<std::thread> computadores;
    for (int c = 0; c < kComputadores; ++c)
        computadores.emplace_back([&, c] {
            juntos.arrive_and_wait();
            try {
                numeros[c] = GravaNota(grade, kStatusAprovada, lida);
            } catch (const GravadaPorOutra& e) {
                recusas[c] = e.text();
            } catch (const std::exception& e) {
                recusas[c] = QStringLiteral("not as another check's: ") + QString::fromUtf8(e.what());
            }
        });
    for (std::thread& t : computadores)
        t.join();
    EXPECT_EQ(std::count_if(numeros.cbegin(), numeros.cend(), [](const auto& n) { return n.has_value(); }), 1);
    for (int c = 0; c < kComputadores; ++c) {
        if (numeros[c])
            continue;
        EXPECT_EQ(recusas[c], "A nota não foi gravada: outra conferência gravou a chave " + Nfe{}.chave
                                  + " em 15/03/2026 10:00:00, depois que este arquivo foi lido.");
    }
    EXPECT_EQ(rowsProdutos("SELECT idNFE, COUNT(*) FROM nfeRecebida WHERE Chave = ? GROUP BY idNFE", {Nfe{}.chave}),
              QStringList({"2|3"}));

    try {
        grava(kStatusComErros);
        ADD_FAILURE() << "a second recording of one moment";
    } catch (const GravadaPorOutra& e) {
        ADD_FAILURE() << e.text().toStdString();
    } catch (const RefusedInput& e) {
        EXPECT_EQ(e.text(), "A nota não foi gravada: a chave " + Nfe{}.chave
                                + " já foi gravada em 15/03/2026 10:00:00 (por outra conferência ou por outro arquivo da"
                                  " mesma nota).");
    }
    setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 1)));
    try {
        GravaNota(grade, kStatusComErros, 0);
        ADD_FAILURE() << "recorded again by a check that records only what was never recorded";
    } catch (const GravadaPorOutra& e) {
        EXPECT_EQ(e.text(), "A nota não foi gravada de novo: a chave " + Nfe{}.chave
                                + " já foi gravada por outra conferência em 15/03/2026 10:00:00.");
    }
    EXPECT_EQ(grava(kStatusComErros), 3) << "the buyer's re-check";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM nfeRecebida WHERE idNFE = 3 AND dataupdate = '2026-03-15 10:00:01'").toInt(), 3);
}

// The race step by step: another computer's recording of the invoice holds the turn and has written
// its rows, uncommitted, when this check's recording comes; it waits for the turn, and once the other
// commits, its transaction sees that recording (it reads after the turn with locking reads, never from
// an older snapshot) and refuses. Nothing of it is written.
TEST_F(InvoiceRecord, ARecordingThatWaitedForTheTurnSeesTheOneMadeMeanwhile)
{
    tresItens();
    const int lida = ultimaGravacao();
    CentralDb outroComputador(testCnStringProdutos());
    Transaction gravando(outroComputador);
    tomaAVezDasGravacoes(outroComputador);
    outroComputador.execute("INSERT INTO nfeRecebida (idNFE, Chave, status, dataupdate)"
                            " VALUES (?, ?, ?, '2026-03-15 09:59:30')",
                            {lida + 1, Nfe{}.chave, kStatusComErros});
    QString recusa;
    std::thread esteComputador([&] {
        try {
            GravaNota(grade, kStatusAprovada, lida);
            recusa = "recorded";
        } catch (const std::exception& e) {
            recusa = QString::fromUtf8(e.what());
        }
    });
    const bool esperou = esperaNaVez(1);
    gravando.commit();
    esteComputador.join();
    ASSERT_TRUE(esperou) << "the recording did not wait for the turn";
    EXPECT_EQ(recusa, "A nota não foi gravada de novo: a chave " + Nfe{}.chave
                          + " já foi gravada por outra conferência em 15/03/2026 09:59:30.");
    EXPECT_EQ(linhas("idNFE, status"), QStringList({"1|ComErros - Aguardando Analise"}));
}

// Two invoices of the supplier, 7001 and 7003, bill the same product, and both files were read while
// the store's order line for it was open (two runs at once, or a buyer's screen beside a run): each
// grid names the line. The invoice recorded first takes it; the transaction that records the other
// finds the line, locked, no longer open to its invoice and refuses it, whatever its status, leaving
// the line as the first left it. Read again, the other invoice finds no open line and is recorded
// with no order, as a check that came after the first would have recorded it. A re-check of the
// first still records (the line is its own), and a line deleted meanwhile is refused as well.
TEST_F(InvoiceRecord, AnOrderLineTakenSinceTheFileWasReadIsNotTakenAgain)
{
    produto(1, "F-1");
    const int linha = pedido(1, 24);
    const auto leNota = [this](const QString& numero) {
        Nfe nota = notaCom({itemDe("F-1")});
        nota.nNF = numero;
        nota.chave = chaveDe(numero);
        confere(nota);
        return grade;
    };
    const NotaGrid primeira = leNota("7001");
    const NotaGrid outra = leNota("7003");
    ASSERT_EQ(outra.text(1, kIdPedido), QString::number(linha));
    const int lida = ultimaGravacao();
    ASSERT_EQ(GravaNota(primeira, kStatusAprovada, lida), 1);
    const QString recusa = "A nota não foi gravada: a linha de pedido " + QString::number(linha)
        + " (item 1) foi entregue pela nota 7001 depois que este arquivo foi lido. Leia o arquivo de novo para conferir o pedido.";
    for (const QString& status : {kStatusAprovada, kStatusComErros}) {
        try {
            GravaNota(outra, status, lida);
            ADD_FAILURE() << "recorded taking the line again: " << status.toStdString();
        } catch (const RefusedInput& e) {
            EXPECT_EQ(e.text(), recusa);
        }
    }
    EXPECT_EQ(linhas("numeroNota, qtdPedido"), QStringList({"7001|24"}));
    EXPECT_EQ(rowsProdutos("SELECT entregue, numeroNotaRecebida FROM TelaPedido WHERE id = ?", {linha}),
              QStringList({"4|7001"}));

    const NotaGrid lidaDeNovo = leNota("7003");
    EXPECT_EQ(GravaNota(lidaDeNovo, kStatusAprovada, ultimaGravacao()), 2);
    setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 5)));
    EXPECT_EQ(GravaNota(leNota("7001"), kStatusAprovada, ultimaGravacao()), 3) << "the re-check of the invoice that holds it";
    EXPECT_EQ(linhas("idNFE, numeroNota, qtdPedido"), QStringList({"1|7001|24", "2|7003|0", "3|7001|24"}));
    EXPECT_EQ(rowsProdutos("SELECT entregue, numeroNotaRecebida FROM TelaPedido WHERE id = ?", {linha}),
              QStringList({"4|7001"}));

    const int outraLinha = pedido(1, 12);
    const NotaGrid comOutraLinha = leNota("7004");
    execProdutos("DELETE FROM TelaPedido WHERE id = ?", {outraLinha});
    try {
        GravaNota(comOutraLinha, kStatusAprovada, ultimaGravacao());
        ADD_FAILURE() << "recorded against a deleted line";
    } catch (const RefusedInput& e) {
        EXPECT_EQ(e.text(), "A nota não foi gravada: a linha de pedido " + QString::number(outraLinha)
                                + " (item 1) foi apagada depois que este arquivo foi lido. Leia o arquivo de novo para "
                                  "conferir o pedido.");
    }
}

class ProcessedFolder : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolderForTests(home.path()); }
    void TearDown() override { setProgramFolderForTests(QString()); }
    QString arquivo(const QString& relativo, const QByteArray& conteudo = "<nfe/>")
    {
        const QString caminho = home.filePath(relativo);
        QDir().mkpath(QFileInfo(caminho).path());
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    TempProgramFolder home;
};

TEST_F(ProcessedFolder, TheFileMovesIntoTheProcessedFolderOfTheIncomingOneWhateverTheCase)
{
    const QString nota = arquivo("nfe/nota1.XML", "nova");
    arquivo("nfe/PROCESSADO/nota1.XML", "antiga");
    QString motivo;
    ASSERT_TRUE(moveParaProcessado(nota, &motivo)) << motivo.toStdString();
    EXPECT_FALSE(QFile::exists(nota));
    EXPECT_EQ(fileContents(home.filePath("nfe/PROCESSADO/nota1.XML")), "nova") << "the one there is replaced";
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"nfe"}));
}

// A supplier's invoice of the longest name the file system takes (255 bytes, accented letters taking
// two) moves as any other: recorded, it never stays in "nfe" for good.
TEST_F(ProcessedFolder, AnInvoiceOfTheLongestNameMovesToo)
{
    const QString nome = QStringLiteral("NFe35240112345678000199550010000012341000012345__") + QString(101, QChar(0xE3)) + ".xml";
    ASSERT_EQ(QFile::encodeName(nome).size(), 255);
    const QString nota = arquivo("nfe/" + nome, "nova");
    QString motivo;
    ASSERT_TRUE(moveParaProcessado(nota, &motivo)) << motivo.toStdString();
    EXPECT_FALSE(QFile::exists(nota));
    EXPECT_EQ(fileContents(home.filePath("nfe/Processado/" + nome)), "nova");
    EXPECT_EQ(QDir(home.filePath("nfe/Processado")).entryList(QDir::Files | QDir::Hidden), QStringList({nome}));
}

TEST_F(ProcessedFolder, AMissingProcessedFolderIsMadeAndAFileFromElsewhereMovesToo)
{
    arquivo("NFE/outra.xml");
    const QString fora = arquivo("baixados/nota2.xml", "de fora");
    QString motivo;
    ASSERT_TRUE(moveParaProcessado(fora, &motivo)) << motivo.toStdString();
    EXPECT_EQ(fileContents(home.filePath("NFE/Processado/nota2.xml")), "de fora");
    EXPECT_FALSE(QFile::exists(fora));
}

TEST_F(ProcessedFolder, AFileAlreadyProcessedStaysAndAMissingOneIsSaid)
{
    const QString ja = arquivo("nfe/Processado/nota3.xml", "guardada");
    QString motivo;
    EXPECT_TRUE(moveParaProcessado(ja, &motivo));
    EXPECT_EQ(fileContents(ja), "guardada");
    EXPECT_FALSE(moveParaProcessado(home.filePath("nfe/sumiu.xml"), &motivo));
    EXPECT_TRUE(motivo.contains("não existe mais")) << motivo.toStdString();
}

} // namespace
