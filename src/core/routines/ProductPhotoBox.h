#pragma once
// The photo box of the product screens (the catalogue's record and photo screens, the kiosk's price
// screen, the purchase-order preview): a picture box showing the product's photo file fitted and
// centred over a checkerboard, drawn by a surface of the image library that the box keeps while
// its screen is open.
#include <QColor>
#include <QString>
#include <memory>

class QRect;
class QWidget;

namespace faunora {

class ImageSurface;
class PictureBox;

class ProductPhotoBox {
public:
    // Prepares the box: a checkerboard of 32-pixel squares in white and the box's back colour
    // becomes its picture, which clearing the box brings back.
    explicit ProductPhotoBox(PictureBox* box);
    // Makes the screen's box itself, `Picture1` in `area` of `parent`, in the forms' light beige
    // (&H00DBE7FB) unless the screen has its own back colour.
    ProductPhotoBox(QWidget* parent, const QRect& area, const QColor& back = QColor(0xFB, 0xE7, 0xDB));
    ~ProductPhotoBox();
    ProductPhotoBox(const ProductPhotoBox&) = delete;
    ProductPhotoBox& operator=(const ProductPhotoBox&) = delete;

    // Shows the barcode's photo file. No file (or a barcode that cannot name one) empties the box,
    // which shows its checkerboard again; a file the image library refuses leaves the box cleared
    // rather than showing the previous product's photo.
    void CarregaFoto(const QString& barcode);
    // Loads a picture file into the surface at the size the box shows it (what covers the box with its
    // proportions kept): a camera's photo never takes its whole size in memory. False, the surface
    // emptied, when the file is no picture the library reads.
    bool loadShown(const QString& path);
    // Draws the loaded photo as large as the box allows with its proportions kept, centred (an odd
    // spare pixel to the right and bottom).
    void AjustaFoto();

    PictureBox* box() const { return m_box; }
    ImageSurface& surface() const { return *m_surface; }

private:
    PictureBox* m_box;
    std::unique_ptr<ImageSurface> m_surface;
};

} // namespace faunora
