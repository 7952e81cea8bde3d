// The collector check as staff use it: the screen's choices, the invoice key and its lamp, the gate of
// "Processar.", the tools of the head office, and the preview's file button, write-offs, box codes,
// copies and Esc, each driven by real clicks and keys.
#include "CollectorTest.h"
#include "core/Version.h"
#include "platform/FileDialog.h"
#include "platform/FormHelpers.h"
#include "platform/ScreenRegistry.h"
#include "receiving/GravaRelacaoDUN.h"
#include "receiving/Valida_Arquivo.h"
#include "receiving/Valida_Grid.h"
#include "support/Controls.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"
#include "support/SilentLink.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <memory>

namespace faunora {
void registerScreens_receiving();
}

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kChaveAprovada = QStringLiteral("35260312345678000190550010000070011401130013");
const QString kChaveComErros = QStringLiteral("35260312345678000190550010000070021401130029");

class CollectorScreens : public CollectorTest {
protected:
    void SetUp() override
    {
        CollectorTest::SetUp();
        if (IsSkipped())
            return;
        registerScreens_receiving();
        produto("7891000000012", "RACAO 1KG");
        produto("7891000000029", "PETISCO");
        produto("7891000000036", "AREIA");
        itemGravado(kChaveAprovada, "7891000000012", 24, "RACAO 1KG");
        itemGravado(kChaveComErros, "7891000000029", 1, "PETISCO", kAgoraDaContagem.addDays(-1), "ComErros - Aguardando Analise");
        setFileChooser([this](const FileDialogCall&) { return arquivoEscolhido; });
    }
    void TearDown() override
    {
        tela.reset();
        setScreenShowHook(nullptr);
        setFileChooser(nullptr);
        CollectorTest::TearDown();
    }

    Valida_Arquivo* abre(int loja = 1)
    {
        numLoja = short(loja);
        tela = std::make_unique<Valida_Arquivo>();
        tela->show();
        QApplication::processEvents();
        return tela.get();
    }
    template <typename T = QWidget>
    T* controle(const QString& nome) { return child<T>(tela.get(), nome); }
    void clica(const QString& nome) { clickAt(controle(nome)); }
    void escolheNaLista(const QString& lista, const QString& texto)
    {
        auto* l = controle<QListWidget>(lista);
        const QList<QListWidgetItem*> achados = l->findItems(texto, Qt::MatchExactly);
        ASSERT_EQ(achados.size(), 1) << texto.toStdString();
        clickAt(l->viewport(), l->visualItemRect(achados[0]).center());
    }
    void digitaChave(const QString& chave)
    {
        auto* box = controle<QLineEdit>("TXT_CHAVE");
        clickAt(box);
        box->selectAll();
        typeKeys(box, chave);
    }
    QColor lampada() { return controle<QFrame>("Shape1")->palette().color(QPalette::Window); }
    // Everything "Processar." needs but the key; the file is chosen with "...".
    void preenche(const QString& tipo, const QString& origem, const QString& destino, const QStringList& linhas)
    {
        clica(tipo);
        escolheNaLista("List_Origem", origem);
        escolheNaLista("List_Destino", destino);
        clica("Opt_CodQtd");
        arquivoEscolhido = contagem(linhas);
        clica("Command1");
    }
    // "Processar.", the preview's grid kept in place of showing it; nothing when it did not open.
    std::optional<GradeContagem> processa()
    {
        std::optional<GradeContagem> previa;
        setScreenShowHook([&previa](QWidget* w, bool) {
            if (auto* g = dynamic_cast<Valida_Grid*>(w))
                previa = g->grade();
            return true;
        });
        clica("Command2");
        setScreenShowHook(nullptr);
        return previa;
    }

    // The preview of a count, shown as the screen shows it.
    Valida_Grid* previa(const EscolhasColetor& e)
    {
        grade = std::make_unique<Valida_Grid>(e, carrega(e));
        grade->show();
        QApplication::processEvents();
        return grade.get();
    }
    QTableWidgetItem* celula(int linha, int coluna)
    {
        auto* flex = child<QTableWidget>(grade.get(), "Flex1");
        flex->scrollToItem(flex->item(linha, coluna));
        return flex->item(linha, coluna);
    }
    void duploClique(int linha, int coluna)
    {
        auto* flex = child<QTableWidget>(grade.get(), "Flex1");
        doubleClickAt(flex->viewport(), flex->visualItemRect(celula(linha, coluna)).center());
    }
    // "Associar DUN" on the preview: the box code typed into its dialog, and the count loaded again.
    void associaCaixa(const QString& dun, const QString& ean, const QString& fator)
    {
        ui.answerMsgBox(vbYes); // recalcular
        whenModalShows([=](QWidget* dialogo) {
            for (const auto& [nome, texto] : {std::pair{"txt_DUN", dun}, {"txt_EAN", ean}, {"txt_FATOR", fator}}) {
                auto* box = child<QLineEdit>(dialogo, nome);
                clickAt(box);
                typeKeys(box, texto);
            }
            clickAt(child<QPushButton>(dialogo, "CMD_GRAVAR"));
        });
        clickAt(child<QPushButton>(grade.get(), "opt_DUN"));
    }

