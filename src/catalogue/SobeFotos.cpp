/*
 * Shows a small window that publishes the photos by itself and then closes. The first show event
 * queues executa, which does the work and closes the window.
 */
#include "catalogue/SobeFotos.h"

#include "catalogue/PhotoPublishing.h"
#include "core/screens/ScreenParts.h"

#include <QListWidget>
#include <QTimer>

namespace faunora {

SobeFotos::SobeFotos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SobeFotos"));
    setWindowTitle(QStringLiteral("Form5"));
    setFixedSize(320, 240);
    auto* teste = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Command1"));
    teste->setGeometry(10, 10, 140, 30);
    connect(teste, &QPushButton::clicked, this, [] { testeFTP(); });
    auto* lista = new QListWidget(this);
    lista->setObjectName(QStringLiteral("List1"));
    lista->setGeometry(10, 50, 300, 180);
}

void SobeFotos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can be shown more than once; the flag keeps the publishing to the first time.
    if (m_iniciado)
        return;
    m_iniciado = true;
    // The zero timer lets the show event finish before the long work begins.
    QTimer::singleShot(0, this, &SobeFotos::executa);
}

void SobeFotos::executa()
{
    publicaFotos();
    close();
}

} // namespace faunora
