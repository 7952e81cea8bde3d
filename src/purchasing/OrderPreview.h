#pragma once
// One purchase order as the order preview screen (`Pedido_Valida_Grid`) holds it, without the window:
// the hand-over from the order manager, the model's rules, the texts of the screen's labels and the
// shared rows of its four grids, with the routines that fill them. The screen shows this state and
// wires its controls to these routines; tests drive them directly.
#include "purchasing/OrderManagerView.h"
#include "purchasing/OrderRows.h"
#include "purchasing/PriceFrame.h"
#include "purchasing/SavedOrderKey.h"

#include <QDateTime>
#include <QObject>
#include <QSqlQuery>
#include <functional>
#include <QString>
#include <optional>

namespace faunora {

class SqlSession;

// The special origins of the distribution centre.
inline const QString kOrigemCDFaunora = QStringLiteral("**CD FAUNORA**");
inline const QString kOrigemTemCDNaoTemLoja = QStringLiteral("**TemCD NaoTemLoja**");
inline const QString kOrigemFarmacia = QStringLiteral("FARMACIA");
inline const QString kLojaCD = QStringLiteral("CD");
inline const QString kLojaVerdalia = QStringLiteral("VERDALIA");

class OrderPreview : public QObject {
    Q_OBJECT
public:
    explicit OrderPreview(QObject* parent = nullptr);

    OrderRows& rows() { return *m_rows; }
    const OrderRows& rows() const { return *m_rows; }

    // The opening: takes over hand-over slots 0 to 4, sets up the grids' headers and builds the order
    // for its state.
    void abre();
    // The order's state as handed over ("PEDIDO", "RASCUNHO", "APROVAR", "ENVIADO", "CANCELADO").
    QString estado;
    QString filtroSalvo;     // slot 1: the saved order's condition text (shown, never run)
    QString mensagemStatus;  // slot 2
    QString chaveSalva;      // slot 3
    QString origem;          // slot 4: model, group or special origin
    std::optional<SavedOrderKey> pedidoSalvo; // the saved order's three values, read from slot 1

    // Texts of the screen's labels and boxes that the routines set and read.
    QString loja = QStringLiteral("Lbl_NomeLoja"); // lbl_NomeLoja: the store's nomeLive ("CD": the centre)
    QString email = QStringLiteral("Fornecedor");  // lbl_email
    QString pedidoMinimo = QStringLiteral("MinR$ 000,00"); // lbl_pedidoMinimo
    QString periodo = QStringLiteral("30");        // txt_periodo: stock days

    // The model's rules (CarregaParametrosFornecedor).
    bool forcaCD = false;
    bool soCaixa = false;
    bool aprovacao = false;
    bool lojaDireta = false;
    int preInaugura = 0;
    int novosProdutos = 0;   // new products of the model waiting for release

    // The status banner lbl_aviso_status.
    QString aviso = QStringLiteral("VISUALIZAÇÃO DE PEDIDO");
    bool avisoVisivel = false;
    bool avisoAprovacao = false; // the banner holds the approval notice (send options restricted)

    QString total = QStringLiteral("Total R$"); // lbl_custo
    bool totalAbaixoDoMinimo = false;           // both total labels in red
    bool modoCaixa = false;       // Check1 "CAIXA/FARDO": column 6 in boxes
    bool empenho = true;          // chk_empenho: the centre's own order keeps a negative free stock
    bool empenhoVisivel = false;
    bool edicaoHabilitada = true; // HabilitaEdicao
    bool recusaVisivel = false;   // opt_recusar
    bool carregado = false;
    bool historicoCarregado = false;

    // The routines of the opening, each over the whole order.
    void CarregaParametrosFornecedor();
    // False when the manager's weight filter is refused (the user was told; no line is listed).
    bool CarregaProdutos();
    void MarcaItensCD();
    void CarregaEstoqueCD();
    void CalculaGiro();
    void CarregaEstoqueLoja();
    void CarregaArquivoContagem();
    void HabilitaEdicao(bool habilita);

    // The suggestion for `dias` days of stock, then the totals.
    void CalculaSugestao(int dias);
    // The stock days of txt_periodo as a whole number (halves to even); a text that is no number of
    // -32768..32767 is refused with a message.
    std::optional<int> diasDoPeriodo() const;
    // "Recalcular": the suggestion for txt_periodo's days; false (nothing computed) when refused.
    bool Recalcular();
    void MarcaLinhas();
    void CalculaTotais();
    // The box switch: column 6 in boxes of column 16 ("0.0") or back in units (halves to even); a line
    // without units per box keeps its units.
    void setModoCaixa(bool caixas);
    // "Arredondar CX/FD": in box mode, each quantity to the whole box below or above by its tenths
    // against the threshold (the number txt_arredonda begins with); then the totals.
    void ArredondaCaixas(const QString& limiar);
    // The rate formulas of "Fórmula do Giro" over the months of giroLoja; false (nothing changed) when
    // a month box of a range is no month.
    enum class FormulaGiro { Media3, MediaPeriodo, Maxima3, MaximaPeriodo };
    bool RecalculaGiro(FormulaGiro formula, const QString& de, const QString& ate);
    // The older recalculation nothing calls (windows without their end, positive sales only,
    // substitutes added).
    bool CalculaGiroOpcao(FormulaGiro formula, const QString& de, const QString& ate);
    // Units sold per month, the current month and the six before it, into the history grid.
    void CarregaHistoricoGiro();
    // Quantities from the sheet "Sheet1" (CODIGO, QUANTIDADE) matched on barcode, supplier code or
    // ERP code, a later row winning; the whole sheet is read before any line changes. False (nothing
    // changed, the user told why) for a sheet that cannot be read.
    bool ImportaQuantidades(const QString& arquivo);
    // The price frame's save: the costs through AtualizaCustoCompra (which may refuse them), then
    // written back into the product's rows of the price grid and its cost cell.
    void SalvaPreco(const QString& codigo, const PriceBoxes& caixas);
    // The main grid (and at the centre its prices and monthly history) as "PEDIDO.CSV" lines.
    QStringList linhasDaExportacao();

