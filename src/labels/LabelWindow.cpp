/*
 * Takes a label window from showing to closing: showEvent fills the face and queues activate,
 * which fills it again, prints it and accepts the dialog. Screen and paper draw the same canvas,
 * here at 96 dpi and in print at the printer's resolution. m_design stays as built, and each fill
 * copies it into m_canvas, because some fill rules shift elements by a relative distance.
 */
#include "labels/LabelWindow.h"

#include "core/routines/Code39.h"
#include "labels/HandOver.h"
#include "platform/FormHelpers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

// The label artwork travels inside the program (a static library's resources are registered here).
static void initLabelResources()
{
    // A local static runs the registration once, with the first window. Q_INIT_RESOURCE does not
    // work inside a namespace, so this function stands outside faunora.
    static const bool done = [] {
        Q_INIT_RESOURCE(labels);
        return true;
    }();
    (void)done;
}

namespace faunora {

namespace {
constexpr double kScreenDpi = 96.0; // twips() counts 15 twips to a screen pixel
}

LabelWindow::LabelWindow(QWidget* parent, const QString& name, LabelCanvas design, LabelPrinterRule rule)
    : QDialog(parent), m_design(design), m_canvas(std::move(design)), m_rule(rule)
{
    initLabelResources();
    setObjectName(name);
    setWindowTitle(name);
    setFixedSize(twips(m_canvas.size().width()), twips(m_canvas.size().height()));
}

void LabelWindow::activate()
{
    if (m_activated)
        return;
    // Set before the work starts: the printer error runs its own event loop, and a second call
    // arriving then must return at once.
    m_activated = true;
    fill();
    update();
    printOnce();
    // Accepted also when no printer was found, so the result does not tell whether a page was
    // printed.
    done(QDialog::Accepted);
}

void LabelWindow::fill()
{
    m_canvas = m_design;
    fillFromSlots();
}

void LabelWindow::printOnce()
{
    if (prepareLabelPrinter(m_rule, slotText(20)))
        printLabel(m_canvas);
}

void LabelWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    fill(); // shown as it will print, not as the bare design
    // The zero timer lets the show event finish before the window prints and closes itself.
    QTimer::singleShot(0, this, &LabelWindow::activate);
}

void LabelWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    renderLabel(m_canvas, painter, kScreenDpi);
}

void LabelWindow::printHelper()
{
    setVisible(false);
    printLabel(m_canvas);
    setVisible(true);
}

void DrawCODIGO(const QString& bc_string, short YINICIAL, short XINICIAL, short AlturaBarra, double LarguraBarra,
                QPainter& obj)
{
    // Drops scaling and window mapping, so the coordinates below are pixels of the target.
    obj.resetTransform();
    obj.setViewTransformEnabled(false);
    DesenhaBarrasCodigo39(bc_string, XINICIAL, YINICIAL, AlturaBarra, LarguraBarra, obj);
    obj.setFont(QFont(QStringLiteral("Courier New"), 12));
    const QFontMetrics metrics(obj.font(), obj.device());
    // drawText takes the baseline; adding the ascent makes YINICIAL + 36 the top of the text.
    obj.drawText(QPoint(25, YINICIAL + 36 + metrics.ascent()), bc_string.toUpper());
}

} // namespace faunora
