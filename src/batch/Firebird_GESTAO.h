#pragma once
// "Firebird_Cliente", the unattended run of mode "G": on its first activation it copies the partner
// store's customers, sales of the month and stock into the central tables (batch/SincroniaParceiro.h),
// showing the progress in its caption, and one second later its Timer1 ends the run. A step that
// fails ends the run with its message, the step named before it; the steps after it do not run. Esc
// and the close box leave the window open: the run has no cancel.
#include <QWidget>

class QTimer;

namespace faunora {

class Firebird_GESTAO : public QWidget {
    Q_OBJECT
public:
    explicit Firebird_GESTAO(QWidget* parent = nullptr);

    // The three steps, once per showing, then the timer.
    void sincroniza();

private:
    QTimer* Timer1;
    bool m_sincronizado = false;
};

} // namespace faunora
