#pragma once
// "Pré-Visualização": the purchase-order preview that the order manager opens for a new or a saved
// order. It shows one OrderPreview: the products of one origin for one store in four grids that share
// their rows (lines, prices, monthly history, classifiers), with the centre's and the store's stock,
// the sales rate and the quantities.
#include "purchasing/OrderRows.h"
#include "purchasing/PriceFrame.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace faunora {

class OrderGridModel;
class OrderPreview;
class ProductPhotoBox;

class Pedido_Valida_Grid : public QDialog {
    Q_OBJECT
public:
    explicit Pedido_Valida_Grid(QWidget* parent = nullptr);
    ~Pedido_Valida_Grid() override;

    OrderPreview& pedido() { return *m_pedido; }
    QTableView* grade(Grid grid) const { return m_grades[int(grid)]; }
    ProductPhotoBox& caixaFoto() { return *m_foto; }

    // Handlers of the buttons and boxes (public so that tests can drive them as a click does).
    void importa();
    void exporta();
    void alternaGiro();
    void calculaFormulaGiro();
    void alternaPrecos();
    void abreQuadroPreco(int linha);
    void salvaPreco();
    void FechaQuadroPreco();
    void fechaPedido();
    void cancelaEnvio();
    void confirma();

    // The product photos (OrderPhotos.cpp).
    void alternaFoto();                        // "IMAGEM"
    void MostraFoto(const QString& codBarra);  // the barcode's photo file, or an empty box
    void DesenhaFoto();                        // the loaded photo fitted in the box, centred
    bool atualizaFoto();                       // "Atualiza Foto Item": false when the fetch failed
    void atualizaTodasFotos();                 // "Atualiza Todas Fotos": stops at the first failure
    void avisaFotoErrada();                    // "Avisar Erro de Foto"
    void abreFotoDoItem();                     // double-click on the photo: the photo window
    // Loads a photo file into the box's surface and draws it when `desenha` is not 0 (for trying photos).
    void TestaFoto(const QString& arquivo, int desenha);

    // Keys, clicks and searches over the grids (PreviewKeys.cpp). The key handlers return whether
    // the key was taken.
    bool liberado() const { return m_liberado; }
    bool Form_KeyDown(int key);
    bool Flex1_Tecla(int key, const QString& texto);
    void Flex1_DblClick();
    void Flex_Classificadores_DblClick();
    // A click on a grid brings the others to its line.
    void acompanha(Grid origem);
    void Label4_Click();
    void Label9_DblClick();
    void lbl_NomeLoja_Click();

private:
    // The window's Load: the order is built from the hand-over, then the look of the controls.
    void Load();
    // Puts the order's labels, rules and flags into the controls.
    void mostraPedido();
    void mostraAviso();

    void criaControles();
    void criaCabecalho();
    void criaGrades();
    void criaLegendaEBuscas();
    void criaDetalheEBotoes();
    void criaQuadroEnvio();
    void criaQuadroGiro();
    void criaQuadroPreco();
    void criaQuadroFoto();
    QTableView* criaGrade(Grid grid, const QString& nome, const QRect& onde);
    void ligaControles();
    void ligaFotos();
    QString codBarraDaLinha(int linha) const;
    // Shows `painel` in the side panel, or hides it when it was shown; the other panes of the panel
    // are hidden and the main grid narrows beside it.
    void alternaPainel(QWidget* painel);
    void recalculaQuadroPreco();
    PriceBoxes caixasDePreco() const;
    QLineEdit* caixaDeTexto(const char* nome) const;
    // The controls "FECHAR PEDIDO" locks while the send frame is open.
    void habilitaFerramentas(bool habilita);
    void ligaEdicao();
    void Flex1_EnterCell();
    void mostraDetalhe();
    // The main grid's current line (1 = the first product; 0 without lines).
    int linhaAtual() const;
    int colunaAtual() const;
    void vaiPara(int linha, int coluna);
    void desbloqueia();
    void pedeLiberacao();
    void ordena();
    void abreCadastro();
    void abreComProduto(const char* tela);
    bool alteraGiro(int linha);
    void copia(const QString& texto);
    void busca(int coluna, const QString& texto, bool maiusculas);

    OrderPreview* m_pedido;
    OrderGridModel* m_modelos[kGridCount] = {};
    QTableView* m_grades[kGridCount] = {};
    QLabel* m_loja = nullptr;
    QLabel* m_origem = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_aviso = nullptr;
    QLabel* m_avisoCaixa = nullptr;
    QLabel* m_cadastroNovo = nullptr;
    QLabel* m_minimo = nullptr;
    QLabel* m_total = nullptr;
    QLineEdit* m_periodo = nullptr;
    QCheckBox* m_caixa = nullptr;
    QCheckBox* m_empenho = nullptr;
    QGroupBox* m_envio = nullptr;
    QRadioButton* m_optTudo = nullptr;
    QRadioButton* m_optFornecedor = nullptr;
    QRadioButton* m_optAprova = nullptr;
    QRadioButton* m_optRecusar = nullptr;
    QGroupBox* m_quadroPreco = nullptr;
    QGroupBox* m_quadroGiro = nullptr;
    QWidget* m_quadroFoto = nullptr;
    std::unique_ptr<ProductPhotoBox> m_foto;
    bool m_liberado = false;   // the unlock code was given (until the screen closes)
    bool m_celulaNova = false; // the current cell was just entered: a typed digit replaces its text
};

} // namespace faunora
