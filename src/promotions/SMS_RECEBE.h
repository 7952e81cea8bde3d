#pragma once
#include <QWidget>

class QLabel;
class QTimer;

namespace faunora {

// Mode "S": the keyword auto-reply left running. A clock refreshed every half second runs a pass
// whenever it shows second 00; "Iniciar" runs one at once. The caption shows the time of the last
// pass and the replies sent since the screen opened; a failed pass leaves both as they were. Its first
// pass names in the run log the replies earlier passes left not confirmed.
class SMS_RECEBE : public QWidget {
    Q_OBJECT
public:
    explicit SMS_RECEBE(QWidget* parent = nullptr);

    void AtualizaHora();          // Timer1
    void RespondeSMSRecebidos();  // one pass
    qint64 total() const { return m_total; }

private:
    QLabel* m_hora;
    QTimer* m_timer;
    qint64 m_total = 0;
    bool m_naoConfirmadasNomeadas = false;
};

} // namespace faunora
