#pragma once
// The item list of the pet of Parametro(0): its ledger rows filtered by the beginning of the
// description and by pending notices, in one of three orders; new items through the item entry, the
// current row through the item editor.
#include "clinic/PetSummary.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableView;

class QObject;

namespace faunora {

class RecordSet;
class RecordSetModel;

// The ledger's columns as the item lists show them ("DATA", "DESCRICAO", "PROXIMA", ... "HORA").
RecordSetModel* makeItemModel(QObject* parent);

class Vet_Vacina : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Vacina(QWidget* parent = nullptr);
    ~Vet_Vacina() override;

    int rowCount() const;

private:
    bool onKey(QKeyEvent* event);
    ItemOrder order() const;
    void select(std::unique_ptr<RecordSet> rows);
    void reselect();
    void filterTyped();
    void addItem();
    void openEditor();
    void followCurrentRow();

    int m_pet = 0;
    std::unique_ptr<RecordSet> m_rows;
    RecordSetModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QCheckBox* m_pending = nullptr;
    QLineEdit* m_filter = nullptr;
    QRadioButton* m_orders[3] = {};
};

} // namespace faunora
