#pragma once
#include <QWidget>

namespace faunora {

// "Form5": the run of mode "N". Once shown it publishes the new photos and closes, ending the run;
// its FTP test button is unreachable while the run keeps it busy.
class SobeFotos : public QWidget {
    Q_OBJECT
public:
    explicit SobeFotos(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void executa();
    bool m_iniciado = false;
};

} // namespace faunora
