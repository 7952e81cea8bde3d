// The supplier order file as the supplier's program reads it: orders confirmed on the order screen
// as the buyer confirms them (real clicks and keys), the file read back as a CSV reader reads it.
#include "PurchasingTest.h"

#include "platform/Text1252.h"
#include "purchasing/Pedido_Valida_Grid.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace faunora;
using namespace faunora::test;

namespace {

// The records of a file as a CSV reader takes them: fields split at `separador`; a field whose first
// character other than blanks is a double quote runs to its closing quote (two quotes inside stand
// for one) over separators and line ends; outside quotes CR LF, CR or LF ends a record.
QList<QStringList> lidoComoCsv(const QString& texto, QChar separador)
{
    QList<QStringList> registros;
    QStringList campos;
    QString campo;
    bool entreAspas = false;
    const auto fechaCampo = [&] { campos << std::exchange(campo, QString()); };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        const QChar seguinte = i + 1 < texto.size() ? texto[i + 1] : QChar();
        if (entreAspas && c == u'"' && seguinte == u'"') {
            campo += c;
            ++i;
        } else if (entreAspas && c == u'"') {
            entreAspas = false;
        } else if (entreAspas) {
            campo += c;
        } else if (c == u'"' && campo.trimmed().isEmpty()) {
            entreAspas = true;
            campo.clear();
        } else if (c == separador) {
            fechaCampo();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && seguinte == u'\n')
                ++i;
            fechaCampo();
            registros << std::exchange(campos, QStringList());
        } else {
            campo += c;
        }
    }
    if (entreAspas || !campo.isEmpty() || !campos.isEmpty()) {
        fechaCampo();
        registros << campos;
    }
    return registros;
}

class SupplierFileTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* modelo : {"PREMIER", "MODELO"})
            execProdutos("INSERT INTO pedidosModelosDiretos (modelo, email, obrigaAprovacao) VALUES (?, 'x@y.example', 0)",
                         {QString::fromLatin1(modelo)});
    }
    void TearDown() override
    {
        tela.reset();
        PurchasingTest::TearDown();
    }
    // The order screen of a new order of `origem`, shown and active.
    Pedido_Valida_Grid& abreTela(const QString& origem)
    {
        Parametro[0] = QStringLiteral("PEDIDO");
        Parametro[4] = origem;
        tela = std::make_unique<Pedido_Valida_Grid>();
        tela->show();
        QApplication::setActiveWindow(tela.get());
        return *tela;
    }
    // Where the quantity of a product's line shows on the main grid.
    QPoint quantidadeDe(int codigo)
    {
        QTableView* grade = tela->grade(Grid::Flex1);
        const QModelIndex celula = grade->model()->index(linha(tela->pedido(), codigo) - 1, kPedido);
        grade->scrollTo(celula);
        return grade->visualRect(celula).center();
    }
    // A click on the line's quantity, then its digits typed.
    void digita(int codigo, const QString& digitos)
    {
        QTableView* grade = tela->grade(Grid::Flex1);
        clickAt(grade->viewport(), quantidadeDe(codigo));
        typeKeys(grade, digitos);
    }
    // A double-click on the line's quantity, and in "Alterar Quantidade Sugerida" the quantity typed
    // over the one proposed, then Confirmar.
    void alteraNoDialogo(int codigo, const QString& quantidade)
    {
        whenModalShows([quantidade](QWidget* dialogo) {
            typeKeys(dialogo->findChild<QLineEdit*>("txt_NovaQuantidade"), quantidade);
            clickAt(dialogo->findChild<QPushButton*>("cmd_Confirmar"));
        });
        doubleClickAt(tela->grade(Grid::Flex1)->viewport(), quantidadeDe(codigo));
    }
    // FECHAR PEDIDO, "Enviar apenas os produtos em branco para o FORNECEDOR", CONFIRMAR, no mail.
    void confirmaAoFornecedor()
    {
        ui.answerInputBox(QString());
        clickAt(tela->findChild<QPushButton*>("CMD_FECHA_PEDIDO"));
        clickAt(tela->findChild<QRadioButton*>("OPT_FORNECEDOR"));
        clickAt(tela->findChild<QPushButton*>("CMD_CONFIRMA"));
    }
    bool confirmado() const { return tela->result() == QDialog::Accepted; }
    QStringList arquivosPedidos() const { return QDir(pasta.filePath("PEDIDOS")).entryList(QDir::Files); }

    TempProgramFolder pasta;
    std::unique_ptr<Pedido_Valida_Grid> tela;
};

