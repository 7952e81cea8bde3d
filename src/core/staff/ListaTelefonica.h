#pragma once
// The phone book window: a read-only grid of the contacts by name, a search by part of the name, and
// six boxes to add, change and delete contacts under the two-mode editing convention.
#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace faunora {

class RecordSet;
class RecordSetModel;
class TwoModeEditing;

class ListaTelefonica : public QDialog {
    Q_OBJECT
public:
    explicit ListaTelefonica(QWidget* parent = nullptr);
    ~ListaTelefonica() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void reload(qint64 currentId = -1);
    void showCurrent();
    bool hasCurrent() const;
    void startEntry(bool isNew);
    void endEntry();
    void onNovo();
    void onEditar();
    void onSalvar();
    void onCancelar();
    void onApagar();
    void onPesquisar();
    void onGridRow(int row);

    void tellNotSaved();

    std::unique_ptr<RecordSet> m_list;
    QString m_search;
    qint64 m_editingId = -1;   // the contact being changed; -1 for a new one
    // The contact being changed as the window showed it (a copy of the list at its row), which the
    // save writes over only while the file still holds it so (the search may read the list anew
    // meanwhile); none once a save found it changed.
    std::unique_ptr<RecordSet> m_shown;
    QList<QLineEdit*> m_boxes; // name, company, three phones, e-mail
    QLineEdit* m_searchBox = nullptr;
    QTableView* m_grid = nullptr;
    RecordSetModel* m_model = nullptr;
    TwoModeEditing* m_modes = nullptr;
};

} // namespace faunora