    ScriptedUi ui;
    QString arquivoEscolhido;
    std::unique_ptr<Valida_Arquivo> tela;
    std::unique_ptr<Valida_Grid> grade;
};

TEST_F(CollectorScreens, OpensWithItsChoicesAndShowsTheKeyRowForAnEntryOnly)
{
    abre();
    EXPECT_EQ(tela->windowTitle(), "LJ01 CENTROVersão: " + kProgramVersion.text());
    EXPECT_FALSE(controle("Frame_Controle")->isVisible());
    EXPECT_TRUE(controle<QRadioButton>("Opt_Transferencia")->isChecked());
    EXPECT_TRUE(controle<QRadioButton>("Opt_Cod")->isChecked());
    EXPECT_EQ(controle<QLineEdit>("txt_URL")->text(), "");
    const auto itens = [this](const QString& nome) {
        QStringList textos;
        auto* l = controle<QListWidget>(nome);
        for (int i = 0; i < l->count(); ++i)
            textos << l->item(i)->text();
        EXPECT_TRUE(l->selectedItems().isEmpty());
        return textos;
    };
    EXPECT_EQ(itens("List_Origem"), (QStringList{kOutroFornecedor, "Deposito", kLoja1, kLoja2, "MATRIZ"}));
    EXPECT_EQ(itens("List_Destino"), (QStringList{"Deposito", kLoja1, kLoja2, "MATRIZ", kOutroFornecedor}));

    auto* quadro = controle("Frame_Operacao");
    auto* chave = controle<QLineEdit>("TXT_CHAVE");
    EXPECT_FALSE(chave->isVisible());
    EXPECT_EQ(quadro->height(), twips(825));
    clica("Opt_Entrada");
    EXPECT_TRUE(chave->isVisible());
    EXPECT_EQ(quadro->height(), twips(1365));
    digitaChave("123");
    clica("opt_Venda");
    EXPECT_FALSE(chave->isVisible());
    EXPECT_EQ(chave->text(), "123");

    abre(99);
    EXPECT_TRUE(controle("Frame_Controle")->isVisible());
}

TEST_F(CollectorScreens, TheKeyLosesItsBlanksAndLightsTheLamp)
{
    abre();
    clica("Opt_Entrada");
    QString comBrancos;
    for (int i = 0; i < kChaveAprovada.size(); i += 4)
        comBrancos += kChaveAprovada.mid(i, 4) + u' ';
    digitaChave(comBrancos);
    pressEnter(controle("TXT_CHAVE"));
    EXPECT_EQ(controle<QLineEdit>("TXT_CHAVE")->text(), kChaveAprovada);
    EXPECT_EQ(lampada(), QColor(0, 255, 0));

    digitaChave(kChaveComErros);
    QTest::keyClick(controle("TXT_CHAVE"), Qt::Key_Tab); // leaving the box checks it too
    EXPECT_EQ(lampada(), QColor(255, 0, 0));

    digitaChave(kChaveAprovada.right(20));
    pressEnter(controle("TXT_CHAVE"));
    EXPECT_EQ(lampada(), QColor(0, 255, 0));

    digitaChave("    "); // blanks alone are no key, though every recorded key contains nothing
    pressEnter(controle("TXT_CHAVE"));
    EXPECT_EQ(controle<QLineEdit>("TXT_CHAVE")->text(), QString());
    EXPECT_EQ(lampada(), QColor(255, 255, 255));

    digitaChave(kChaveAprovada);
    pressEnter(controle("TXT_CHAVE"));
    controle<QLineEdit>("TXT_CHAVE")->clear();
    pressEnter(controle("TXT_CHAVE"));
    EXPECT_EQ(lampada(), QColor(255, 255, 255));
}

