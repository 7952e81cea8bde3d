/*
 * Lists a store's promotions of the day in three grids and copies a promotion's poster to the
 * clipboard. One index runs through PromotionList, kLooks, the grids and their titles, so their
 * orders must agree. A double-click in the first grid goes through posterOfRow to BaixaCartaz,
 * which fetches the posters and asks for the paper through the shared Parametro[0]. copyPoster
 * then loads the file into an off-screen box, draws it and copies the box's image.
 */
#include "promotions/PromocoesAtivas.h"

#include "core/ProcessContext.h"
#include "core/routines/ProductPhotoBox.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "imaging/ImageSurface.h"
#include "imaging/PictureBox.h"
#include "platform/Clock.h"
#include "platform/DocumentOpener.h"
#include "platform/FontFaces.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "promotions/PromotionPosters.h"
#include "promotions/PromotionRegister.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTableWidget>

namespace faunora {

namespace {

const QString kTituloCartaz = QStringLiteral("Cartaz Promoção");
const QColor kAtivasYellow(255, 255, 0);
const QColor kPosterBack(251, 231, 219);

// The widths of the original, with room for whole dates in today's font.
const FlexColumn kAtivasColumns[] = {
    {"COD", 700},  {"DESCRICAO", 4000}, {"TIPO", 3100},  {"'X'", 800},    {"'Y'", 800},
    {"'Z'", 900},  {"Inicio", 1300},    {"Final", 1300}, {"Cartaz", 900}, {"", 0},
};
// Both numbers are places in kAtivasColumns and in the cells of fillGrid. The last column has no
// width and carries the promotion's id for the double-click.
constexpr int kCartazColumn = 8, kIdColumn = 9;

struct GridLook {
    const char* grid;
    const char* label;
    const char* title; // followed by the count and ")"
    QColor colour;
    int top, height;
};
// Each grid starts 450 below its title: the first runs from 540 to 6495, just above the second
// title at 6570.
const GridLook kLooks[3] = {
    {"Flex1", "Label14", "Promoções Vigentes (", QColor(0, 0, 192), 90, 5955},
    {"Flex2", "Label15", "Ativas Hoje (", QColor(0, 128, 0), 6570, 1365},
    {"Flex3", "Label16", "Encerram Hoje (", QColor(255, 0, 0), 8460, 1365},
};

// The box gets no parent, so the returned pointer is its sole owner. Its size, given in twips, is
// the area the poster is drawn into.
std::unique_ptr<PictureBox> posterBox(const char* name, int width, int height)
{
    auto box = std::make_unique<PictureBox>();
    box->setObjectName(QString::fromLatin1(name));
    box->setBackColor(kPosterBack);
    box->resize(twips(width), twips(height));
    return box;
}

} // namespace

PromocoesAtivas::PromocoesAtivas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PromocoesAtivas"));
    setWindowTitle(QStringLiteral("Promoções"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(14505), twips(10485));
    for (int i = 0; i < 3; ++i) {
        const GridLook& look = kLooks[i];
        m_titles[i] = makeLabel(this, QString(), QString::fromLatin1(look.label));
        m_titles[i]->setFont(windowsFont(QStringLiteral("Arial Black"), 15.75));
        m_titles[i]->setStyleSheet(QStringLiteral("color: %1;").arg(look.colour.name()));
        m_titles[i]->setGeometry(twipsRect(180, look.top, 7000, 420));
        m_grids[i] = makeFlexGrid(this, QString::fromLatin1(look.grid), kAtivasColumns, twipsRect(180, look.top + 450, 14145, look.height));
        m_grids[i]->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grids[i]->setWordWrap(false); // one line per promotion, long wordings cut short
    }
    // The other two grids have no such connection, so a double-click there fetches nothing.
    connect(m_grids[0], &QTableWidget::cellDoubleClicked, this, [this](int row, int) { posterOfRow(row); });
    // True tells the preview that the key is used up; other keys get false and go on to the
    // focused widget.
    installKeyPreview(this, [this](QKeyEvent* key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        reject();
        return true;
    });

    CarregaPromocoes();
    m_picture1 = posterBox("Picture1", 12045, 12660);
    m_pictureA4 = posterBox("PictureA4", 11955, 16845);
    // The photo box prepares a box with the 32-pixel checkerboard and draws an image fitted and centred.
    m_sheet = std::make_unique<ProductPhotoBox>(m_picture1.get());
    m_a4 = std::make_unique<ProductPhotoBox>(m_pictureA4.get());
}

// Defined here because the header just declares PictureBox and ProductPhotoBox, and deleting them
// through unique_ptr needs the full types.
PromocoesAtivas::~PromocoesAtivas() = default;

void PromocoesAtivas::CarregaPromocoes()
{
    // The three lists come in the order of PromotionList, from one call with one date, so the
    // grids agree on what today is.
    const std::array<PromotionsOfDay, 3> lists = loadPromotionsOfDay(Hoje(), numLoja);
    for (int i = 0; i < 3; ++i)
        fillGrid(PromotionList(i), lists[i]);
}

void PromocoesAtivas::fillGrid(PromotionList list, const PromotionsOfDay& rows)
{
    QTableWidget* grid = m_grids[int(list)];
    grid->setRowCount(0);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const PromotionOfDay& p = rows[r];
        // The order is that of the columns: the poster's "Sim" or "Não" must stay at 8 and the id
        // at 9, where posterOfRow looks for them.
        const QString cells[] = {p.codigo, p.descricao, promotionTypeDescription(p.tipo), p.arg1, p.arg2, p.arg3,
                                 p.inicio, p.final, p.cartaz ? QStringLiteral("Sim") : QStringLiteral("Não"), p.id};
        for (int c = 0; c < int(std::size(cells)); ++c) {
            QTableWidgetItem* item = cellShownWholeOnHover(cells[c]);
            if (p.cartaz && c <= kCartazColumn)
                item->setBackground(kAtivasYellow);
            grid->setItem(r, c, item);
        }
    }
    // The title in kLooks ends with an open bracket, so three rows give "Ativas Hoje (3)".
    m_titles[int(list)]->setText(QString::fromUtf8(kLooks[int(list)].title) + QString::number(rows.size()) + u')');
}

