#include "kiosk/TOTEM.h"

#include "core/ProcessContext.h"
#include "core/Version.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/VerificaAcesso.h"
#include "core/startup/EndRun.h"
#include "kiosk/KioskKit.h"
#include "kiosk/KioskPriceLookup.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace faunora {

namespace {

constexpr std::array<int, 3> kOperatorKeys{Qt::Key_S, Qt::Key_T, Qt::Key_G};

struct Quadrant {
    const char* name;
    QRect twipsBox;
    const char* screen;
};
const Quadrant kQuadrants[] = {
    {"Image1", twipsRect(0, 0, 7635, 5730), "TOTEM_CADASTRO_PRE"},
    {"Image2", twipsRect(7740, 0, 7620, 5730), "TOTEM_PROMOS"},
    {"Image3", twipsRect(0, 5850, 7650, 5685), "TOTEM_LOJAS"},
    {"Image4", twipsRect(7740, 5940, 7620, 5640), "TOTEM_CELULAR"},
};

QLabel* colouredLabel(QWidget* parent, const QString& name, const QString& text, const QRect& box, const QFont& font,
                      const QString& style)
{
    QLabel* label = makeLabel(parent, text, name);
    label->setGeometry(box);
    label->setFont(font);
    label->setStyleSheet(style);
    return label;
}

} // namespace

TOTEM::TOTEM(QWidget* parent) : QWidget(parent)
{
    makeKioskScreen(this, QStringLiteral("TOTEM"), QStringLiteral("Form5"), QStringLiteral(":/kiosk/TOTEM.jpg"));
    setAttribute(Qt::WA_QuitOnClose, true);
    // A touch screen: while the kiosk is open its boxes have large text and buttons a finger can hit.
    setTouchScreenBoxes(true);
    for (const Quadrant& q : kQuadrants) {
        const QString screen = QString::fromLatin1(q.screen);
        addTouchZone(this, QString::fromLatin1(q.name), q.twipsBox, [this, screen] {
            if (screen == QLatin1String("TOTEM_CADASTRO_PRE")) {
                // Sign-ups made at the kiosk are recorded under the kiosk's own user label.
                Acesso[3] = QStringLiteral("000 - TOTEM");
                Acesso[4] = QString();
            }
            openModal(screen);
        });
    }
    // The band spans the window (the original form's band ran a few pixels past its edge).
    QLabel* band = colouredLabel(this, QStringLiteral("Label1"),
                                 QStringLiteral("Utilize o leitor de Códigos de Barras para consultar um preço"),
                                 QRect(0, twips(5580), kKioskWidth, twips(465)), boldCourier(20.25),
                                 QStringLiteral("color: white; background-color: rgb(255,0,0);"));
    band->setAlignment(Qt::AlignCenter);
    QFont small(QStringLiteral("MS Sans Serif"));
    small.setPointSizeF(8.25);
    small.setBold(true);
    // Centred in its box, so the "V" keeps clear of the window's edge.
    colouredLabel(this, QStringLiteral("Versao"), QStringLiteral("V. ") + kProgramVersion.text(),
                  twipsRect(0, 0, 1005, 285), small, QStringLiteral("background-color: rgb(0,192,0);"))
        ->setAlignment(Qt::AlignCenter);
    m_text1 = makeBox(this, QStringLiteral("Text1"));
    m_text1->setGeometry(twipsRect(11520, 10980, 3075, 285));
    connect(m_text1, &QLineEdit::returnPressed, this, &TOTEM::lookUp);
    installKeyPreview(this, [this](QKeyEvent* event) {
        operatorKey(event->key());
        return false; // the letters also reach the look-up box
    });
    m_text1->setFocus();
}

// The store menu that opened the kiosk gets its own boxes back.
TOTEM::~TOTEM() { setTouchScreenBoxes(false); }

void TOTEM::operatorKey(int key)
{
    for (size_t i = 0; i < kOperatorKeys.size(); ++i) {
        if (key != kOperatorKeys[i]) {
            m_counts[i] = 0;
            continue;
        }
        if (++m_counts[i] != 3)
            continue;
        if (key == Qt::Key_S) {
            EndRun();
            return;
        }
        m_counts[i] = 0;
        identifiedOpen(key == Qt::Key_T ? QStringLiteral("frm_AgendaLoja") : QStringLiteral("GONDOLA1"));
    }
}

void TOTEM::identifiedOpen(const QString& screen)
{
    if (VerificaAcesso(0, this))
        openModal(screen);
    else
        showAccessRefusal();
}

void TOTEM::openModal(const QString& screen)
{
    openScreenModal(screen, this);
    m_text1->setFocus();
}

void TOTEM::lookUp()
{
    lookUpAndShow(m_text1, LookupSource::Kiosk, this);
    m_text1->setFocus();
}

} // namespace faunora
