#pragma once
// The box of the pets step that asks "Cadastrar mais um Pet ?" after a pet is listed: "Sim, cadastrar
// outro animal..." answers "SIM" in Parametro(10), "Não, ir para o proximo passo... >>" answers "NAO";
// nothing else closes it.
#include <QDialog>

namespace faunora {

class FIDELIDADE_PET_MSGBOX : public QDialog {
    Q_OBJECT
public:
    explicit FIDELIDADE_PET_MSGBOX(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void responde(const char* resposta);
};

} // namespace faunora
