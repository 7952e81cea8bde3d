// The catalogue's tools of the collector-file screen's "Controles" frame, reached by name: each takes
// the window that calls it as its host (its caption shows the row in work) and ends with its own
// message. A cancelled file dialog ends a tool with nothing written.
#include "catalogue/NewProductImport.h"
#include "catalogue/PriceChangeFile.h"
#include "catalogue/SheetImports.h"
#include "catalogue/SheetTools.h"
#include "core/routines/WorkbookExport.h"
#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "platform/Workbook.h"

namespace faunora {

namespace {

// The sheet name is fixed for all the imports below; step 2 of kInstrucoes has staff rename their
// sheet to it.
const QString kSheet = QStringLiteral("Sheet");

// Turns the host window into the progress callback the imports take. The callback holds the bare
// pointer, so the host has to outlive the run.
EmTrabalho legenda(QWidget* host)
{
    return [host](const QString& texto) { mostraLinha(host, texto); };
}

// Runs `ferramenta` on the sheet "Sheet" of the workbook the user picks.
void comPlanilha(QWidget* host, const QString& titulo, const std::function<void(const Workbook&)>& ferramenta)
{
    // The file is chosen before executaFerramenta starts, so a cancelled dialog ends here without
    // a workbook being opened.
    const QString arquivo = escolhePlanilha(host);
    if (arquivo.isEmpty())
        return;
    // Opening happens inside the callable, so a workbook that can't be opened fails within
    // executaFerramenta, under the tool's title. The workbook is a temporary that lives until
    // ferramenta returns; a tool must not keep a reference to it or to its sheet.
    executaFerramenta(titulo, [&] { ferramenta(Workbook::open(arquivo)); });
}

void atualizaProdutos(QWidget* host)
{
    comPlanilha(host, QStringLiteral("Atualiza Produtos GDI"), [host](const Workbook& pasta) {
        // The import hands back a result object, of which the refused rows go into the closing
        // message; the category and dimension imports below return that list directly.
        const ResultadoImportacao r = importaProdutosNovos(pasta.sheet(kSheet), legenda(host));
        MsgBox(mensagemFinal(QStringLiteral("Atualização concluida!"), r.recusadas));
    });
}

// Staff name their columns after this text, so a header that changes in the import has to change
// here as well. The literal holds accented letters and is therefore read with fromUtf8 where it is
// shown.
const char* const kInstrucoes =
    "Antes de executar essa operação, voce deve preparar a planilha do fornecedor da seguinte forma:\r\n"
    "\r\n"
    "1-Salvar o arquivo com a extensão '.XLS' (Excel 97-2003)\r\n"
    "2-Definir o nome da Planilha para 'Sheet'\r\n"
    "3-Definir o nome da coluna de Codigo de Barras para 'Código de Barras'\r\n"
    "4-Definir o nome da coluna de Preço de Custo para 'CustoBASE'\r\n"
    "5-Definir o nome da coluna de DESCONTO para 'CustoDESCONTO'\r\n"
    "6-Definir o nome da coluna de IPI para 'CustoIPI'\r\n"
    "7-Definir o nome da coluna de MVA para 'CustoMVA'\r\n"
    "8-Definir o nome da coluna de Frete para 'CustoFRETE'\r\n"
    "9-Definir o nome da coluna de Preço de Venda para 'Preço Venda'\r\n"
    "10-Criar uma coluna 'RETORNO' na planilha para Verificar as alterações\r\n"
    "11-Garantir que o cabeçalho seja a primeira linha da planilha, e que não tenha celulas mescladas.\r\n"
    "\r\n"
    "12-O Custo Final e Mkup não precisa ser colocado na planilha, pois o sistema Calcula sozinho\r\n"
    "\r\n"
    "Tudo certo com o Arquivo? Pronto para processar? ";

// Works in three stages: staff confirm that the sheet is prepared, the import changes the prices,
// and the result of each row goes to a separate copy. It doesn't use comPlanilha because it needs
// the path of the chosen file as well, to name that copy.
void planilhaPreco(QWidget* host)
{
    // "No" is the default button, so pressing Enter by reflex does not start a price change. Any
    // answer but "Yes" ends the tool before a file is asked for.
    if (MsgBox(QString::fromUtf8(kInstrucoes), vbYesNo + vbDefaultButton2 + vbInformation) != vbYes)
        return;
    const QString arquivo = escolhePlanilha(host);
    if (arquivo.isEmpty())
        return;
    executaFerramenta(QStringLiteral("Planilha de Preço Fornecedor"), [&] {
        const Workbook pasta = Workbook::open(arquivo);
        const WorkbookSheet& folha = pasta.sheet(kSheet);
        // From here on prices may have changed, and nothing below takes them back. The returned
        // texts are the only record of each row's result until the copy is written.
        const QStringList retornos = importaPrecosFornecedor(folha, legenda(host));
        const QString copia = arquivoDeRetorno(arquivo);
        // The workbook itself is not written: the results go to an .xlsx copy beside it, its sheet
        // named as the import reads it, so the copy can be imported again.
        try {
            ExportaPlanilha(folhaComRetorno(folha, retornos), copia);
        } catch (const std::runtime_error& e) {
            // The prices are in; only the copy is missing, and staff learn why.
            MsgBox(QStringLiteral("Atualização concluida, mas o resultado de cada linha não foi gravado.\r\n\r\n")
                       + QString::fromUtf8(e.what()),
                   vbOKOnly + vbExclamation, QStringLiteral("Planilha de Preço Fornecedor"));
            // Leaves the callable here, because the message below names a copy that was not
            // written. Failures of the opening or of the import are not caught by this handler and
            // go on to executaFerramenta.
            return;
        }
        MsgBox(QStringLiteral("Atualização concluida!\r\n\r\nResultado de cada linha em ") + copia);
    });
}

void planilhaCategorias(QWidget* host)
{
    comPlanilha(host, QStringLiteral("Planilha Categorias"), [host](const Workbook& pasta) {
        const QStringList recusadas = importaCategorias(pasta.sheet(kSheet), legenda(host));
        MsgBox(mensagemFinal(QStringLiteral("Inclusão de Categorias concluida!"), recusadas));
    });
}

void planilhaDimensoes(QWidget* host)
{
    comPlanilha(host, QStringLiteral("Planilha Dimensões"), [host](const Workbook& pasta) {
        const QStringList recusadas = importaDimensoes(pasta.sheet(kSheet), legenda(host));
        MsgBox(mensagemFinal(QStringLiteral("Atualização de Dimensões concluida!"), recusadas));
    });
}

// Writes the pending price changes to a text file and reports one of three outcomes. With 0
// written and none outside the layout there was nothing pending. With 5 written and 2 outside, the
// message names the file and then lists the 2. With 0 written and 2 outside, it says that none
// fitted and lists them.
void exportaAlteracoesPreco(QWidget* host)
{
    const QString arquivo = chooseSaveFile(host, {true, QStringLiteral("Salvar Alterações de Preço"), programFolder(),
                                                  nomeArquivoAlteracoes(Agora()), QStringLiteral("Texto (*.txt)")},
                                           QStringLiteral("txt"));
    if (arquivo.isEmpty())
        return;
    const ExportacaoAlteracoes r = exportaAlteracoes(arquivo);
    if (r.escritas == 0 && r.foraDoLeiaute.isEmpty()) {
        MsgBox(QStringLiteral("Não existe pendencias para alterações de Preço"));
        return;
    }
    // The plus signs bind tighter than the conditional, so the path and the column positions
    // belong to the second branch only and are left out when nothing was written.
    QString texto = r.escritas == 0 ? QStringLiteral("Nenhuma alteração coube no leiaute do arquivo.")
                                    : QStringLiteral("Exportado para ") + arquivo
                                          + QStringLiteral("\r\rCampos do Live [VENDA]: 1-14  //  16-22  // 32-41"
                                                           "\r\rCampos do Live [CUSTO]: 1-14  //  24-30  // 32-41");
    if (!r.foraDoLeiaute.isEmpty())
        texto += QStringLiteral("\r\n\r\nPendentes (fora do leiaute: código de barras de 10 a 14 caracteres, valores"
                                " abaixo de 10000):\r\n")
            + r.foraDoLeiaute.join(QStringLiteral("\r\n"));
    MsgBox(texto);
}

} // namespace

// Ties each tool to the name its callers use. The names are plain strings compared at run time, so
// a changed name has to be changed at the callers too; the compiler won't notice a mismatch.
void registerCatalogueTools()
{
    registraFerramenta(QStringLiteral("cmd_AtualizaExcelProdutos"), atualizaProdutos);
    registraFerramenta(QStringLiteral("cmd_PlanilhaPreco"), planilhaPreco);
    registraFerramenta(QStringLiteral("cmd_Categorias"), planilhaCategorias);
    registraFerramenta(QStringLiteral("cmd_Dimensoes"), planilhaDimensoes);
    // This entry and "cmd_Sub" run no import themselves; they open a screen by the name under
    // which registerScreens_catalogue registers it.
    registraFerramenta(QStringLiteral("cmd_UnidadeFator"),
                       [](QWidget* host) { openScreenModal(QStringLiteral("Valida_Arquivo_Produtos"), host); });
    registraFerramenta(QStringLiteral("cmd_Sub"),
                       [](QWidget* host) { openScreenModal(QStringLiteral("Valida_Arquivo_Sub"), host); });
    registraFerramenta(QStringLiteral("ExportaAlteracoesPreco"), exportaAlteracoesPreco);
}

} // namespace faunora
