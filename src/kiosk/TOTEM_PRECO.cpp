/*
 * Shows one product's price, photo and promotion, read from the shared Parametro slots, and closes
 * by itself after five idle seconds. A search text in slot 10 adds a list below, and the selected
 * row then overwrites the product slots. Each selection runs the same path: slots, promocaoDoDia,
 * ExibePreco, then apply, which puts the resulting layout on the labels. Screens opened from here
 * are given their product through the same slots, so the labels, not the slots, hold what is on
 * display. The idle timer is paused meanwhile.
 */
#include "kiosk/TOTEM_PRECO.h"

#include "core/ProcessContext.h"
#include "core/messaging/PhotoNotice.h"
#include "core/routines/ProductPhoto.h"
#include "core/routines/ProductPhotoBox.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "imaging/PictureBox.h"
#include "kiosk/KioskKit.h"
#include "kiosk/KioskPriceLookup.h"
#include "kiosk/PriceLayout.h"
#include "kiosk/PriceList.h"
#include "platform/FormHelpers.h"
#include "platform/PausedTimer.h"
#include "platform/ScreenRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace faunora {

namespace {

// Sizes in twips. The list spans 6030 to 6030 + 3255 = 9285, below the 5850 of the plain window,
// so it can be seen only once the height has grown to 9390.
constexpr int kClientWidth = 14835;
constexpr int kClientHeight = 5850;
constexpr int kListHeight = 9390;
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);

// The product code travels out of sight.
// The loyalty price's title shown whole; the description gives up the room.
const FlexColumn kColumns[PriceListColumns] = {{"Codigo", 1800}, {"Descrição", 4500}, {"Preço", 800},
                                               {"Modelo", 1350}, {"CodLive", 0},      {"Fidelidade", 1350}};

// The red strike-through of the "from" price: a thick line from one corner of its box to the other.
class StrikeLine : public QWidget {
public:
    // Both points are in the parent's coordinates. The box around them grows by 5 pixels on each
    // side, half the 10-pixel pen, so the line's edge and round caps are not clipped.
    StrikeLine(QWidget* parent, QPoint from, QPoint to) : QWidget(parent), m_from(from), m_to(to)
    {
        setObjectName(QStringLiteral("Line1"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(QRect(from, to).normalized().adjusted(-5, -5, 5, 5));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kRed, 10, Qt::SolidLine, Qt::RoundCap));
        // Painting uses the widget's own coordinates, so its corner is subtracted: a start point
        // at the upper left of the box lands on (5, 5).
        p.drawLine(m_from - geometry().topLeft(), m_to - geometry().topLeft());
    }

private:
    QPoint m_from, m_to;
};

QFont timesBold(double points)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Despite its name, twipsBox must already be converted by twipsRect, since it goes to setGeometry
// as it is. Without a valid back colour no background rule is written.
QLabel* priceLabel(QWidget* parent, const char* name, const QRect& twipsBox, double points, Qt::Alignment align,
                   const QColor& ink, const QColor& back = QColor())
{
    QLabel* label = makeLabel(parent, QString(), QString::fromLatin1(name));
    label->setGeometry(twipsBox);
    label->setFont(timesBold(points));
    label->setAlignment(align | Qt::AlignTop);
    QString style = QStringLiteral("color: %1;").arg(ink.name());
    if (back.isValid())
        style += QStringLiteral(" background-color: %1;").arg(back.name());
    label->setStyleSheet(style);
    return label;
}

// A size of zero or less keeps the label's present font, and a negative top keeps its position, so
// either can carry over from the product shown before.
void place(QLabel* label, const LayoutLabel& layout)
{
    label->setText(layout.text);
    if (layout.size > 0) {
        QFont font = label->font();
        font.setPointSizeF(layout.size);
        label->setFont(font);
    }
    if (layout.top >= 0) {
        // The text stands where the layout puts it, unless the window's bottom would cut it.
        constexpr int kBottomMargin = 3;
        // Measured after the font change, because the limit depends on the new text height. In a
        // window 390 pixels high with a 30-pixel font, lowest is 390 - 30 - 3 = 357, and a layout
        // top of 370 becomes 357.
        const int lowest = label->parentWidget()->height() - label->fontMetrics().height() - kBottomMargin;
        label->move(label->x(), std::min(twips(layout.top), lowest));
    }
    label->setVisible(layout.visible);
}

} // namespace

