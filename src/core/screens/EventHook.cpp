#include "core/screens/EventHook.h"

#include <QWidget>

namespace faunora {

namespace {

class Gancho : public QObject {
public:
    Gancho(QWidget* alvo, QEvent::Type tipo, std::function<void()> acao, bool consome)
        : QObject(alvo), m_tipo(tipo), m_acao(std::move(acao)), m_consome(consome)
    {
        alvo->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != m_tipo)
            return false;
        m_acao();
        return m_consome;
    }

private:
    QEvent::Type m_tipo;
    std::function<void()> m_acao;
    bool m_consome;
};

} // namespace

void aoEvento(QWidget* controle, QEvent::Type tipo, std::function<void()> acao, bool consome)
{
    new Gancho(controle, tipo, std::move(acao), consome);
}

} // namespace faunora