TEST_F(CollectorScreens, ASupplierEntryNeedsTheKeyOfAnApprovedInvoice)
{
    struct Caso {
        QString tipo, origem, chave;
        QString mensagem; // empty: the preview opens
    };
    const Caso casos[] = {
        {"Opt_Entrada", kOutroFornecedor, kChaveAprovada.right(14), "CHAVE INVALIDA - PRENCHIMENTO OBRIGATÓRIO"},
        {"Opt_Entrada", kOutroFornecedor, kChaveAprovada.right(15), ""},
        {"Opt_Entrada", kOutroFornecedor, kChaveComErros,
         "Essa nota fiscal não foi aprovada ainda. Entre em contato com o responsável\r\rNÃO INICIAR O RECEBIMENTO DESSA NOTA"},
        {"Opt_Entrada", kLoja2, kChaveComErros, ""},
        {"opt_Inventario", kOutroFornecedor, "123", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tipo + " " + c.origem + " " + c.chave).toStdString());
        abre();
        clica("Opt_Entrada");
        digitaChave(c.chave);
        preenche(c.tipo, c.origem, kLoja1, {"7891000000012;24"});
        ui.clear();
        const std::optional<GradeContagem> g = processa();
        EXPECT_EQ(g.has_value(), c.mensagem.isEmpty());
        if (c.mensagem.isEmpty())
            continue;
        EXPECT_EQ(ui.lastPrompt(), c.mensagem);
        EXPECT_EQ(ui.msgBoxes().last().buttons, vbOKOnly + vbCritical);
    }
    // The approved key let the supplier entry through: the invoice was compared.
    abre();
    clica("Opt_Entrada");
    digitaChave(kChaveAprovada);
    preenche("Opt_Entrada", kOutroFornecedor, kLoja1, {"7891000000012;24"});
    const std::optional<GradeContagem> g = processa();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->linhas[0].texto[kQtdNF], "24");
    EXPECT_FALSE(g->gerarOculto);
}

TEST_F(CollectorScreens, ProcessarSaysWhatIsMissingAndWhatTheReaderRefused)
{
    abre();
    EXPECT_FALSE(processa());
    EXPECT_EQ(ui.lastPrompt(), "Escolha a origem da mercadoria.");
    escolheNaLista("List_Origem", "Deposito");
    EXPECT_FALSE(processa());
    EXPECT_EQ(ui.lastPrompt(), "Escolha o destino da mercadoria.");
    escolheNaLista("List_Destino", kLoja2);
    EXPECT_FALSE(processa());
    EXPECT_EQ(ui.lastPrompt(), "Escolha o arquivo do coletor (botão \"...\").");

    arquivoEscolhido = contagem({"CODIGO;QTD", "7891000000012;2"});
    clica("Command1");
    EXPECT_EQ(controle<QLineEdit>("txt_URL")->text(), arquivoEscolhido);
    clica("Opt_CodQtd");
    EXPECT_FALSE(processa());
    EXPECT_TRUE(ui.lastPrompt().contains("linha 1")) << ui.lastPrompt().toStdString();

    arquivoEscolhido.clear(); // the file dialog cancelled
    clica("Command1");
    EXPECT_EQ(controle<QLineEdit>("txt_URL")->text(), "");
}

// "..." opens where the collectors' files are put (the program folder while there is no such folder).
TEST_F(CollectorScreens, TheFileDialogOpensInTheCollectorsFolder)
{
    QStringList pastas;
    setFileChooser([&pastas](const FileDialogCall& call) {
        pastas << QDir::cleanPath(call.folder);
        return QString();
    });
    abre();
    clica("Command1");
    ASSERT_TRUE(QDir(home.path()).mkdir("COLETOR"));
    clica("Command1");
    EXPECT_EQ(pastas, QStringList({QDir::cleanPath(home.path()), QDir::cleanPath(home.filePath("COLETOR"))}));
}

// The preview opens by name on the collector check, with the count its choices name (the screen
// gallery pictures it so); on any other window it opens nothing.
TEST_F(CollectorScreens, ThePreviewOpensByNameOnTheCollectorCheck)
{
    abre();
    preenche("Opt_Transferencia", "Deposito", kLoja2, {"7891000000012;4", "7891000000029;2"});
    const std::unique_ptr<QWidget> previa(createScreen("Valida_Grid", tela.get()));
    ASSERT_TRUE(previa);
    auto* flex = child<QTableWidget>(previa.get(), "Flex1");
    ASSERT_EQ(flex->rowCount(), 3);
    EXPECT_EQ(flex->item(2, kProduto)->text(), "PETISCO");
    EXPECT_EQ(child<QLabel>(previa.get(), "lbl_Destino")->text(), kLoja2);
    EXPECT_EQ(createScreen("Valida_Grid"), nullptr);
}

