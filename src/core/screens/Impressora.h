#pragma once
// The printer chooser: the store's own printers first (all of them on request), and the number of
// copies. Answers in Parametro: 18 the copies text, 19 "OK" or "CANCELAR", 20 the printer name.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace faunora {

class Impressora : public QDialog {
    Q_OBJECT
public:
    explicit Impressora(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildPrinterList(QWidget* frame);
    void buildCopiesAndButtons(QWidget* frame);
    void fillList();
    void ok();
    void cancel();
    bool copiesAreValid();
    void copiesKeyPressed();

    QListWidget* m_list = nullptr;
    QCheckBox* m_all = nullptr;
    QLineEdit* m_copies = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace faunora
