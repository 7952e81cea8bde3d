#pragma once
// The four amounts of a grooming job confirmed when the pet arrives: service value, knot fee,
// hydration and other services, each as its units and its cents. In: Parametro(10) the current
// service value; out: Parametro(10) to (13) as typed ("49,50"), on a valid confirmation only.
#include <QDialog>

class QLineEdit;

namespace faunora {

class frm_Valor : public QDialog {
    Q_OBJECT
public:
    explicit frm_Valor(QWidget* parent = nullptr);

private:
    QLineEdit* addAmountRow(int row, const QString& caption, const QString& name, const QString& centsName,
                            int maxLength);
    bool teclas(class QKeyEvent* key);
    void confirma();

    QList<QLineEdit*> m_valores; // Text2, Text5, Text7, Text9
    QList<QLineEdit*> m_centavos; // Text3, Text4, Text6, Text8
};

// Whether the four typed amounts may be confirmed: all numbers, and not all zero. A text that is no
// number sends the cursor back to the first box.
enum class ConfirmacaoValores { Aceita, NaoNumerico, TodosZero };
ConfirmacaoValores confereValores(const QStringList& textos);

} // namespace faunora