TOTEM_PRECO::TOTEM_PRECO(QWidget* parent) : QDialog(parent)
{
    makeKioskScreen(this, QStringLiteral("TOTEM_PRECO"), QStringLiteral("Preco"), QString(),
                    QSize(twips(kClientWidth), twips(kClientHeight)));
    // The controls and the timer must exist before the list is filled and the first product shown,
    // as both steps use them.
    buildControls();
    installKeyPreview(this, [this](QKeyEvent* event) { return onKey(event->key()); });
    fillList();
    selecionaLinha();
    m_timer->start();
}

// Defined here, where ProductPhotoBox is a complete type, as the owning pointer needs to delete
// it.
TOTEM_PRECO::~TOTEM_PRECO() = default;

void TOTEM_PRECO::buildControls()
{
    m_codAlt = priceLabel(this, "LBL_COD_ALT", twipsRect(90, 180, 5145, 375), 14.25, Qt::AlignLeft, Qt::white, kNavy);
    m_codigo = priceLabel(this, "LBL_CODIGO", twipsRect(5220, 180, 9465, 375), 14.25, Qt::AlignRight, Qt::white, kNavy);
    m_descr = priceLabel(this, "LBL_DESCR", twipsRect(180, 630, 12075, 555), 24, Qt::AlignHCenter, kNavy);
    // The caption on two lines, as the old button wrapped it.
    m_precoEspecial =
        makeButton(this, QStringLiteral("CMD_PrecoEspecial"), QStringLiteral("[F2]-Verificar\nPreços Especiais"));
    m_precoEspecial->setGeometry(twipsRect(12420, 630, 2265, 555));
    m_precoEspecial->setFont(boldCourier(9.75));
    m_precoEspecial->setFocusPolicy(Qt::NoFocus);
    // A click leaves this screen open afterwards, whereas F2 runs the same action and then closes
    // it.
    connect(m_precoEspecial, &QPushButton::clicked, this, [this] { paused([this] { precoEspecial(); }); });

    m_photo = std::make_unique<ProductPhotoBox>(this, twipsRect(10260, 1260, 4425, 4425),
                                                palette().color(QPalette::Button));
    m_picture = m_photo->box();
    m_picture->installEventFilter(this);

    m_preco = priceLabel(this, "LBL_PRECO", twipsRect(180, 2070, 10005, 1725), 72, Qt::AlignHCenter, kNavy);
    // Siblings created later are stacked on top: the line has to come after the price it crosses
    // out.
    m_line = new StrikeLine(this, QPoint(twips(2970), twips(2340)), QPoint(twips(7290), twips(2970)));
    m_promo = priceLabel(this, "LBL_PROMO", twipsRect(180, 3420, 10005, 1725), 72, Qt::AlignHCenter, kRed);
    m_fidelidade = priceLabel(this, "LBL_FIDELIDADE", twipsRect(2070, 3690, 6225, 375), 14.25, Qt::AlignHCenter,
                              Qt::white, kRed);
    m_tipo = priceLabel(this, "LBL_TIPO", twipsRect(180, 4950, 10005, 465), 21.75, Qt::AlignHCenter, kRed);

    m_fotoErrada = makeButton(this, QStringLiteral("cmd_FotoErrada"), QStringLiteral("Avisar Erro de Foto"));
    // The button overlaps the photo's lower edge (its top is 5400, the photo ends at 1260 + 4425 =
    // 5685), so it is created after the photo.
    m_fotoErrada->setGeometry(twipsRect(11970, 5400, 2805, 375));
    m_fotoErrada->setFont(boldCourier(11.25));
    m_fotoErrada->setFocusPolicy(Qt::NoFocus);
    setButtonColour(m_fotoErrada, QColor(255, 255, 192));
    connect(m_fotoErrada, &QPushButton::clicked, this, [this] { paused([this] { fotoErrada(); }); });

    m_list = makeFlexGrid(this, QStringLiteral("Flex1"), kColumns, twipsRect(90, 6030, 10185, 3255));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(5000);
    connect(m_timer, &QTimer::timeout, this, &QDialog::reject);
}

void TOTEM_PRECO::fillList()
{
    const QString typed = Parametro[10].toString();
    if (typed.isEmpty())
        return;
    const QList<QStringList> rows = listaDescricao(typed);
    // Nothing listed (every match of unit "IN", or gone since the look-up): the product handed over
    // is shown alone.
    if (rows.isEmpty())
        return;
    fillGridRows(m_list, rows);
    m_usesList = true;
    setFixedHeight(twips(kListHeight));
    // Centring follows the change of height, so that it works with the taller window.
    centreOnScreen(this);
    m_list->show();
    m_list->setCurrentCell(0, ColCodAlt);
    // Connected after the first row is made current; otherwise that call would already run
    // selecionaLinha, which the constructor calls itself.
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &TOTEM_PRECO::selecionaLinha);
}

