#pragma once
// "Pesquisa": the product picker of the shelf-label list. A typed barcode adds its product at once; the
// start of a description lists the products in the grid, from which they are added one at a time; a
// list of barcodes can be imported from a text file or a workbook. With "Ziduvor" ticked the products
// come from the partner's price sheet instead of the product table.
#include "labels/IncluiProduto.h"
#include "labels/LabelProductSources.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QTableWidget;

namespace faunora {

class ListaEtiquetas;

class GONDOLA2 : public QDialog {
    Q_OBJECT
public:
    // Products go into `list` (the open list screen's); without one, into a list of the screen's own.
    explicit GONDOLA2(QWidget* parent = nullptr, ListaEtiquetas* list = nullptr);
    ~GONDOLA2() override;

    void FiltraProduto();
    // Imports the list file at `path` (what "Importar Arquivo" does after its dialog and message).
    void importFile(const QString& path);

protected:
private:
    void buildControls();
    bool keyPreview(QKeyEvent* key);
    void focusSearchBox();
    void sheetModeToggled(bool on);
    void importList();
    void ImportaLista(const QStringList& entries);
    // One barcode: the product added, or "Codigo não encontrado".
    void addByBarcode(const QString& barcode);
    // One description: the grid filled and focused, or "Produto não encontrado".
    void listByDescription(const QString& text);
    void addCurrentGridRow();
    // Adds the product the hidden fields hold when the key is the space bar (nothing calls it).
    void addOnSpace(int keyAscii);
    void setFields(const ProdutoEtiqueta& product);
    ProdutoEtiqueta fields() const;
    void includeFields();
    void warn(const QString& text);

    ListaEtiquetas* m_list;
    std::optional<PriceSheet> m_sheet;
    QLineEdit* m_search = nullptr;
    QCheckBox* m_sheetMode = nullptr;
    QTableWidget* m_grid = nullptr;
    QList<QLineEdit*> m_fields; // Text2 .. Text6, Text8, Text9, Text10
};

} // namespace faunora
