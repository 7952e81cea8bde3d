#include "core/screens/EventHook.h"

#include <QWidget>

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

} // namespace faunora
