#pragma once
// "Etiquetas de Gondolas": the store's list of shelf labels. Products come from the search screen
// (with their promotion, loyalty and wholesale prices); the list prints in one go, each row in the
// label of its promotion type, and can be saved under a name.
#include <QDialog>

class QGroupBox;
class QTableView;

namespace faunora {

class ListaEtiquetas;

class GONDOLA1 : public QDialog {
    Q_OBJECT
public:
    explicit GONDOLA1(QWidget* parent = nullptr);

    ListaEtiquetas& list() { return *m_list; }

private:
    void buildControls();
    void buildButtons();
    void buildLoadPanel();
    void include();
    void addInstalmentRow();
    void deleteRow();
    void save();
    void print();
    void showPromotions();
    void showPriceChanges();
    void finish();
    void openSavedList();

    ListaEtiquetas* m_list;
    QTableView* m_grid = nullptr;
    QGroupBox* m_loadPanel = nullptr;
};

} // namespace faunora
