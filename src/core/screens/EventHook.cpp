#include "core/screens/EventHook.h"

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
    new Gancho(controle, tipo, [acao = std::move(acao), consome](QEvent*) {
        acao();
        return consome;
    });
}

void aoEvento(QWidget* controle, QEvent::Type tipo, std::function<bool(QEvent*)> acao)
{
    new Gancho(controle, tipo, std::move(acao));
}

void aoAtivar(QWidget* janela, int espera, std::function<void()> acao)
{
    auto rodou = std::make_shared<bool>(false);
    auto roda = [rodou, acao = std::move(acao)] {
        *rodou = true;
        acao();
    };
    aoEvento(janela, QEvent::WindowActivate, roda);
    aoEvento(janela, QEvent::Show, [janela, espera, rodou, roda] {
        QTimer::singleShot(espera, janela, [rodou, roda] {
            if (!*rodou)
                roda();
        });
    });
}

} // namespace faunora
