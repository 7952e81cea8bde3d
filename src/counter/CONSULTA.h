#pragma once
// The counter screen of a store computer: price look-up by barcode or description, the coupon check,
// the promotions of the day, clinic messages, shortcuts to the store's tools, clock and banners.
#include "core/routines/LoyaltyFactors.h"
#include "counter/CounterTimers.h"

#include <QColor>
#include <QWidget>
#include <array>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QVBoxLayout;

namespace faunora {

struct CounterButton;  // a row of the counter's button table

class CONSULTA : public QWidget {
    Q_OBJECT
public:
    explicit CONSULTA(QWidget* parent = nullptr);
    ~CONSULTA() override;

    // Whole text file as text, each line preceded by CR LF; a file that cannot be read throws.
    static QString AbreArquivo(const QString& path);
    // "True" shows the product panel (when it has a description), anything else hides it.
    void ExibePainelPreco(const QString& visible);
    void CarregaListasPromocao();
    void CarregaMensagens();
    void TrocaBanner();
    // The staff time clock over the identifier typed in the search box (no control calls it).
    void RegistraPonto();

    int bannerNumber() const { return m_banner; }
    QTimer* timer(int number) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopStrip();
    void buildCentre();
    QVBoxLayout* serviceColumn();
    // A button of the table: its access check, the screen it opens and where the focus goes then.
    QPushButton* counterButton(const CounterButton& b);
    void buildOverlays();
    void buildBottom();
    void buildButtonRow();
    void buildHiddenPanel();
    void buildTimers();
    void loadScreen();

    bool previewKey(QKeyEvent* key);
    // Opens a screen after the access check of `code` (none for -1); false when refused.
    bool guardedOpen(int code, const QString& screen);
    void idleTick();          // Timer7
    void clockTick();         // Timer10
    void clinicTick();        // Timer8
    void blinkTick();         // Timer9
    void slideTick(int which);
    void webcamWatchTick();   // Timer15
    void webcamPictureTick(); // Timer16
    void webcamCloseTick();   // Timer17
    void setClinicLabelOpaque(bool opaque);
    // The clinic's three lights, each a square in its colour.
    void setLightColours(const std::array<QColor, 3>& colours);
    void readClinicMessage();
    void search();

    QLabel* m_clock;
    QLabel* m_store;
    QLabel* m_clinic;
    std::array<QLabel*, 3> m_lights{};
    QLineEdit* m_search;
    QLineEdit* m_coupon;
    QLabel* m_banner2;
    QLabel* m_idle;
    QLabel* m_webcam;
    QLabel* m_staffMessages;
    QWidget* m_centre;
    std::array<QTableWidget*, 3> m_lists{};
    std::array<QLabel*, 3> m_listCaptions{};
    QTableWidget* m_dbGrid;
    QLineEdit* m_txtGrid;
    QList<QWidget*> m_panelMain;   // Shape4 and Label7 items 0 to 3, Label8, Label10, Shape5, Image3
    QList<QWidget*> m_panelExtra;  // Label1, Label7(4), Label7(5)
    QLabel* m_description;         // Label7(2)
    std::array<QTimer*, 18> m_timers{};
    int m_banner = 1;
    bool m_clinicYellow = false;
    TenMinuteRefresh m_refresh;
    RegrasFidelidade m_regrasFidelidade;  // renewed with the promotion lists
};

} // namespace faunora
