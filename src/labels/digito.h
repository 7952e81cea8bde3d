#pragma once
// "Calculo de Dígito": the next EAN-13 code of the chain's own series with its check digit, recorded
// against the product it is issued for (table CODIGOS of the local file CodBar).
#include <QDialog>

class QLineEdit;

namespace faunora {

// The next code of the series: the last issued (in the order they were issued) plus one; the series'
// first code, 789362480005, when none was issued yet.
QString nextInternalCode();

class digito : public QDialog {
    Q_OBJECT
public:
    explicit digito(QWidget* parent = nullptr);

    // "Criar": records the proposed code for the typed product and proposes the next one.
    void create();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void proposeNext();

    QLineEdit* m_code;     // Text1
    QLineEdit* m_digit;    // Text2
    QLineEdit* m_internal; // Text3
};

} // namespace faunora
