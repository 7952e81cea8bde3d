#pragma once
// The item editor of the item list's current row: the row's fields; the entry day, observation and
// return day changed after "Editar"; the row deleted; a notice undone or recorded (Vet_Vacina_Avisa).
#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;

namespace faunora {

class Vet_Vacina_Edita : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Vacina_Edita(QWidget* parent = nullptr);

    // The notice boxes from the row as stored now (after the notice dialog wrote it).
    void showNotice();

private:
    void load(const QStringList& columns);
    void onEditar();
    void onSalvar();
    void onExcluir();
    void onCancelarAviso();
    void onAvisar();

    qint64 m_item = 0;
    QHash<QString, QLineEdit*> m_boxes; // by column
    QPushButton* m_salvar = nullptr;
    QPushButton* m_avisar = nullptr;
};

} // namespace faunora
