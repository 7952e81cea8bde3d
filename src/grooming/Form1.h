#pragma once
// The grooming book of a store: the day grid of six groomer columns, the store combo and its lock,
// day navigation and the calendar, the status counters, the clock and the keys to the price table
// and the groomer totals.
#include "grooming/AgendaRepository.h"
#include "grooming/DayGrid.h"

#include <QDialog>
#include <QMap>
#include <functional>

class QCalendarWidget;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace faunora {

class Form1 : public QDialog {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    // The repaint of the whole grid for the store and the shown day, and its steps.
    void MontaAgenda();
    void LimpaAgenda();
    void MarcaHoraAtual();
    void MostraData();
    void CarregaColunas();
    void PintaLinhasBloqueadas();
    // The shown day follows the calendar's date; then a repaint.
    void MudaDia();

    // Where the shown day lies against today: -1 before, 0 today, 1 after.
    int SinalDoDia() const;
    // A double-click on a slot: a taken slot opens its appointment, an empty open slot of a column
    // with a groomer becomes a new booking.
    void duploClique(int chave);
    void NovoAgendamento(int indice);
    void AbreAgendamento(int indice);
    // Opens or creates by slot parity; no control reaches it.
    void AbreHorario(int indice);
    // Applies statusEscolhido to the open appointment and recolours its slot at once.
    void AtualizaStatus(int indice);
    // The package button and F10.
    void criaPacote();

    QDate diaMostrado() const;
    int deslocamentoDia() const { return m_deslocamentoDia; }
    const GradeAgenda& grade() const { return m_grade; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poeNoCalendario(const QDate& dia);
    void buildGrid();
    void buildSlotRow(int slot, int y);
    void buildSidePanel();
    void buildStatusFrame();
    void buildTimers();
    void carregaLojas();

    void render();
    void renderCell(int chave);
    QPixmap carPicture(const QString& path);

    void escolheLoja();
    void bloqueiaLoja();
    void desbloqueia();
    void bloqueiaAgora();
    // Runs a navigation action with the store-choice lock timer stopped, and starts it again.
    void comTimerParado(const std::function<void()>& acao);
    void moveDia(int dias);
    void vaiParaHoje();
    void alternaCalendario();
    void abreBloqueio(int chave);
    void tickRelogio();
    QString legendaDe(int chave) const;
    bool continuaNoSlot(int indice) const;
    bool teclas(QKeyEvent* key);

    GradeAgenda m_grade;
    int m_deslocamentoDia = 0;
    QMap<int, QLabel*> m_celulas;
    QMap<int, QLabel*> m_carros;
    QMap<int, QPushButton*> m_botoesSlot;
    QMap<int, QLabel*> m_horas;
    QMap<int, QLabel*> m_contadores;
    QMap<QString, QPixmap> m_figuras;
    QLabel* m_titulos[7] = {};
    QLabel *m_dia = nullptr, *m_mes = nullptr, *m_ano = nullptr, *m_semana = nullptr;
    QComboBox* m_lojas = nullptr;
    QCalendarWidget* m_calendario = nullptr;
    QPushButton *m_mostraCalendario = nullptr, *m_desbloqueio = nullptr;
    QLineEdit* m_relogio = nullptr;
    QFrame* m_marcador = nullptr;
    QFrame* m_linhaHora = nullptr;
    QTimer *m_timerBloqueio = nullptr, *m_timer1 = nullptr, *m_timer2 = nullptr, *m_timer3 = nullptr;
};

} // namespace faunora