TEST_F(CollectorScreens, TheHeadOfficeToolsRunWithThisWindowAsTheirHost)
{
    QList<QPair<QString, QWidget*>> executadas;
    for (const char* nome : {"cmd_Dimensoes", "cmd_Categorias", "cmd_AtualizaExcelProdutos", "cmd_PlanilhaPreco",
                             "cmd_UnidadeFator", "cmd_Sub", "ImportaPedidosEcommerce"})
        registerScreen(QString::fromLatin1(nome), [&executadas, nome](QWidget* host) -> QWidget* {
            executadas << qMakePair(QString::fromLatin1(nome), host);
            host->setWindowTitle("Linha 7"); // the row in work
            return nullptr;
        });
    registerScreen("EcommercePedidos", [](QWidget* parent) -> QWidget* {
        auto* d = new QDialog(parent);
        d->setObjectName("EcommercePedidos");
        return d;
    });
    QStringList modais;
    abre(99);
    const QString titulo = tela->windowTitle();
    for (const char* botao : {"cmd_Dimensoes", "cmd_Categorias", "cmd_AtualizaExcelProdutos", "cmd_PlanilhaPreco",
                              "cmd_UnidadeFator", "cmd_Sub", "cmd_PedidosEC", "cmd_EC", "cmd_DUN"}) {
        setScreenShowHook([&modais](QWidget* w, bool modal) {
            if (modal)
                modais << w->objectName();
            return true;
        });
        clica(botao);
        EXPECT_EQ(tela->windowTitle(), titulo) << botao;
    }
    ASSERT_EQ(executadas.size(), 7);
    for (const auto& [nome, host] : executadas)
        EXPECT_EQ(host, tela.get()) << nome.toStdString();
    EXPECT_EQ(executadas.last().first, "ImportaPedidosEcommerce");
    EXPECT_EQ(modais, (QStringList{"EcommercePedidos", "Valida_DUN"}));
}

TEST_F(CollectorScreens, GerarWritesTheEntryFileOfASupplierEntry)
{
    abre();
    clica("Opt_Entrada");
    digitaChave(kChaveAprovada);
    preenche("Opt_Entrada", kOutroFornecedor, kLoja1, {"7891000000012;24"});
    bool fechou = false;
    whenModalShows([&fechou, this](QWidget* previa) {
        clickAt(child<QPushButton>(previa, "cmd_Gerar"));
        QTest::keyClick(previa, Qt::Key_Escape);
        fechou = !previa->isVisible();
    });
    clica("Command2");
    EXPECT_TRUE(fechou);
    const QString nome = "26-03-15_10-07_ENTRA_Outro (Fornecedor)_LJ01 CENTRO.csv";
    EXPECT_EQ(ui.lastPrompt(), "Exportado para " + QDir::toNativeSeparators(home.filePath("CSV_ENTRADA/" + nome)));
    bool lido = false;
    EXPECT_EQ(readTextFileLines(home.filePath("CSV_ENTRADA/" + nome), &lido),
              (QStringList{"Código;Qtdade;Custo;Produto;Preço;TR;Qtd NF;NCM", "7891000000012;24;10,00;RACAO 1KG;20,00;18;24;23091000"}));
    EXPECT_TRUE(lido);
}

TEST_F(CollectorScreens, ATransferWritesOffRequestsAndEscWaitsForTheManualOnes)
{
    pedidoDaLoja(2, "7891000000012", 4);
    pedidoDaLoja(2, "7891000000043", 3); // an equivalent product the store asked for
    previa(escolhas(TipoOperacao::Transferencia, "Deposito", kLoja2,
                    contagem({"7891000000012;4", "7891000000029;2", "7891000000036;1"})));
    clickAt(child<QPushButton>(grade.get(), "cmd_Gerar"));
    EXPECT_EQ(celula(1, kPedidoLoja)->text(), "OK");
    EXPECT_EQ(celula(2, kBaixa)->background().color(), kCorBaixaManual);
    EXPECT_EQ(linhaDePedidos("codigobarra = '7891000000012'"), QStringList{"2|7891000000012|3-ENTREGUE|4.000|2026-03-15 10:07:30|"});

    ui.answerMsgBox(vbNo);
    QTest::keyClick(grade.get(), Qt::Key_Escape);
    EXPECT_EQ(ui.lastPrompt(), "Necessário baixar manualmente 2 itens pendentes\r\n\r\nSair mesmo assim?");
    EXPECT_EQ(ui.msgBoxes().last().title, "Baixa Pendente");
    EXPECT_TRUE(grade->isVisible());

    // The equivalent line picked with a double-click.
    whenModalShows([](QWidget* dialogo) {
        auto* lista = child<QTableWidget>(dialogo, "Flex1");
        EXPECT_EQ(lista->item(1, 0)->text(), "7891000000043");
        doubleClickAt(lista->viewport(), lista->visualItemRect(lista->item(1, 1)).center());
    });
    duploClique(2, kBaixa);
    EXPECT_EQ(linhaDePedidos("codigobarra = '7891000000043'"),
              QStringList{"2|7891000000043|3-ENTREGUE|2.000|2026-03-15 10:07:30|Baixa Realizada Pelo Produto 7891000000029"});
    EXPECT_EQ(celula(2, kBaixa)->text(), "OK_M");
    EXPECT_EQ(celula(2, kPedidoLoja)->text(), "3");
    EXPECT_EQ(celula(2, kBaixa)->background().color(), kCorBaixaManualFeita);

    // None equivalent: nothing written, the row still marked done.
    whenModalShows([](QWidget* dialogo) {
        clickAt(child<QCheckBox>(dialogo, "Check1"), QPoint(6, 6));
        clickAt(child<QPushButton>(dialogo, "Command1"));
    });
    duploClique(3, kBaixa);
    EXPECT_EQ(celula(3, kBaixa)->text(), "OK_M");
    EXPECT_EQ(celula(3, kPedidoLoja)->text(), "0");
    EXPECT_EQ(linhaDePedidos("status LIKE '3%'").size(), 2);

    // Any other cell is copied.
    duploClique(1, kProduto);
    EXPECT_EQ(QApplication::clipboard()->text(), "RACAO 1KG");
    EXPECT_EQ(ui.msgBoxes().last().title, "Copiado para área de transferencia");

    ui.clear();
    QTest::keyClick(grade.get(), Qt::Key_Escape);
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_FALSE(grade->isVisible());
}

