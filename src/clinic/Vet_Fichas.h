#pragma once
// The payment guide of the pet of Parametro(0): open items are drawn on the guide one by one (each
// with its Code 39 barcode and subtotal, at most eight) and marked billed; the guide with its total
// is printed after the printer chooser answers "OK".
#include "clinic/PaymentGuide.h"

#include <QDialog>

class QLabel;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace faunora {

class GuideSheet;

class Vet_Fichas : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Fichas(QWidget* parent = nullptr);

    int rowPosition() const { return m_row; }
    int itemCount() const { return m_count; }
    double total() const { return m_total; }

    void AdicionaItem(int listRow);
    void AdicionaTodos();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildHeader();
    void buildControls();
    QLabel* headerLabel(const QString& name, const QString& text, const QRect& place, double pointSize = 9.75);
    void loadItems();
    void showPet();
    bool guideIsFull();
    void drawItem(const GuideItem& item);
    bool billItem(int listRow);
    void totalizar();
    void fecharSemImprimir();

    int m_pet = 0;
    double m_total = 0;
    short m_row = kGuideFirstRow;
    short m_count = 0;
    QVector<GuideItem> m_items;
    GuideSheet* m_sheet = nullptr;
    QStandardItemModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QRadioButton* m_all = nullptr;
    QHash<QString, QLabel*> m_labels;
};

} // namespace faunora
