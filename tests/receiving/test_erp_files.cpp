// The files for the ERP: folder and name of each kind (the test clock names them), the field orders,
// the 11-character code rule, fields kept whole, and the bytes written.
#include "CollectorTest.h"
#include "receiving/ArquivosERP.h"

#include <QFile>

using namespace faunora;
using namespace faunora::test;

namespace {

// No count file is read here: the rows are filled by hand in column order, so the tests see
// exactly what arquivoERP makes of each cell. The "OK" and "0" in the ninth column reach none of
// the lines expected below.
class ErpFiles : public CollectorTest {
protected:
    // A grid of two rows: an 11-character code with a description holding ";" and a line break, and a
    // 13-character code.
    static GradeContagem grade(const QString& origem = "Deposito", const QString& destino = kLoja1)
    {
        GradeContagem g;
        g.origem = origem;
        g.destino = destino;
        LinhaContagem a;
        a.texto = {"2", "2", "78910001001", "RAÇÃO; NÃO\r\nTEM", "20,00", "18", "10,00", "23091000", "OK", ""};
        LinhaContagem b;
        b.texto = {"1", "", "7891000100202", "PETISCO", "8,90", "FF", "4,50", "", "0", ""};
        g.linhas = {a, b};
        return g;
    }
};

TEST_F(ErpFiles, EachKindHasItsFolderAndName)
{
    struct Caso {
        TipoOperacao tipo;
        QString origem, destino, digitado, pasta, nome;
    };
    // The test clock, 15 March 2026 at 10:07, opens each name. For an inventory "Deposito Norte"
    // is enough to select DEPOSITO, while entries and transfers want exactly "Deposito", capital
    // included, and a sale uses CSV_VENDA even from there. Slashes and backslashes are dropped
    // from typed text and store names, so "../a/b\c" becomes "..abc" and adds no folder level.
    const Caso casos[] = {
        {TipoOperacao::Inventario, kLoja1, kLoja1, "PRATELEIRA 3", "", "26-03-15_10-07_INV_PRATELEIRA 3_.csv"},
        {TipoOperacao::Inventario, "Deposito Norte", kLoja1, "", "DEPOSITO", "26-03-15_10-07_INV__.csv"},
        {TipoOperacao::Inventario, kLoja1, kLoja1, "../a/b\\c", "", "26-03-15_10-07_INV_..abc_.csv"},
        {TipoOperacao::Entrada, "Deposito", kLoja1, "", "DEPOSITO\\CSV_ENTRADA", "26-03-15_10-07_ENTRA_Deposito_LJ01 CENTRO.csv"},
        {TipoOperacao::Entrada, "Deposito Norte", kOutroFornecedor, "", "CSV_ENTRADA",
         "26-03-15_10-07_ENTRA_Deposito Norte_Outro (Fornecedor).csv"},
        {TipoOperacao::Entrada, "deposito", kLoja1, "", "CSV_ENTRADA", "26-03-15_10-07_ENTRA_deposito_LJ01 CENTRO.csv"},
        {TipoOperacao::Transferencia, "Deposito", kLoja2, "", "DEPOSITO\\CSV_TRANSF",
         "26-03-15_10-07_TRANS_Deposito_LJ02 JARDIM_CFOP_5409.csv"},
        {TipoOperacao::Transferencia, "LJ/01", "LJ\\02", "", "CSV_TRANSF", "26-03-15_10-07_TRANS_LJ01_LJ02_CFOP_5409.csv"},
        {TipoOperacao::Venda, "Deposito", kOutroFornecedor, "", "CSV_VENDA",
         "26-03-15_10-07_VENDA_Deposito_Outro (Fornecedor)_CFOP_5405.csv"},
    };
    for (const Caso& c : casos) {
        const ArquivoERP a = arquivoERP(grade(c.origem, c.destino), escolhas(c.tipo, c.origem, c.destino, {}), Agora(), c.digitado);
        EXPECT_EQ(a.pasta, c.pasta) << c.nome.toStdString();
        EXPECT_EQ(a.nome, c.nome);
    }
}

TEST_F(ErpFiles, FieldOrdersAndTheElevenCharacterRule)
{
    const auto linhas = [](TipoOperacao tipo) {
        return arquivoERP(grade(), EscolhasColetor{{}, "Deposito", kLoja1, tipo, {}, {}}, Agora(), "X").linhas;
    };
    // The 11-character code gains a leading zero, 78910001001 to 078910001001, and the
    // 13-character one is left alone. Each ";", CR and LF becomes one space, so "; " and the line
    // break both end up as two spaces.
    EXPECT_EQ(linhas(TipoOperacao::Inventario),
              (QStringList{"CODIGO;DESCR;QUANT", "078910001001;RAÇÃO  NÃO  TEM;2", "7891000100202;PETISCO;1"}));
    // Empty cells keep their separators: "FF;;" closes a row that has neither Qtd NF nor NCM.
    EXPECT_EQ(linhas(TipoOperacao::Entrada),
              (QStringList{"Código;Qtdade;Custo;Produto;Preço;TR;Qtd NF;NCM",
                           "078910001001;2;10,00;RAÇÃO  NÃO  TEM;20,00;18;2;23091000",
                           "7891000100202;1;4,50;PETISCO;8,90;FF;;"}));
    EXPECT_EQ(linhas(TipoOperacao::Transferencia),
              (QStringList{"Código;Qtdade;Custo;Produto;Preço;TR;NCM", "078910001001;2;10,00;RAÇÃO  NÃO  TEM;20,00;18;23091000",
                           "7891000100202;1;4,50;PETISCO;8,90;FF;"}));
    // A sale is the exception to the zero rule: the 11 characters go out as they are.
    EXPECT_EQ(linhas(TipoOperacao::Venda).mid(1, 1), QStringList{"78910001001;2;10,00;RAÇÃO  NÃO  TEM;20,00;18;23091000"});

    GradeContagem vazia = grade();
    vazia.linhas.clear();
    // A grid without rows still yields its header line.
    EXPECT_EQ(arquivoERP(vazia, EscolhasColetor{{}, kLoja1, kLoja1, TipoOperacao::Inventario, {}, {}}, Agora()).linhas,
              QStringList{"CODIGO;DESCR;QUANT"});
}

TEST_F(ErpFiles, WrittenInTheirFoldersInTheWindowsCodePage)
{
    const ArquivoERP a = arquivoERP(grade(), escolhas(TipoOperacao::Entrada, "Deposito", kLoja1, {}), Agora());
    QString motivo;
    const QString caminho = gravaArquivoERP(a, &motivo); // DEPOSITO and its CSV_ENTRADA do not exist yet
    ASSERT_FALSE(caminho.isEmpty()) << motivo.toStdString();
    EXPECT_EQ(caminho, QDir::toNativeSeparators(home.filePath("DEPOSITO/CSV_ENTRADA/" + a.nome)));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The literal is split after \xF3 because a hex escape takes every hex digit that follows and
    // would swallow the "d" of "digo".
    EXPECT_TRUE(bytes.startsWith("C\xF3" "digo;Qtdade;Custo;Produto;Pre\xE7o;TR;Qtd NF;NCM\r\n"));
    // One byte for each accented letter is the mark of Windows-1252; UTF-8 would write two.
    EXPECT_TRUE(bytes.contains(";RA\xC7\xC3O  N\xC3O  TEM;"));
    // The header and two rows make 3 line ends, the last line having its own; the break inside the
    // description must not add a fourth.
    EXPECT_EQ(bytes.count("\r\n"), 3);
}

} // namespace
