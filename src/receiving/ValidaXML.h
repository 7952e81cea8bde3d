#pragma once
// `ValidaXML`, the supplier invoice check: lists the NF-e files waiting in "nfe", reads them into
// the invoice grid, checks each item against the catalogue and the open supplier orders and, while
// "Check1" (`CHK_NOTIFICA`) is ticked, records each invoice, moves its file to "NFE\Processado" and
// tells the buyers about one with differences. Started by the unattended run ("XA") it
// processes the whole folder while it loads and ends the run five seconds later. While recording is
// on, a run holds the check's turn at the server (receiving/VezDaConferencia.h): a second run at the
// same time is told and reads nothing, and a run whose turn went stops before its next file. An invoice
// that another check recorded after this screen read its file (the unattended run: at any time) is not
// recorded again (receiving/GravaNota.h): the file is treated as processed, as is a second file of an
// invoice the run itself recorded. A file a run leaves in its folder (not well-formed, nested too
// deep, no invoice or no access key, not recorded, not moved), and one treated as processed, is named
// in the run log and in the run's closing message.
//
// The buyer's actions on a checked invoice (export, catalogue updates, NOTIFICA, PROCESSADO, single
// files) work on the same grid, labels, counts and file through the members below.
#include "receiving/NfeReader.h"
#include "receiving/NotaGrid.h"
#include "receiving/ValidaItensNota.h"

#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class QTimer;

namespace faunora {

class ListaPastas;
class NotaGridModel;
class VezDaConferencia;

class ValidaXML : public QWidget {
    Q_OBJECT
public:
    explicit ValidaXML(QWidget* parent = nullptr);
    ~ValidaXML() override;

    // "Processa Lista": every file of the list, each read once in the run.
    void processaLista();
    // "Processa um de cada Vez": from the selected file to the last one the list had when it began.
    void processaUmDeCada();
    // Reads the file selected in the list into a cleared grid (with the item check).
    void processaSelecionado();

    // Reads `arquivoXML` into the grid from `linhaInicialNota` on and checks its items (with the
    // record, the notice and the move while `CHK_NOTIFICA` is ticked).
    void LeXmlNota();
    // Checks the rows from `linhaInicialNota` on; while `CHK_NOTIFICA` is ticked, decides, records,
    // moves and notifies.
    void ValidaItensNota();
    // Records every item row of the grid (see receiving/GravaNota.h); RefusedInput when a cell is bad
    // or a matched order line was taken meanwhile, GravadaPorOutra when another check recorded the
    // invoice since the grid's file was read, GravadaNestaConferencia when the run under way did.
    int GravaNota(const QString& status);
    // Moves `arquivoXML` to the processed folder (asking first while `perguntaMover` holds and the run
    // is attended), then reads the file list again. False when the move failed: its reason is said in
    // a box, or given in `falha` for the caller to say.
    bool MoveProcessado(QString* falha = nullptr);

    // "Exporta Excel": the grid's columns 0 to 33 into a ";"-separated file chosen in a save dialog.
    void ExportaCSV();
    // Supplier data of products from a workbook chosen in an open dialog (see receiving/FornecedorPlanilha.h).
    // No control of the screen starts it.
    void AtualizaFornecedorPlanilha();

    NotaGrid& grade() { return m_grade; }
    const ContagemNota& contagem() const { return m_contagem; }
    // Shows what changed in the grid.
    void mostraGrade();
    // The folder the file list shows, and its files read again (no entry selected).
    QString pastaListada() const;
    void leLista();

