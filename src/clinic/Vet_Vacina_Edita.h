#pragma once
// The item editor of the item list's current row: the row's fields; the entry day, observation and
// return day changed after "Editar"; the row deleted; a notice undone or recorded (Vet_Vacina_Avisa).
// Each of them only while the row is still the one the list showed: otherwise the editor says so and
// closes, and the list shows the rows as they stand.
#include "clinic/ItemLedger.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;

namespace faunora {

class Vet_Vacina_Edita : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Vacina_Edita(QWidget* parent = nullptr);

    // The notice boxes from the row as stored now (after the notice dialog wrote it); false when the
    // row is no longer the one shown.
    bool showNotice();

private:
    bool load(const QStringList& columns);
    void closeGone();
    void onEditar();
    void onSalvar();
    void onExcluir();
    void onCancelarAviso();
    void onAvisar();

    ShownItem m_item;
    QHash<QString, QLineEdit*> m_boxes; // by column
    QPushButton* m_salvar = nullptr;
    QPushButton* m_avisar = nullptr;
};

} // namespace faunora