// Two transfers to one store in the same minute, the ERP reading every file of CSV_TRANSF and the file
// named to the minute: the first is written and writes off its store's requests, before the clerk is
// told (a run ended while the message waits leaves no file whose requests are open). The second is refused
// and told why before anything is written off, and its preview stays open; the first file stays byte
// for byte. A minute later the second goes, with a file of its own.
TEST_F(CollectorScreens, TwoTransfersInOneMinuteNeverShareOneFile)
{
    pedidoDaLoja(2, "7891000000012", 4);
    pedidoDaLoja(2, "7891000000029", 2);
    const auto gera = [this](const QString& linha) {
        previa(escolhas(TipoOperacao::Transferencia, "Deposito", kLoja2, contagem({linha})));
        ui.clear();
        clickAt(child<QPushButton>(grade.get(), "cmd_Gerar"));
    };
    const QString pasta = home.filePath("DEPOSITO/CSV_TRANSF");
    const QString nome = "26-03-15_10-07_TRANS_Deposito_" + kLoja2 + "_CFOP_5409.csv";
    int writtenOffWhenTold = -1;
    ui.atEachBox = [&](const MsgBoxCall&) { writtenOffWhenTold = int(linhaDePedidos("status LIKE '3%'").size()); };
    gera("7891000000012;4");
    ui.atEachBox = nullptr;
    ASSERT_EQ(ui.prompts().value(0), "Exportado para " + QDir::toNativeSeparators(pasta + "/" + nome));
    EXPECT_EQ(writtenOffWhenTold, 1);
    const QByteArray escrito = fileContents(pasta + "/" + nome);
    EXPECT_EQ(linhaDePedidos("status LIKE '3%'").size(), 1);

    gera("7891000000029;2");
    EXPECT_EQ(ui.prompts(), QStringList{"O arquivo " + nome + QString::fromUtf8(" não foi gravado: outra exportação deste minuto já gerou "
                                                                                 "um arquivo com este nome, que fica como está; gere de novo "
                                                                                 "quando o minuto virar.")});
    EXPECT_TRUE(grade->isVisible());
    EXPECT_EQ(linhaDePedidos("codigobarra = '7891000000029'"), QStringList{"2|7891000000029|1-PENDENTE|||"});
    EXPECT_EQ(fileContents(pasta + "/" + nome), escrito);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{nome});

    setClockForTests(kAgoraDaContagem.addSecs(60));
    ui.clear();
    clickAt(child<QPushButton>(grade.get(), "cmd_Gerar"));
    const QString seguinte = QString(nome).replace("10-07", "10-08");
    EXPECT_EQ(ui.prompts().value(0), "Exportado para " + QDir::toNativeSeparators(pasta + "/" + seguinte));
    EXPECT_TRUE(fileContents(pasta + "/" + seguinte).contains("7891000000029;2;"));
    EXPECT_EQ(fileContents(pasta + "/" + nome), escrito);
    EXPECT_EQ(linhaDePedidos("status LIKE '3%'").size(), 2);
}