// Descriptions and supplier codes as the head office's catalogue, another system sharing it or the
// new-product workbook left them, in both layouts: every line of the order is one record of the
// layout's fields, each value in its own field with its line ends and separators as blanks, and an
// opening quote no longer takes the rest of the file into one field. A quote inside an ordinary
// description stays as it is.
TEST_F(SupplierFileTest, EachValueIsOneFieldOfItsLineForACsvReader)
{
    const struct {
        int codigo;
        const char* descr;
        const char* codigoFornecedor;
        const char* descrLidaVirgula;
        const char* descrLidaPontoEVirgula;
        const char* codigoLido;
    } produtos[] = {
        {1, "RACAO PREMIUM\r\n8 Kg", "F-112", "RACAO PREMIUM  8 Kg", "RACAO PREMIUM  8 Kg", "F-112"},
        {2, "\"PETISCO SABOR CARNE", "F-\n220", "'PETISCO SABOR CARNE", "'PETISCO SABOR CARNE", "F- 220"},
        {3, "AREIA, FINA; 4 KG\rPERFUMADA", " \"F-330\"", "AREIA  FINA; 4 KG PERFUMADA", "AREIA, FINA  4 KG PERFUMADA", " 'F-330'"},
        {4, "COLEIRA 20\" AZUL", "F-440\n", "COLEIRA 20\" AZUL", "COLEIRA 20\" AZUL", "F-440 "},
    };
    const struct {
        const char* origem;
        QChar separador;
        int campos, campoCodigo, campoDescr;
    } layouts[] = {{"PREMIER", u',', 4, 0, 2}, {"MODELO", u';', 16, 3, 4}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.origem);
        const QString origem = QString::fromLatin1(layout.origem);
        execProdutos("DELETE FROM produtos");
        QStringList esperados;
        for (const auto& p : produtos) {
            produto(p.codigo, QString::fromUtf8(p.descr), origem, {{"codigo_fornecedor", QString::fromUtf8(p.codigoFornecedor)}});
            esperados << QString::fromUtf8(p.codigoLido) + u'|'
                             + QString::fromUtf8(layout.separador == u',' ? p.descrLidaVirgula : p.descrLidaPontoEVirgula);
        }
        abreTela(origem);
        for (const auto& p : produtos)
            digita(p.codigo, QString::number(p.codigo + 1));
        confirmaAoFornecedor();
        ASSERT_TRUE(confirmado()) << ui.prompts().join(" / ").toStdString();
        const QList<QStringList> registros =
            lidoComoCsv(fromWindows1252(fileContents(tela->pedido().arquivoFornecedor)), layout.separador);
        ASSERT_EQ(registros.size(), qsizetype(1 + std::size(produtos))) << "the header and one record a line";
        QStringList lidos;
        for (const QStringList& r : registros.mid(1)) {
            EXPECT_EQ(r.size(), layout.campos) << r.join(u'|').toStdString();
            lidos << r.value(layout.campoCodigo) + u'|' + r.value(layout.campoDescr);
        }
        lidos.sort();
        esperados.sort();
        EXPECT_EQ(lidos, esperados);
    }
}

// A fraction typed in "Alterar Quantidade Sugerida" where the file carries units: the comma layout
// cannot carry one (its reader takes the decimal comma for its separator), so CONFIRMAR refuses it
// before anything is recorded and the screen stays for the buyer to mend; a fraction of a box that
// makes whole units goes, and the ";" layout carries the fraction as shown.
TEST_F(SupplierFileTest, AFractionTheCommaLayoutCannotCarryIsRefusedBeforeAnythingIsRecorded)
{
    const struct {
        const char* origem;
        bool caixas;
        const char* digitado;
        const char* noArquivo; // empty: refused
    } casos[] = {
        {"PREMIER", false, "2,5", ""},
        {"PREMIER", true, "0,5", ",6,"},
        {"MODELO", false, "2,5", ";2,5un;"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.origem) + " " + c.digitado);
        const QString origem = QString::fromLatin1(c.origem);
        execProdutos("DELETE FROM produtos");
        execProdutos("TRUNCATE TelaPedido");
        QDir(pasta.filePath("PEDIDOS")).removeRecursively();
        produto(1, QStringLiteral("RACAO PREMIUM 15KG"), origem, {{"codigo_fornecedor", QStringLiteral("F-112")}});
        abreTela(origem);
        if (c.caixas)
            clickAt(tela->findChild<QCheckBox*>("Check1"));
        ui.clear();
        alteraNoDialogo(1, QString::fromLatin1(c.digitado));
        ASSERT_EQ(celula(tela->pedido(), 1, kPedido), c.digitado);
        confirmaAoFornecedor();
        if (*c.noArquivo) {
            EXPECT_TRUE(confirmado()) << ui.prompts().join(" / ").toStdString();
            EXPECT_TRUE(fileContents(tela->pedido().arquivoFornecedor).contains(c.noArquivo));
            continue;
        }
        EXPECT_EQ(ui.prompts(), QStringList{QString::fromUtf8("A quantidade de \"RACAO PREMIUM 15KG\" (2,5) não é um número inteiro de "
                                                              "unidades: o arquivo do fornecedor PREMIER só leva unidades inteiras.")});
        EXPECT_TRUE(ui.inputBoxes().isEmpty()) << "no mail offered";
        EXPECT_TRUE(tela->isVisible());
        EXPECT_FALSE(confirmado());
        EXPECT_TRUE(arquivosPedidos().isEmpty());
        EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidosFornecedores").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM TelaPedido").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidos").toInt(), 0);
        // Mended on the same screen, the order goes.
        alteraNoDialogo(1, QStringLiteral("3"));
        clickAt(tela->findChild<QPushButton*>("CMD_CONFIRMA"));
        EXPECT_TRUE(confirmado()) << ui.prompts().join(" / ").toStdString();
        EXPECT_TRUE(fileContents(tela->pedido().arquivoFornecedor).startsWith("COD FORNECEDOR,PEDIDO (UNIT)\r\nF-112,3,RACAO PREMIUM 15KG,"));
    }
}

} // namespace
