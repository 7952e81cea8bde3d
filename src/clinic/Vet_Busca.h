#pragma once
// The clinic search: a client and pet found by client name, pet name or phone, handed back to the
// main screen in Parametro(0) (client, 0 when cancelled) and Parametro(1) (pet, 0 for none).
#include "clinic/ClinicSearch.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace faunora {

class Vet_Busca : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Busca(QWidget* parent = nullptr);

    SearchMode mode() const { return m_mode; }
    int currentRow() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool onKey(QKeyEvent* event);
    void setMode(SearchMode mode);
    void reload();
    void search();
    void choose(bool byDoubleClick);

    SearchMode m_mode = SearchMode::PetName;
    QVector<SearchRow> m_rows;
    QLineEdit* m_text = nullptr;
    QRadioButton* m_options[3] = {};
    QStandardItemModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
};

} // namespace faunora
