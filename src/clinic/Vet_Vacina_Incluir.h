#pragma once
// Adds one item to the pet of Parametro(0), step by step: the item found in the clinic's catalogue,
// quantity and unit value, whether and when a return is due, an observation; then one ledger row and
// the client's return reminders.
#include "clinic/ClinicItems.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace faunora {

class Vet_Vacina_Incluir : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Vacina_Incluir(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QGroupBox* buildSearch();
    QGroupBox* buildItem();
    QGroupBox* buildReturn();
    QGroupBox* buildInterval();
    QGroupBox* buildObservation();
    bool onKey(QKeyEvent* event);
    void search();
    void chooseItem();
    void quantityEntered();
    void valueEntered();
    void setReturn(bool due);
    void chooseInterval(int days);
    void chooseOtherInterval();
    void save();
    void askCancel();
    void reach(QGroupBox* frame, QWidget* focus);

    int m_pet = 0;
    QVector<CatalogueItem> m_catalogue;
    std::optional<CatalogueItem> m_item;
    std::optional<bool> m_returnDue;
    std::optional<QDate> m_returnDate;

    QLineEdit* m_search = nullptr;
    QStandardItemModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QCheckBox* m_atacado = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_name = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_value = nullptr;
    QPushButton* m_sim = nullptr;
    QPushButton* m_nao = nullptr;
    QList<QPushButton*> m_intervals;
    QLineEdit* m_observation = nullptr;
    QLabel* m_hint = nullptr;
    QHash<QWidget*, QString> m_hints;
    QGroupBox* m_itemFrame = nullptr;
    QGroupBox* m_returnFrame = nullptr;
    QGroupBox* m_intervalFrame = nullptr;
    QGroupBox* m_observationFrame = nullptr;
};

} // namespace faunora
