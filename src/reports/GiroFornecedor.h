#pragma once
// "Form5", the unattended run of mode "F": once shown, for every supplier model marked for the
// monthly report it fills `Flex1` with the model's turnover table (reports/GiroDoFornecedor.h), saves
// it as the model's workbook in the program folder and mails it to the model's address; three seconds
// after the last model `Timer1` ends the run. A mail that is not sent is logged and the run goes on.
#include <QDate>
#include <QWidget>

class QTableWidget;
class QTimer;

namespace faunora {

class GiroFornecedor : public QWidget {
    Q_OBJECT
public:
    explicit GiroFornecedor(QWidget* parent = nullptr);

    // The whole job: every model, then the timer. Returns the number of workbooks written.
    int geraRelatorios();

private:
    void preparaGrade(const QDate& hoje);
    void enviaModelo(const QString& modelo, const QString& email, const QDate& hoje);

    QTableWidget* Flex1;
    QTimer* Timer1;
};

} // namespace faunora
