#pragma once
// "TRANSFERENCIA DE DATA": moves the open appointment to another day and slot and, after F10 (code
// 40), to another groomer's column; confirming asks code 15 and logs the move (or its refusal).
#include <QDialog>
#include <optional>
#include <utility>

class QCalendarWidget;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace faunora {

class Form7 : public QDialog {
    Q_OBJECT
public:
    explicit Form7(QWidget* parent = nullptr);

    // The time label of a slot key; a key outside the slots keeps the last label.
    void HoraDoIndice(int indice);
    void CarregaTosadores();
    void confirma();

private:
    void buildControls();
    void escolheColuna(int coluna);
    void mostraDia();
    void liberaColunas();
    QString memo(int alvo) const;
    QString textoDoDetalhe(const char* caixa) const;
    bool teclas(class QKeyEvent* key);

    QCalendarWidget* m_calendario = nullptr;
    QLineEdit *m_diaMarcado = nullptr, *m_horaMarcada = nullptr, *m_diaNovo = nullptr, *m_horaNova = nullptr;
    QScrollBar* m_slot = nullptr;
    QList<QPushButton*> m_colunas;
    int m_colunaMarcada = 1;
    int m_colunaEscolhida = 1;
    QString m_hora;
    std::optional<std::pair<QString, int>> m_movidoPara; // the day and slot this window moved the appointment to
};

} // namespace faunora