// `AV`, a transfer to LJ02 JARDIM whose write-off of the store's requests fails once its file is
// written: the server no longer answering, the requests locked by a backup past the lock wait, or the
// connection lost with the COMMIT's answer (the COMMIT landing once the server speaks again, or
// never). The clerk reads the file that stands and the cause, never that nothing was recorded. The
// count loaded again meanwhile ("Associar DUN" turns a box into its items), "Gerar" pressed again in
// the same minute finishes the write-off of the goods the file holds, once, and writes no second file;
// after a lost answer it takes the lines it sent, so a request the store made since is not taken. The
// press after that is a whole export again, with a file of its own.
TEST_F(CollectorScreens, ATransferWhoseWriteOffFailsIsFinishedByTheNextPressWithoutASecondFile)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    std::optional<TableLockedElsewhere> copiaDeSeguranca;
    const QString perdida = QString::fromUtf8("A conexão com o banco faunoradb2 foi perdida: ");
    const QString semResposta = perdida + QString::fromUtf8("o servidor não respondeu em 3 s.");
    const struct Caso {
        const char* nome;
        std::function<void()> falha, volta;
        QString causa;
        bool talvezFeita, chegou; // the COMMIT's answer is lost; the COMMIT runs all the same
    } casos[] = {
        {"o servidor deixa de responder", [&] { link.silenceAt("SELECT idpedidos", 10000); }, [&] { link.speak(); }, semResposta,
         false, false},
        {"os pedidos bloqueados por uma cópia de segurança",
         [&] { ASSERT_TRUE(copiaDeSeguranca.emplace("faunoradb2.pedidos", 10000).held()); },
         [&] { copiaDeSeguranca.reset(); },
         QString::fromUtf8("Uma tabela ou um registro que a operação usa está bloqueado por outra tarefa (uma cópia de "
                           "segurança, outro computador) há mais de 1 s."),
         false, false},
        {"a conexão cai com a resposta do COMMIT", [&] { link.silenceAt("COMMIT", 10000); }, [&] { link.speak(); },
         perdida, true, true},
        {"a conexão cai com o COMMIT, que não chega ao servidor", [&] { link.silenceAt("COMMIT", 10000); },
         [&] {
             const QString sessao = rowsProdutos("SELECT trx_mysql_thread_id FROM information_schema.INNODB_TRX").value(0);
             ASSERT_FALSE(sessao.isEmpty()) << "no write-off under way on the server";
             execProdutos("KILL CONNECTION " + sessao);
             link.speak();
         },
         perdida, true, false},
    };
    const QString pasta = home.filePath("DEPOSITO/CSV_TRANSF");
    const QString nome = "26-03-15_10-07_TRANS_Deposito_" + kLoja2 + "_CFOP_5409.csv";
    const QString caminho = QDir::toNativeSeparators(pasta + "/" + nome);
    const QString naoFeita = QString::fromUtf8("A baixa dos pedidos não foi feita: ");
    const QString talvezFeita = QString::fromUtf8("A baixa dos pedidos pode ter sido feita, mas o servidor central não a confirmou: ");
    const QString faz = QString::fromUtf8("\n\nClique em \"Gerar Arquivos Nota Fiscal\" de novo para fazê-la: o arquivo fica como "
                                          "está e nenhum outro é gerado com estas mercadorias.");
    const QString conclui = QString::fromUtf8("\n\nClique em \"Gerar Arquivos Nota Fiscal\" de novo para concluí-la: o que já foi "
                                              "baixado não é baixado de novo, o arquivo fica como está e nenhum outro é gerado com "
                                              "estas mercadorias.");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        truncateTables({"faunoradb2.pedidos", "faunoradb2.relacaoDucEan"});
        QDir(home.filePath("DEPOSITO")).removeRecursively();
        setClockForTests(kAgoraDaContagem);
        CnStringProdutos = link.connectionText(testCnStringProdutos());
        pedidoDaLoja(2, "7891000000012", 4);
        pedidoDaLoja(2, "7891000000036", 5);
        previa(escolhas(TipoOperacao::Transferencia, "Deposito", kLoja2,
                        contagem({"7891000000012;4", "7891000000029;2", "17891000000036;1"})));
        auto* gerar = child<QPushButton>(grade.get(), "cmd_Gerar");
        ui.clear();
        c.falha();
        clickAt(gerar);
        c.volta();
        ASSERT_EQ(ui.msgBoxes().size(), 1) << ui.prompts().join(" | ").toStdString();
        const QString aviso = ui.lastPrompt();
        EXPECT_TRUE(aviso.startsWith("Exportado para " + caminho + "\n\n" + (c.talvezFeita ? talvezFeita : naoFeita) + c.causa))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.endsWith(c.talvezFeita ? conclui : faz)) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains("Nada")) << aviso.toStdString();
        EXPECT_EQ(ui.msgBoxes().last().title, QString::fromUtf8("Atenção"));
        const QByteArray escrito = fileContents(pasta + "/" + nome);
        EXPECT_TRUE(escrito.contains("17891000000036;1;")) << escrito.toStdString();
        if (c.chegou)
            ASSERT_TRUE(QTest::qWaitFor([&] { return linhaDePedidos("status LIKE '3%'").size() == 1; }, 5000))
                << "the COMMIT sent never landed";
        else
            EXPECT_EQ(linhaDePedidos("status LIKE '3%'"), QStringList{});
        if (c.talvezFeita)
            pedidoDaLoja(2, "7891000000012", 1); // asked for since

        associaCaixa("17891000000036", "7891000000036", "12");
        EXPECT_EQ(celula(1, kCodigo)->text(), "7891000000036"); // the count's codes in order: the box first
        EXPECT_EQ(celula(1, kQtdade)->text(), "12");
        ui.clear();
        clickAt(gerar);
        const QString baixaFeita = c.chegou ? "A baixa dos pedidos do arquivo %1 já estava feita: nada foi baixado de novo."
                                            : "Baixa dos pedidos do arquivo %1 concluída.";
        EXPECT_EQ(ui.prompts(), QStringList{baixaFeita.arg(caminho)});
        QStringList pedidos{"2|7891000000012|3-ENTREGUE|4.000|2026-03-15 10:07:30|", "2|7891000000036|1-PENDENTE|||"};
        if (c.talvezFeita)
            pedidos << "2|7891000000012|1-PENDENTE|||";
        EXPECT_EQ(linhaDePedidos("TRUE"), pedidos);
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{nome});
        EXPECT_EQ(fileContents(pasta + "/" + nome), escrito);
        EXPECT_EQ(celula(1, kPedidoLoja)->text(), "5") << "the box's items were not in the file";
        EXPECT_EQ(celula(2, kPedidoLoja)->text(), "OK");
        EXPECT_EQ(celula(3, kBaixa)->background().color(), kCorBaixaManual);

        setClockForTests(kAgoraDaContagem.addSecs(60));
        ui.clear();
        clickAt(gerar);
        const QString seguinte = QString(nome).replace("10-07", "10-08");
        EXPECT_EQ(ui.prompts(), QStringList{"Exportado para " + QDir::toNativeSeparators(pasta + "/" + seguinte)});
        EXPECT_TRUE(fileContents(pasta + "/" + seguinte).contains("7891000000036;12;"));
        EXPECT_EQ(linhaDePedidos("codigobarra = '7891000000036'"),
                  QStringList{"2|7891000000036|3-ENTREGUE|12.000|2026-03-15 10:08:30|"});
    }
}

