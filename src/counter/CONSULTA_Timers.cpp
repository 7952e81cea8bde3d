// The counter's timers: the clock and ten-minute refresh, the clinic count and lights, the idle
// picture's slide and the webcam watch. The screen's layout and keys stay in CONSULTA.cpp.
#include "counter/CONSULTA.h"

#include "core/ProcessContext.h"
#include "counter/ClinicMessages.h"
#include "counter/Webcam.h"
#include "imaging/ImageHelpers.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/Outage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>

namespace faunora {

namespace {
// Window colours the clinic label swaps between while it blinks.
const QColor kClinicGreen(0, 255, 0), kClinicYellow(255, 255, 0);
} // namespace

// Each timer is stored at the index equal to its number, so the numbers the table leaves out (0
// and 11 to 14) stay null in m_timers. Timers marked on are started before their slots are
// connected, which loses nothing: a timeout is delivered from the event loop, after this method
// has returned.
void CONSULTA::buildTimers()
{
    struct Spec {
        int number, interval;
        bool on;
    };
    const Spec specs[] = {{1, 500, false},  {2, 500, false},  {3, 500, false},   {4, 5000, false},
                          {5, 17000, true}, {6, 5000, false}, {7, 5000, false},  {8, 2000, false},
                          {9, 300, true},   {10, 800, true},  {15, 2000, true},  {16, 800, true},
                          {17, 20000, true}};
    for (const Spec& s : specs) {
        auto* t = new QTimer(this);
        t->setObjectName(QStringLiteral("Timer%1").arg(s.number));
        t->setInterval(s.interval);
        m_timers[s.number] = t;
        if (s.on)
            t->start();
    }
    onTick(timer(10), this, QStringLiteral("Balcão: atualização de dez minutos"), [this] { clockTick(); });
    onTick(timer(8), this, QStringLiteral("Balcão: mensagens da clínica"), [this] { clinicTick(); });
    connect(timer(9), &QTimer::timeout, this, &CONSULTA::blinkTick);
    connect(timer(7), &QTimer::timeout, this, &CONSULTA::idleTick);
    // Timer5 repeats, so while nobody stops or restarts it the idle picture is shown again and
    // Timer4 started again every 17 seconds.
    connect(timer(5), &QTimer::timeout, this, [this] {
        m_idle->show();
        timer(4)->start();
    });
    // Calling start() on a running QTimer begins its interval afresh, so the idle picture waits a
    // full 17 seconds from the moment the product panel is hidden.
    connect(timer(6), &QTimer::timeout, this, [this] {
        ExibePainelPreco(QStringLiteral("False"));
        m_search->setFocus();
        timer(5)->start();
    });
    for (int which : {1, 2, 3})
        connect(timer(which), &QTimer::timeout, this, [this, which] { slideTick(which); });
    connect(timer(15), &QTimer::timeout, this, &CONSULTA::webcamWatchTick);
    connect(timer(16), &QTimer::timeout, this, &CONSULTA::webcamPictureTick);
    connect(timer(17), &QTimer::timeout, this, &CONSULTA::webcamCloseTick);
}

// Null both for a number outside the array and for one that buildTimers() did not create; a caller
// with an arbitrary number has to check.
QTimer* CONSULTA::timer(int number) const
{
    return number >= 0 && number < int(m_timers.size()) ? m_timers[number] : nullptr;
}

void CONSULTA::clockTick()
{
    // One reading of the time serves both the clock and the refresh, so the two cannot disagree at
    // a ten-minute boundary.
    const QDateTime now = Agora();
    m_clock->setText(clockText(now.time()));
    if (!m_refresh.tick(now))
        return;
    CarregaMensagens();
    TrocaBanner();
    CarregaListasPromocao();
}

// The unread count decides whether Timer9 blinks and whether the label's background is painted.
// The lights are a separate matter: with no row for the store, or a status outside 1 to 3, they
// keep the colours they had.
void CONSULTA::clinicTick()
{
    const int count = unreadClinicMessages();
    m_clinic->setText(QStringLiteral("Mensagens da Clinica: %1").arg(count));
    if (count > 0)
        timer(9)->start();
    else
        timer(9)->stop();
    setClinicLabelOpaque(count > 0);
    const std::optional<int> status = clinicStatus(numLoja);
    if (!status)
        return;
    if (const auto colours = clinicLightColours(*status))
        setLightColours(*colours);
}

// The blink colour sits in the palette's Window role, which the label paints as background while
// auto-fill is on. Turning it off hides whichever colour the last blink left.
void CONSULTA::setClinicLabelOpaque(bool opaque)
{
    m_clinic->setAutoFillBackground(opaque);
}

void CONSULTA::blinkTick()
{
    m_clinicYellow = !m_clinicYellow;
    QPalette p = m_clinic->palette();
    p.setColor(QPalette::Window, m_clinicYellow ? kClinicYellow : kClinicGreen);
    m_clinic->setPalette(p);
}

// Slide 1 moves the picture down and then hands over to Timer4; slides 2 and 3 move it right and
// left and start one another, so it swings until something stops them. From x = 250 twips, leaving
// pixel rounding aside, 43 steps of 400 reach 17450 and the 44th passes 17500, about 22 seconds at
// 500 ms a step.
void CONSULTA::slideTick(int which)
{
    const int step = twips(400);
    if (which == 1) {
        m_idle->move(m_idle->x(), m_idle->y() + step);
        if (m_idle->y() >= twips(15000)) {
            timer(1)->stop();
            timer(4)->start();
        }
    } else if (which == 2) {
        m_idle->move(m_idle->x() + step, m_idle->y());
        if (m_idle->x() >= twips(17500)) {
            timer(2)->stop();
            timer(3)->start();
        }
    } else {
        m_idle->move(m_idle->x() - step, m_idle->y());
        if (m_idle->x() <= twips(250)) {
            timer(3)->stop();
            timer(2)->start();
        }
    }
}

// On motion the picture covers the centre of the screen and this timer stops itself, so there is
// one beep per showing. Restarting Timer17 gives the view its full 20 seconds even if it was
// already counting.
void CONSULTA::webcamWatchTick()
{
    if (!webcamMotionTick())
        return;
    m_webcam->setGeometry(m_centre->geometry());
    m_webcam->raise();
    m_webcam->show();
    timer(16)->start();
    timer(17)->start();
    QApplication::beep();
    timer(15)->stop();
}

void CONSULTA::webcamPictureTick()
{
    try {
        // An unknown camera state counts as off, and an unreadable capture gives a null image;
        // both leave the last picture in place.
        if (webcamActive().value_or(false)) {
            if (const QImage capture = ImageHelpers::ReadPictureFile(capturePath(), m_webcam->size()); !capture.isNull())
                m_webcam->setPixmap(QPixmap::fromImage(capture));
        }
    } catch (const std::exception&) {
        // Capture half written or the network down: keep the picture it had.
    }
}

// Undoes webcamWatchTick: the watch resumes and the hidden label goes back to the top right
// corner, 60 twips from the edge at the window's current width.
void CONSULTA::webcamCloseTick()
{
    timer(17)->stop();
    timer(16)->stop();
    timer(15)->start();
    m_webcam->hide();
    m_webcam->setGeometry(width() - twips(2400) - twips(60), 0, twips(2400), twips(2040));
}

} // namespace faunora
