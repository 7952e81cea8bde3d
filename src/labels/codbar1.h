#pragma once
// "Impressão de Código de Barras": the barcode label queue. Products found by the start of their
// description are queued three labels at a time with their EAN-13 check digit; the printer and the
// quantity are asked, and the label strip prints the queue.
#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace faunora {

enum class PriceLine;

class codbar1 : public QDialog {
    Q_OBJECT
public:
    explicit codbar1(QWidget* parent = nullptr);

    // F10 or "F10 - &Filtrar / Buscar": the products whose description begins with the typed text.
    void search();
    // "&Imprimir": the product of the result grid's current row queued three times, then the print step.
    void queueAndPrint();
    // Label rows in the queue.
    int queuedLabels() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildFields();
    void buildOptions();
    void buildHiddenControls();
    void printStep();
    void showInternalCodes();
    void finish();
    void PreparaImpressao();
    // A quantity that is a whole number of at least 1, or 0 (with a message) when the answer is refused.
    int quantity(const QString& answer);
    bool checkDigitAgrees(const QString& barcode, const QString& product);
    bool dropShortCodes();
    void clearQueueAndFields();
    PriceLine priceLine() const;
    void showMonths();
    // Procedures kept from the design that no control reaches.
    void showGroomingDetail();
    void sampleCode39();
    void sampleEan13();

    QTableWidget* m_results = nullptr;
    QTableWidget* m_queue = nullptr;
    QLineEdit* m_code = nullptr;        // Text1, the barcode's first 12 characters
    QLineEdit* m_digit = nullptr;       // Text2
    QLineEdit* m_product = nullptr;     // Text8
    QLineEdit* m_description = nullptr; // Text3
    QLineEdit* m_price = nullptr;       // Text10
    QLineEdit* m_startColumn = nullptr; // Text4
    QLineEdit* m_startRow = nullptr;    // Text5
    QLineEdit* m_months = nullptr;      // txt_val
    QLabel* m_monthsCaption = nullptr;  // lbl_val
    QLabel* m_monthsUnit = nullptr;     // lbl_val_meses
    QRadioButton* m_printPrice = nullptr;
    QRadioButton* m_printExpiry = nullptr;
    QImage m_sample; // the screen's own drawing surface of the samples
};

} // namespace faunora