// `AV`, a transfer to LJ02 JARDIM whose write-off meets the store's requests locked by another client
// past the lock wait: its file stands. Leaving the preview then (Esc) is asked first, and the default
// answer keeps it, so "Gerar" finishes the write-off with no second file; only a "Sim" leaves it, the
// clerk told what that means. A preview with no write-off pending leaves at once.
TEST_F(CollectorScreens, LeavingAPreviewWhoseWriteOffIsPendingIsAskedAndKeptByDefault)
{
    PausableServer link; // a window's short lock wait
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    CnStringProdutos = link.connectionText(testCnStringProdutos());
    const QString pasta = home.filePath("DEPOSITO/CSV_TRANSF");
    const QString nome = "26-03-15_10-07_TRANS_Deposito_" + kLoja2 + "_CFOP_5409.csv";
    const QString caminho = QDir::toNativeSeparators(pasta + "/" + nome);
    const QString pergunta = QString::fromUtf8(
        "O arquivo %1 foi gerado, mas a baixa dos pedidos não foi concluída. Se sair agora, o que não foi baixado continua "
        "em aberto e, se esta contagem for processada de novo, irá em um segundo arquivo, que o ERP recebe como outra "
        "transferência.\r\n\r\nClique em \"Gerar Arquivos Nota Fiscal\" para concluir a baixa.\r\n\r\nSair mesmo assim?")
                                 .arg(caminho);
    for (const int resposta : {0, int(vbNo), int(vbYes)}) {
        SCOPED_TRACE(resposta == 0 ? "the default answer" : resposta == vbNo ? "Não" : "Sim");
        truncateTables({"faunoradb2.pedidos"});
        QDir(home.filePath("DEPOSITO")).removeRecursively();
        pedidoDaLoja(2, "7891000000012", 4);
        previa(escolhas(TipoOperacao::Transferencia, "Deposito", kLoja2, contagem({"7891000000012;4"})));
        auto* gerar = child<QPushButton>(grade.get(), "cmd_Gerar");
        {
            TableLockedElsewhere copiaDeSeguranca("faunoradb2.pedidos", 10000);
            ASSERT_TRUE(copiaDeSeguranca.held());
            clickAt(gerar);
        }
        ASSERT_TRUE(ui.lastPrompt().startsWith("Exportado para " + caminho + "\n\nA baixa dos pedidos não foi feita"))
            << ui.lastPrompt().toStdString();
        const QByteArray escrito = fileContents(pasta + "/" + nome);

        ui.clear();
        if (resposta)
            ui.answerMsgBox(resposta);
        QTest::keyClick(grade.get(), Qt::Key_Escape);
        EXPECT_EQ(ui.prompts(), QStringList{pergunta});
        EXPECT_EQ(ui.msgBoxes().value(0).title, "Baixa Pendente");
        EXPECT_EQ(grade->isVisible(), resposta != vbYes);
        if (resposta == vbYes) {
            EXPECT_EQ(linhaDePedidos("TRUE"), QStringList{"2|7891000000012|1-PENDENTE|||"}) << "left as the clerk chose";
            continue;
        }
        ui.clear();
        clickAt(gerar);
        EXPECT_EQ(ui.prompts(), QStringList{"Baixa dos pedidos do arquivo " + caminho + " concluída."});
        EXPECT_EQ(linhaDePedidos("TRUE"), QStringList{"2|7891000000012|3-ENTREGUE|4.000|2026-03-15 10:07:30|"});
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{nome});
        EXPECT_EQ(fileContents(pasta + "/" + nome), escrito);
        ui.clear();
        QTest::keyClick(grade.get(), Qt::Key_Escape);
        EXPECT_TRUE(ui.msgBoxes().isEmpty());
        EXPECT_FALSE(grade->isVisible());
    }
}

