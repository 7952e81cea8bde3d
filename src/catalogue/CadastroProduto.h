#pragma once
#include "catalogue/ProductSave.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSqlRecord;
class QTreeWidget;
class QTreeWidgetItem;

namespace faunora {

class GridRowSource;
class ProductPhotoBox;

// "Cadastro Produto": the head office's editor of one product: ERP data, cost components and prices,
// loyalty class, supplier, dimensions, online-shop and app settings; steps through a list or the
// order preview's grid, and releases newly registered products of a supplier model one by one.
// Opening contract: Parametro(0) a product code, Parametro(1) the origin ("PEDIDOS", or nothing).
class CadastroProduto : public QDialog {
    Q_OBJECT
public:
    explicit CadastroProduto(QWidget* parent = nullptr);
    ~CadastroProduto() override;

    void CarregaProduto();
    void pesquisa();       // F10
    void anterior();
    void proximo();
    bool salvar();
    void desfazer();
    void liberar();
    void ProximoNaoLiberado();
    void CalculaCusto();
    void CalculaFidelidade();
    void CarregaCategorias();
    void CarregaCategoriasProduto();
    void associaCategoria(QTreeWidgetItem* item);  // double-click in Tree1
    void removeCategoria();                        // double-click in List_CategoriaEcommerce
    void atualizaFoto();                           // "Foto"
    ProductPhotoBox& foto() const { return *m_foto; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* campo(QWidget* frame, const char* name, const QString& label, QRect at, int maxLength = 0);
    QComboBox* lista(QWidget* frame, const char* name, const QString& label, QRect at, int maxLength);
    QCheckBox* marca(QWidget* frame, const char* name, const QString& caption, QRect at);
    void montaTopo();
    void montaProduto();
    void montaPreco();
    void montaFornecedor();
    void montaDimensoes();
    void montaEcommerce();
    void montaAplicativo();
    void ligaCalculos();
    void teclas();

    void CarregaCombos();
    void mostraProduto(const QSqlRecord& r);
    void limpaProduto();
    void mostraAguardando(int quantidade);
    void carrega(); // CarregaProduto and the product's categories
    void abreVista(const QString& tela);
    void copia(const QString& texto);
    void pintaLinhaInativa();
    void vaiParaLinha(GridRowSource* grade, int linha);
    TelaProduto tela() const;
    void guarda(const GuardaProduto& g);

    QString texto(const char* name) const;
    void poe(const char* name, const QString& text);

    QHash<QString, QLineEdit*> m_boxes;
    QComboBox *m_grupo, *m_modelo, *m_fidelidade, *m_corredor, *m_subCorredor;
    QCheckBox *m_inativo, *m_programar, *m_integra, *m_bloqueado, *m_rappi;
    QLabel *m_aguardando, *m_origem;
    QLabel *m_lblVenda, *m_lblCompra, *m_lblConfig4, *m_lblVendaFidelidade, *m_lblUnidade;
    QPushButton *m_liberar, *m_anterior, *m_proximo;
    QListWidget* m_lista;
    QTreeWidget* m_arvore;
    QListWidget* m_categorias;
    std::unique_ptr<ProductPhotoBox> m_foto;
    GuardaProduto m_guarda;
    bool m_carregado = false;
    QString m_chaveGravacao; // the key of a save of the values loaded or saved last
    bool m_aberto = false;
};

} // namespace faunora