void PromocoesAtivas::posterOfRow(int row)
{
    QTableWidget* grid = m_grids[0];
    const QTableWidgetItem* cartaz = grid->item(row, kCartazColumn);
    // The shown word decides: a row whose poster was not made, or a missing cell, ends here
    // without a message.
    if (!cartaz || cartaz->text() != QLatin1String("Sim"))
        return;
    // A second double-click must not start another fetch while this one and its dialogs are
    // running. The guard opens the grid again on early returns and exceptions too.
    grid->setEnabled(false);
    const auto enabled = qScopeGuard([grid] { grid->setEnabled(true); }); // a failed write too
    BaixaCartaz(grid->item(row, kIdColumn)->text());
}

void PromocoesAtivas::BaixaCartaz(const QString& id)
{
    const std::optional<int> number = wholeNumber(id);
    if (!number) {
        MsgBox(QStringLiteral("Código de promoção inválido: \"%1\".").arg(id), vbOKOnly + vbExclamation, kTituloCartaz);
        return;
    }
    if (const PosterFetch fetched = fetchPosters(*number); !fetched) {
        MsgBox(fetched.message, vbOKOnly + vbExclamation, kTituloCartaz);
        return;
    }
    // Clears what an earlier screen left in the shared slot. As just 1 selects the pre-printed
    // sheet, a chooser closed without an answer leads to the A4 poster.
    Parametro[0] = 0;
    openScreenModal(QStringLiteral("PromocoesTipoPapel"), this);
    if (Parametro[0].toInt() == 1) {
        copyPoster(PosterKind::Sheet, posterPath(*number, PosterKind::Sheet),
                   QStringLiteral("A Imagem foi Copiada para Area de Transferencia!\r\nAbra o Word e Pressione CTRL+V para colar"));
        return;
    }
    const QString a4 = posterPath(*number, PosterKind::A4);
    // When the A4 file could not be read the user has been told, and there is nothing to offer to
    // open.
    if (!copyPoster(PosterKind::A4, a4, QStringLiteral("A Imagem A4 foi Copiada para Area de Transferencia!")))
        return;
    if (MsgBox(QStringLiteral("Deseja Abrir a imagem agora ?"), vbYesNo, QStringLiteral("Abrir Imagem?")) == vbYes)
        openDocument(a4);
}

bool PromocoesAtivas::copyPoster(PosterKind kind, const QString& path, const QString& notice)
{
    ProductPhotoBox& box = kind == PosterKind::A4 ? *m_a4 : *m_sheet;
    // Loaded before the clipboard is cleared, so an unreadable poster leaves the user's clipboard
    // as it was.
    if (!box.loadShown(path)) {
        MsgBox(QStringLiteral("O cartaz %1 não pôde ser lido. Nada foi copiado.").arg(path), vbOKOnly + vbExclamation,
               kTituloCartaz);
        return false;
    }
    if (kind == PosterKind::A4)
        MostraCartazA4();
    else
        MostraCartaz();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Takes the box's image after the drawing above; copied earlier, it would lack this poster.
    clipboard->setImage(box.box()->image());
    MsgBox(notice, vbOKOnly, kTituloCartaz);
    return true;
}

void PromocoesAtivas::MostraCartaz() { m_sheet->AjustaFoto(); }

void PromocoesAtivas::MostraCartazA4() { m_a4->AjustaFoto(); }

} // namespace faunora