    QString arquivoXML;       // the file to read next, or read last
    int linhaInicialNota = 1; // the first grid row of the invoice being read
    bool perguntaMover = true;

private:
    void montaTela();
    void montaRotulos(QBoxLayout* coluna);
    QBoxLayout* montaColunaEsquerda();
    QTableView* montaGrade();
    void mostraRotulos();
    // Cuts the grid back to its header row.
    void limpaGrade();
    void selecionaArquivo(const QString& nome);
    // One file read into a cleared grid, then the catalogue's tax columns while `CHK_PISCOFINS` is ticked.
    void leUmArquivo(const QString& caminho);
    void leSelecionado();
    // Runs a reading of files holding the check's turn while recording is on (a second run is told
    // and reads nothing), then says which files stayed or another check took. A turn lost on the way
    // stops the reading (LockLost) before its next file or record, or at its end.
    void leNaVez(const std::function<void()>& leitura);
    void leListaInteira();
    void leUmDeCada();
    // The bytes of `arquivoXML`; nothing (the file noted as stayed) when they cannot be read whole.
    std::optional<QByteArray> conteudoDaNota();
    // The file `arquivoXML` stays where it is: named with why in the run log and, at the run's end,
    // in its closing message.
    void anotaNaoLido(const QString& motivo);
    // The file `arquivoXML` is treated as processed without a recording of its own: another check's (it
    // recorded the invoice, or moved the file; `lista` m_porOutra), or another file of an invoice this
    // run recorded (m_jaGravadas). Named the same way, apart from the files that stayed.
    void anotaTratado(QStringList& lista, const QString& motivo);
    // The same, and the file goes as a processed one does.
    void trataComoProcessado(QStringList& lista, const QString& motivo);
    void avisaNaoLidos();
    QString proximoNaoLido(const QStringList& lidos) const;
    void gradeClicadaDuasVezes();
    // The record of the invoice in the grid: a refusal is said in a box (the buyer's buttons), or
    // noted for the run's closing message (a run over files).
    std::optional<int> gravaOuAvisa(const QString& status);
    std::optional<int> gravaNaConferencia(const QString& status);
    // The latest recording before a file is read (see ultimaGravacao, receiving/GravaNota.h).
    int marcaDaLeitura() const;
    // Whether `arquivoXML` has left its folder for the processed one.
    bool movidoPorOutra() const;
    // The file of a processed invoice leaves the folder; a failure is noted as a file that stayed. A
    // file another check moved meanwhile did not stay: `seOutraMoveu`, when given, names it.
    void moveNaConferencia(const QString& seOutraMoveu);
    void enviaAviso(const QString& aviso);
    // The buyer's actions on the invoice in the grid (ValidaXMLAcoes.cpp).
    // The single files go under the list runs in `esquerda`, the rest in the row under the grid.
    void montaAcoes(QBoxLayout* esquerda);
    void abreArquivo();
    void atualizaCustoDaNota();
    void atualizaIpiDaNota();
    void atualizaNcmDaNota();
    void notifica();
    void processado();
    // Whether the grid holds at most one invoice; when it holds several, says that `acao` needs one.
    bool umaNotaSo(const QString& acao);
    // The catalogue's tax columns from the grid ("CST PIS/COFINS/vCredICMS"), also after every reading
    // while `CHK_PISCOFINS` is ticked; the rows it leaves out go to the run log.
    void atualizaTributosDoCadastro();

    NotaGrid m_grade;
    NotaRotulos m_rotulos;
    ContagemNota m_contagem;
    QString m_arquivoDaNota; // the file whose invoice the grid holds; empty while it holds none
    QStringList m_naoLidos;  // "name: why" of the run's files that stayed in their folder
    QStringList m_porOutra;  // "name: what" of the run's files that another check recorded or moved
    QStringList m_jaGravadas; // "name: what" of the run's files of an invoice it had recorded from another file
    QSet<int> m_gravadasNaVez; // the recordings (idNFE) of the run under way
    // The latest recording when the grid's first file was read; the grid's own recording moves it on.
    // Unset while the grid holds nothing read.
    std::optional<int> m_lidaApos;
    const VezDaConferencia* m_vez = nullptr; // the run's turn, confirmed before each file and each record

    QLabel* m_chave = nullptr;
    QLabel* m_numero = nullptr;
    QLabel* m_cnpj = nullptr;
    QLabel* m_razaoSocial = nullptr;
    QLabel* m_destCnpj = nullptr;
    QLabel* m_destRazaoSocial = nullptr;
    QLabel* m_destEndereco = nullptr;
    QCheckBox* m_notifica = nullptr;
    QCheckBox* m_pedido = nullptr;
    QCheckBox* m_pisCofins = nullptr;
    ListaPastas* m_pastas = nullptr;
    QListWidget* m_arquivos = nullptr;
    QTableView* m_flex = nullptr;
    QBoxLayout* m_acoes = nullptr; // the row of the buttons that act on the invoice in the grid
    NotaGridModel* m_modelo = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace faunora