    // A saved order (the three values of slot 1) into the grids, or its quantities laid over a list
    // rebuilt from current data; a line whose product is gone since comes back all the same.
    void CarregaPedidoSalvo();
    void AplicaPedidoSalvo();

    // "CONFIRMAR" with the send frame's option: the request lines of the centre's lines, the supplier
    // order file, the save in TelaPedido and the supplier mail, or nothing at all. False when the
    // user said No to cancelling or something was refused or failed (the user was told): the screen
    // stays open.
    enum class EnvioPedido { Tudo, Fornecedor, CD, Aprovacao, Rascunho, Recusa };
    bool Confirma(EnvioPedido opcao);
    // The two steps alone (the hidden buttons).
    bool EnviaAmarelosF9();
    bool ExportaPedidoFornecedor();
    QString arquivoFornecedor; // the supplier order file written last (the mail's attachment)
    // The saved order was sent, refused or saved again by another computer after this preview opened
    // it: the confirmation wrote nothing, the user was told, and the screen closes.
    bool tomadoPorOutro = false;

    bool lojaEhCD() const { return loja == kLojaCD; }

signals:
    // Labels, rules or flags changed: the screen shows them again.
    void changed();

private:
    struct LojaDoPedido {
        QString nomeLive;
        QString numLoja;
    };
    struct Envio {
        bool cd = false;
        bool fornecedor = false;
        bool salva = false;
        QString status;
    };
    struct ArquivoFornecedor {
        QString caminho;
        QStringList linhas;
        QList<QVariantList> registros; // pedidosFornecedores rows
    };
    // A confirmation whose COMMIT went and whose answer was lost: what it wrote, under which keys, so
    // that the next confirmation finds out whether it is in before it writes anything.
    struct EnvioIncerto {
        Envio envio;
        QString chaveUrl;     // its saved order's key (a save)
        QString arquivo;      // its supplier file, kept where it was named (a supplier order)
        bool temFornecedor = false;
    };
    bool executaEnvio(const Envio& envio);
    // The earlier confirmation whose answer was lost, as the server tells it now (waiting for its
    // commit while that is under way): true when it is in (told, and finished as a confirmation);
    // false when it is not (its file taken away) and the confirmation may write.
    bool envioIncertoGravado();
    // The outcome of a confirmation that is in: the messages, the file's name kept, the supplier mail.
    void concluiEnvio(const Envio& envio, const QString& arquivo, const QString& chaveUrl, bool temFornecedor);
    void avisaEnvioIncerto(const EnvioIncerto& incerto, const QString& causa);
    // A reopened draft or approval replaces its own saved lines (key, origin and store).
    bool substituiPedidoSalvo() const;
    // The claim of the saved order being replaced, inside the confirmation's transaction: its lines
    // go only while they are still in the state this preview opened them in. False when another
    // computer took the order first; true when there is no saved order to replace.
    bool tomaPedidoSalvo(SqlSession& db) const;
    void avisaPedidoJaTomado(SqlSession& db);
    std::optional<LojaDoPedido> lojaDoPedido(SqlSession& db) const;
    // A line the confirmation sends with a fraction of a unit where its destination takes whole units
    // only: told, and true; nothing is written then.
    bool recusaFracoes(const Envio& envio) const;
    void gravaPedidosDoCD(SqlSession& db, const LojaDoPedido& destino);
    ArquivoFornecedor montaArquivoFornecedor(const QDateTime& momento) const;
    // Writes every line in units under a new key (the lines it replaces were taken first), with
    // `chaveUrl`, made before the confirmation's first try.
    void GravaTelaPedido(SqlSession& db, const QDateTime& momento, const QString& status, const QString& chaveUrl,
                         bool* temFornecedor);
    void entregaEmail(const QString& chaveUrl);
    bool lePedidoSalvo(const std::function<void(const QSqlQuery&)>& linha);
    void preparaGrades();
    void abrePedidoNovo(const OrderManagerChoices& gerente);
    void abreAprovacao();
    // The main grid's product codes of the lines, each once.
    QStringList codigosDasLinhas() const;

    OrderRows* m_rows;
    std::optional<EnvioIncerto> m_envioIncerto;
};

// The 89 digits of a saved order's ChaveURL for its moment: the 14 of its date and time, then 75 random
// digits, so that the supplier's order page cannot be guessed from another order's.
QString novaChaveUrl(const QDateTime& momento);

// The number a cell's text begins with as the order's routines read figures they wrote themselves
// (pt-BR); a text that is no number reads 0.
double orderCellNumber(const QString& text);
// A number as the cells hold it: up to 15 significant digits, decimal comma.
QString orderCellText(double value);

} // namespace faunora
