/*
 * Turns chosen events of a control into function calls through event filters. The click and
 * activation helpers each combine two hooks that share a flag on the heap, kept alive by the
 * lambdas that hold it.
 */
#include "core/screens/EventHook.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace faunora {

namespace {

class Gancho : public QObject {
public:
    Gancho(QWidget* alvo, QEvent::Type tipo, std::function<bool(QEvent*)> acao)
        : QObject(alvo), m_tipo(tipo), m_acao(std::move(acao))
    {
        // Qt runs the filter installed last first, and a true answer keeps the event from earlier
        // filters and from the control.
        alvo->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != m_tipo)
            return false;
        return m_acao(e);
    }

private:
    QEvent::Type m_tipo;
    std::function<bool(QEvent*)> m_acao;
};

} // namespace

void aoEvento(QWidget* controle, QEvent::Type tipo, std::function<void()> acao, bool consome)
{
    // The control is the hook's parent and deletes it, so the pointer is not kept.
    new Gancho(controle, tipo, [acao = std::move(acao), consome](QEvent*) {
        acao();
        return consome;
    });
}

void aoEvento(QWidget* controle, QEvent::Type tipo, std::function<bool(QEvent*)> acao)
{
    new Gancho(controle, tipo, std::move(acao));
}

void aoClique(QWidget* controle, std::function<void()> acao)
{
    // The control keeps the mouse from the press to the release, so a press on it is told by the
    // event; a double-click's second half comes as a double-click, not as a press.
    auto pressionado = std::make_shared<bool>(false);
    aoEvento(controle, QEvent::MouseButtonPress, [pressionado](QEvent* e) {
        *pressionado = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        return false;
    });
    aoEvento(controle, QEvent::MouseButtonRelease, [controle, pressionado, acao = std::move(acao)](QEvent* e) {
        const auto* solto = static_cast<QMouseEvent*>(e);
        const bool clique = *pressionado && solto->button() == Qt::LeftButton
                            && controle->rect().contains(solto->position().toPoint());
        *pressionado = false;
        // The flag is cleared before the action, which may run an event loop of its own.
        if (clique)
            acao();
        return false;
    });
}

void aoAtivar(QWidget* janela, int espera, std::function<void()> acao)
{
    // Never set back to false: once the action has run, later showings rely on activation alone.
    auto rodou = std::make_shared<bool>(false);
    auto roda = [rodou, acao = std::move(acao)] {
        *rodou = true;
        acao();
    };
    aoEvento(janela, QEvent::WindowActivate, roda);
    aoEvento(janela, QEvent::Show, [janela, espera, rodou, roda] {
        // With the window as context, the timer's call is dropped if the window is destroyed
        // during the wait.
        QTimer::singleShot(espera, janela, [rodou, roda] {
            if (!*rodou)
                roda();
        });
    });
}

} // namespace faunora
