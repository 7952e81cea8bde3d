#pragma once
// The kiosk's promotions carousel: today's promotions of the store, six tiles a page, paged with two
// arrows, closed by the back button or after 30 seconds without a touch on the background or an
// arrow.
#include <QDialog>

#include <array>

class QLabel;
class QTimer;

namespace faunora {

class TouchZone;
struct PromotionTile;

class TOTEM_PROMOS : public QDialog {
    Q_OBJECT
public:
    explicit TOTEM_PROMOS(QWidget* parent = nullptr);

    int page() const { return m_page; }

protected:
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Tile {
        QLabel* photo;
        QLabel* produto;
        QLabel* arg1;
        QLabel* arg2;
    };
    void buildTile(int index);
    void loadPage();
    void fillTile(Tile& tile, const PromotionTile& promotion);
    void restartTimer();
    void next();
    void previous();

    std::array<Tile, 6> m_tiles{};
    TouchZone* m_avanca = nullptr;
    QTimer* m_timer = nullptr;
    short m_page = 0;
};

} // namespace faunora
