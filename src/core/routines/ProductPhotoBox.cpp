/*
 * Keeps a picture box and an image surface in step: a photo is loaded into the surface at the
 * box's size, then drawn from there into the box. The constructor uses the same surface once to
 * paint the checkerboard and then empties it. Loading has to come before AjustaFoto, which draws
 * whatever the surface holds at that moment.
 */
#include "core/routines/ProductPhotoBox.h"

#include "core/routines/ProductPhoto.h"
#include "imaging/ImageHelpers.h"
#include "imaging/ImageSurface.h"
#include "imaging/PictureBox.h"

#include <QFileInfo>

namespace faunora {

namespace {

ColorRef colorRefOf(const QColor& colour) { return makeColor(colour.red(), colour.green(), colour.blue()); }

// The parent widget owns the new box; ProductPhotoBox holds a plain pointer and doesn't delete it.
PictureBox* newPhotoBox(QWidget* parent, const QRect& area, const QColor& back)
{
    auto* box = new PictureBox(parent);
    box->setObjectName(QStringLiteral("Picture1"));
    box->setBackColor(back);
    box->setGeometry(area);
    return box;
}

} // namespace

ProductPhotoBox::ProductPhotoBox(PictureBox* box) : m_box(box), m_surface(std::make_unique<ImageSurface>())
{
    if (m_surface->InitializeSurface(m_box->innerWidth(), m_box->innerHeight())) {
        m_surface->CreateCheckerBoard(32, 0xFFFFFF, colorRefOf(m_box->backColor()));
        m_surface->Render(m_box->hDC(), 0, 0, 0, 0, 0, 0, 0, 0, 100);
    }
    // The surface keeps no pixels until a photo arrives.
    m_surface->DestroySurface();
    // Has to follow the rendering: what is drawn by now becomes the background that clear()
    // restores.
    m_box->keepAsPicture();
    m_box->update();
}

ProductPhotoBox::ProductPhotoBox(QWidget* parent, const QRect& area, const QColor& back)
    : ProductPhotoBox(newPhotoBox(parent, area, back))
{
}

// Defined here because unique_ptr needs the complete ImageSurface to delete it, and the header
// only declares that class.
ProductPhotoBox::~ProductPhotoBox() = default;

void ProductPhotoBox::CarregaFoto(const QString& barcode)
{
    const QString path = productPhotoPath(barcode);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_box->clear(); // an empty box shows its checkerboard, whatever was shown before
        m_box->update();
        return;
    }
    // The result can be ignored: after a failed load the surface is empty, and AjustaFoto still
    // clears the previous photo.
    loadShown(path);
    AjustaFoto();
}

bool ProductPhotoBox::loadShown(const QString& path)
{
    const Picture picture =
        ImageHelpers::PictureFromHandle(ImageHelpers::ReadPictureFile(path, QSize(m_box->innerWidth(), m_box->innerHeight())), 1);
    if (m_surface->LoadPicture_StdPicture(&picture))
        return true;
    // Drops what an earlier photo left, so that a later AjustaFoto cannot draw it again.
    m_surface->DestroySurface();
    return false;
}

void ProductPhotoBox::AjustaFoto()
{
    const int boxWidth = m_box->innerWidth();
    const int boxHeight = m_box->innerHeight();
    int width = 0;
    int height = 0;
    m_surface->ScaleImage(boxWidth, boxHeight, width, height, 0);
    // Integer division rounds down: a photo 150 wide in a box of 201 gets left = 25, with 26
    // pixels free on the right.
    const int left = (boxWidth - width) / 2;
    const int top = (boxHeight - height) / 2;
    m_box->clear();
    // Rendering about the centre takes the halves off again, so the photo starts at (left, top).
    m_surface->Render(m_box->hDC(), left + width / 2, top + height / 2, width, height, 0, 0, 0, 0, 100, true, true,
                      nullptr, -1, 0, 0, true);
    m_box->update();
}

} // namespace faunora
