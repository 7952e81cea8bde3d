#pragma once
// The unattended run of mode "L": three seconds after it opens (or at once on its button) it cancels
// the grooming packages still unpaid after the day of sale, then ends the run. Esc and the close box
// leave it open: the run has no cancel.
#include <QWidget>

class QTimer;

namespace faunora {

class Form_LimpaPacotes : public QWidget {
    Q_OBJECT
public:
    explicit Form_LimpaPacotes(QWidget* parent = nullptr);

private:
    void executa();

    QTimer* m_timer = nullptr;
};

} // namespace faunora