// Each counter stands on the colour of its legend; "Sem Cadastro" is a brighter red than its lines.
TEST_F(CollectorScreens, ThePreviewsCountersStandOnTheirLegendsColours)
{
    produto("7891000000050", "SEM PRECO", {{"preco", 0}, {"CL_FISCAL", "0"}});
    previa(escolhas(TipoOperacao::Inventario, kLoja1, kLoja1, contagem({"7891000000050;1", "7899999999999;1"})));
    const struct {
        const char* nome;
        QColor cor;
    } contadores[] = {{"lbl_Cadastro", {255, 0, 0}}, {"lbl_Preco", {255, 128, 0}}, {"LBL_NCM", {255, 0, 255}}};
    for (const auto& c : contadores) {
        auto* contador = child<QLabel>(grade.get(), c.nome);
        EXPECT_EQ(contador->text(), "1") << c.nome;
        EXPECT_EQ(contador->grab().toImage().pixelColor(3, 3), c.cor) << c.nome;
    }
}

TEST_F(CollectorScreens, ABoxCodeRegisteredFromThePreviewCountsAgain)
{
    previa(escolhas(TipoOperacao::Inventario, kLoja1, kLoja1, contagem({"17891000000019", "17891000000019"}),
                    CountFileLayout::Code));
    EXPECT_EQ(celula(1, kProduto)->text(), kNaoEncontrado);

    // Closed without an answer, the dialog says nothing, whatever an earlier one left in its slot.
    Parametro[15] = QStringLiteral("GRAVADO");
    whenModalShows([](QWidget* dialogo) { QTest::keyClick(dialogo, Qt::Key_Escape); });
    clickAt(child<QPushButton>(grade.get(), "opt_DUN"));
    EXPECT_TRUE(ui.msgBoxes().isEmpty());

    ui.answerMsgBox(vbOK);  // the units refused
    ui.answerMsgBox(vbYes); // count again
    bool abertoAposRecusa = false;
    whenModalShows([&abertoAposRecusa](QWidget* dialogo) {
        // Enter moves from box to box and on to "GRAVAR", which Enter then presses.
        const auto enter = [](QWidget* onde) {
            pressEnter(onde);
            QApplication::processEvents();
            return QApplication::focusWidget();
        };
        auto* dun = child<QLineEdit>(dialogo, "txt_DUN");
        clickAt(dun);
        typeKeys(dun, "17891000000019");
        QWidget* ean = enter(dun);
        EXPECT_EQ(ean->objectName(), "txt_EAN");
        typeKeys(ean, "7891000000012");
        QWidget* unidades = enter(ean);
        EXPECT_EQ(unidades->objectName(), "txt_FATOR");
        typeKeys(unidades, "1");
        QWidget* gravar = enter(unidades);
        EXPECT_EQ(gravar->objectName(), "CMD_GRAVAR");
        enter(gravar);
        abertoAposRecusa = dialogo->isVisible();
        auto* fator = child<QLineEdit>(dialogo, "txt_FATOR");
        clickAt(fator);
        typeKeys(fator, "12");
        clickAt(child<QPushButton>(dialogo, "CMD_GRAVAR"));
    });
    clickAt(child<QPushButton>(grade.get(), "opt_DUN"));
    EXPECT_TRUE(abertoAposRecusa);
    EXPECT_TRUE(ui.prompts().contains("Quantidade na Caixa: informe um número inteiro maior que 1."));
    EXPECT_EQ(celula(1, kCodigo)->text(), "7891000000012");
    EXPECT_EQ(celula(1, kQtdade)->text(), "24");
    EXPECT_EQ(celula(1, kProduto)->text(), "RACAO 1KG");

    // A second registration of the box code is a correction.
    GravaRelacaoDUN("17891000000019", "7891000000029", "6");
    EXPECT_EQ(rowsProdutos("SELECT DUC, EAN, FATOR FROM relacaoDucEan"), QStringList{"17891000000019|7891000000029|6"});
}

} // namespace
