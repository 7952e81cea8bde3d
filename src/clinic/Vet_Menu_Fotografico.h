#pragma once
// The photographic reports of the pet of Parametro(0), last changed first; opens the report editor on
// a new report or on the chosen one. Modeless.
#include <QWidget>
#include <memory>

class QTableView;

namespace faunora {

class RecordSet;

class Vet_Menu_Fotografico : public QWidget {
    Q_OBJECT
public:
    explicit Vet_Menu_Fotografico(QWidget* parent = nullptr);
    ~Vet_Menu_Fotografico() override;

private:
    void novo();
    void abrir(int row);
    void openEditor();

    std::unique_ptr<RecordSet> m_reports;
    QTableView* m_grid = nullptr;
};

} // namespace faunora