void TOTEM_PRECO::selecionaLinha()
{
    // Choosing a row counts as activity and gives the customer a full five seconds again.
    m_timer->stop();
    m_timer->start();
    if (m_usesList) {
        // With no current row the first one is taken. It exists, because m_usesList is set only
        // after a non-empty result.
        const int row = std::max(m_list->currentRow(), 0);
        const auto cell = [&](int column) { return m_list->item(row, column)->text(); };
        Parametro[0] = cell(ColCodLive);
        Parametro[1] = cell(ColDescr);
        Parametro[2] = cell(ColCodAlt);
        Parametro[3] = cell(ColPreco);
        Parametro[8] = cell(ColFidelidade);
        // Slots 4 to 7 also go to ExibePreco. Emptied before promocaoDoDia, they cannot carry
        // values of the previous row over to this one.
        for (int i = 4; i <= 7; ++i)
            Parametro[i] = QString();
    }
    promocaoDoDia(Parametro[0]);
    exibePreco();
}

void TOTEM_PRECO::exibePreco()
{
    // Slots 0 to 8 are copied, so a layout that needs a further slot needs a larger array and loop
    // bound too.
    QVariant handed[9];
    for (int i = 0; i < 9; ++i)
        handed[i] = Parametro[i];
    apply(ExibePreco(handed));
}

void TOTEM_PRECO::apply(const PriceLayout& layout)
{
    m_codigo->setText(layout.codigo);
    m_descr->setText(layout.descr);
    setCodAlt(layout.codAlt);
    m_preco->setText(layout.preco);
    QFont font = m_preco->font();
    font.setPointSizeF(layout.precoSize);
    m_preco->setFont(font);
    // The line has a fixed place, which fits because the price label changes its text and font
    // here but is never moved.
    m_line->setVisible(layout.line);
    place(m_tipo, layout.tipo);
    place(m_promo, layout.promo);
    place(m_fidelidade, layout.fidelidade);
}

// A changed barcode loads its photo, as the label's change did.
void TOTEM_PRECO::setCodAlt(const QString& text)
{
    // Selecting a product with the same barcode does not load the photo again. The label starts
    // empty, so a first product without a barcode loads none either.
    if (m_codAlt->text() == text)
        return;
    m_codAlt->setText(text);
    m_photo->CarregaFoto(text.trimmed());
}

// The guard lives until the action returns. A modal screen runs its own event loop, in which the
// idle timer could otherwise fire and close this screen underneath it.
template <class Action>
void TOTEM_PRECO::paused(Action action)
{
    const PausedTimer idle(m_timer);
    action();
}

// Any key that arrives here closes the screen; F2, F3 and F4 first open theirs and close this one
// on return.
bool TOTEM_PRECO::onKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        paused([this] { precoEspecial(); });
        break;
    case Qt::Key_F3:
        paused([this] { openWithCode(QStringLiteral("EstoqueRapido")); });
        break;
    case Qt::Key_F4:
        paused([this] { openWithCode(QStringLiteral("GiroRapido")); });
        break;
    default:
        break;
    }
    reject();
    return true;
}

void TOTEM_PRECO::precoEspecial()
{
    // Taken from the label, since a screen opened earlier may have left something else in the
    // shared slot.
    Parametro[0] = m_codigo->text();
    openScreenModal(QStringLiteral("PrecosEspeciais"), this);
}

void TOTEM_PRECO::openWithCode(const QString& screen)
{
    Parametro[0] = m_codigo->text();
    Parametro[1] = m_descr->text();
    openScreenModal(screen, this);
}

void TOTEM_PRECO::atualizaFoto()
{
    const QString barcode = m_codAlt->text().trimmed();
    AtualizaFotoProduto(barcode);
    // Called directly, because setCodAlt would skip a barcode that has not changed and leave the
    // old picture standing.
    m_photo->CarregaFoto(barcode);
    Parametro[20] = barcode;
    openScreenModal(QStringLiteral("CadastroProdutoFoto"), this);
}

void TOTEM_PRECO::fotoErrada()
{
    const QString texto = QStringLiteral("O produto ") + m_descr->text() + QStringLiteral(" pode star com uma foto errada.") +
                          QStringLiteral("\r\nCodigo: ") + m_codigo->text() + QStringLiteral(" - ") + m_codAlt->text() +
                          QStringLiteral("\r\nOrigem Notificação: ") + QString::number(numLoja) + nomeLive;
    (void)EnviaAvisoFotoErrada(texto);
}

bool TOTEM_PRECO::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonDblClick) {
        paused([this] { atualizaFoto(); });
        // The double click ends here; other events, and those of other objects, go on to the base
        // class.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace faunora
