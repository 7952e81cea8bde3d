#pragma once
#include "core/routines/PromotionsOfDay.h"
#include "promotions/PromotionPosters.h"

#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QTableWidget;

namespace faunora {

class PictureBox;
class ProductPhotoBox;

// "Promoções": the store's promotions in force today, started today and ending today (shown by the
// shelf-label list). A double-click on a promotion in force whose poster was made fetches its two
// posters and puts the chosen one on the clipboard, drawn over a checkerboard at the size of its box.
class PromocoesAtivas : public QDialog {
    Q_OBJECT
public:
    explicit PromocoesAtivas(QWidget* parent = nullptr);
    ~PromocoesAtivas() override;

    void CarregaPromocoes();
    void BaixaCartaz(const QString& id);
    void MostraCartaz();
    void MostraCartazA4();

    // The two drawing surfaces (never shown: their images go to the clipboard).
    PictureBox* picture1() const { return m_picture1.get(); }
    PictureBox* pictureA4() const { return m_pictureA4.get(); }

private:
    void fillGrid(PromotionList list, const PromotionsOfDay& rows);
    void posterOfRow(int row);
    bool copyPoster(PosterKind kind, const QString& path, const QString& notice);

    std::array<QTableWidget*, 3> m_grids{};
    std::array<QLabel*, 3> m_titles{};
    // The boxes before the surfaces that draw on them, so the surfaces go first.
    std::unique_ptr<PictureBox> m_picture1, m_pictureA4;
    std::unique_ptr<ProductPhotoBox> m_sheet, m_a4;
};

} // namespace faunora
