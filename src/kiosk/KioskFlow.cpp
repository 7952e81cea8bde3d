#include "kiosk/KioskFlow.h"

#include "platform/ScreenRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace faunora {

namespace {

// Waits for the screens of the part that ended to go; then the next part opens once control is back
// in the event loop of the screen the flow began on.
class Continuacao : public QObject {
public:
    Continuacao(const QList<QWidget*>& telas, const QString& proxima, QWidget* base)
        : QObject(qApp), m_proxima(proxima), m_base(base), m_temBase(base != nullptr)
    {
        for (QWidget* tela : telas) {
            m_pendentes.insert(tela);
            connect(tela, &QObject::destroyed, this, [this, tela] { saiu(tela); });
        }
    }

private:
    void saiu(QObject* tela)
    {
        m_pendentes.remove(tela);
        if (!m_pendentes.isEmpty())
            return;
        // Queued: the code that let the last screen go returns to its own event loop first.
        QTimer::singleShot(0, qApp, [proxima = m_proxima, base = m_base, temBase = m_temBase] {
            if (temBase && base.isNull())
                return; // the screen the flow began on has gone
            openScreenModal(proxima, base.data());
        });
        deleteLater();
    }

    QSet<QObject*> m_pendentes;
    QString m_proxima;
    QPointer<QWidget> m_base;
    bool m_temBase;
};

void fecha(QWidget* tela)
{
    // A modal screen's event loop ends with it; one shown modeless is let go when it closes.
    tela->close();
}

} // namespace

void continuaDepoisDeFechar(const QList<QWidget*>& telas, const QString& proxima, QWidget* base)
{
    new Continuacao(telas, proxima, base); // it deletes itself once the next part is on its way
    for (QWidget* tela : telas)
        fecha(tela);
}

void fechaTelas(const QStringList& nomes)
{
    for (const QString& nome : nomes)
        if (QWidget* tela = findOpenScreen(nome); tela && tela->isVisible())
            fecha(tela);
}

} // namespace faunora
