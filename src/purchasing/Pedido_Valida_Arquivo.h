#pragma once
// The order manager "Gerenciador de Pedidos", the window of mode "E": the buyer picks a supplier
// model or a product group, sets the filters and options and starts a new order in the preview,
// which reads these choices while it builds the order. Its panels list the last orders of a model and
// the orders waiting for approval, reopen them in the preview and start the batch approval; "Fotos"
// fetches the photos of recently changed products.
#include "purchasing/OrderManagerData.h"
#include "purchasing/OrderManagerView.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace faunora {

class Pedido_Valida_Arquivo : public QWidget, public OrderManagerView {
    Q_OBJECT
public:
    explicit Pedido_Valida_Arquivo(QWidget* parent = nullptr);

    OrderManagerChoices orderManagerChoices() const override;
    const ManagerStore& loja() const { return m_loja; }

    // "Novo Pedido": the new order in the preview, with the filters' defaults shown meanwhile.
    void cmd_Pedido_Click();
    // "...": the count file.
    void Command1_Click();
    // F10: a model typed by the buyer, added to the list in use for this run only.
    void digitaModelo();
    // "Fotos": the photos of products changed in the last days asked.
    void cmd_BuscaFoto_Click();
    // The store's stock replaced from the sheet named in txt_URL; no control starts it.
    void AtualizaEstoquePlanilha();

    // The panels (OrderManagerPanels.cpp).
    void CarregaUltimosPedidos();
    void CarregaPendentesAprovacao();
    void visualizaUltimo();
    void visualizaPendente();
    void copiaLink(int linha);
    void abreLote();

private:
    void criaControles();
    void criaArquivoEOpcoes();
    void criaListas();
    void criaFiltros();
    void criaPainelUltimos();
    void criaPainelAprovar();
    void ligaControles();
    void ligaPaineis();
    void carregaListas();
    void mostraRevisao();

    QListWidget* listaEmUso() const;
    // The selected entry of a list (empty without one), and its model.
    static QString entradaDaLista(const QListWidget* lista);
    static QString chaveDaLista(const QListWidget* lista);
    void clicaLista(const QListWidget* lista);
    void VerificaCadastrosNovos();
    OrderFilters filtros() const;
    void mostraFiltros(const OrderFilters& f);
    // Slots 0 to 4 for the selected row of a panel's grid, then the preview; false without a row.
    bool visualiza(QTableWidget* grade, const QString& modelo);

    ManagerStore m_loja;
    QString m_arquivoContagem; // the file dialog's kept name
    QString m_modeloUltimos;   // the model whose last orders the panel shows

    QLineEdit* txt_URL = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* opt_Live = nullptr;
    QRadioButton* Opt_Cod = nullptr;
    QRadioButton* Opt_CodQtd = nullptr;
    QRadioButton* Opt_QtdCod = nullptr;
    QRadioButton* Opt_Fornecedor = nullptr;
    QRadioButton* Opt_Grupo = nullptr;
    QListWidget* List_Origem = nullptr;
    QListWidget* List_Origem_Grupo = nullptr;
    QLineEdit* txt_Filtro = nullptr;
    QLineEdit* txt_Filtro2 = nullptr;
    QLineEdit* txt_Filtro3 = nullptr;
    QGroupBox* Opt_CD = nullptr;
    QCheckBox* chk_CD_ForaLista = nullptr;
    QRadioButton* opt_CD_modelo = nullptr;
    QCheckBox* chk_lista = nullptr;
    QCheckBox* chk_VERDALIA = nullptr;
    QGroupBox* frm_UltimosPedidos = nullptr;
    QTableWidget* FlexPedidos = nullptr;
    QGroupBox* frm_Aprovar = nullptr;
    QTableWidget* FlexAprovar = nullptr;
    QRadioButton* opt_OrderData = nullptr;
};

} // namespace faunora
