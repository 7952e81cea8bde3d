#pragma once
// The central appointment book's day grid: one professional's six agenda columns by 36 times of day,
// each filled cell an appointment in its status colour. A click on a cell offers the next status, a
// double-click shows the appointment's details, "+" books a new one; the day reloads every minute.
#include <QDate>
#include <QDialog>
#include <QHash>

class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;

namespace faunora {

class Agenda : public QDialog {
    Q_OBJECT
public:
    explicit Agenda(QWidget* parent = nullptr);

    // Key of a cell: 100 x column (1 to 6) + row (0 to 35).
    static int cellKey(int column, int row) { return 100 * column + row; }
    QLabel* cell(int key) const { return m_cells.value(key); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void buildGrid();
    void buildStatusFrame();
    void buildDayButtons();
    void onProfessionalEntered();
    void reloadProfessional();
    void setShownDate(const QDate& day);
    void refreshDay();
    void CarregaAgendamentos();
    void LimpaGrade();
    void LimpaDestaque();
    void highlightRow(int key);
    void showStatusFrame(int key);
    void stepStatus(int label);
    void openNew();
    void openDetails(int key);

    int m_profissional = 7;
    bool m_highlighted = true; // until the first clearing, assume anything
    QLineEdit* m_text1 = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QProgressBar* m_progress = nullptr;
    QFrame* m_statusFrame = nullptr;
    QLabel* m_statusLabels[6] = {};
    QLabel* m_topo[7] = {};
    QLabel* m_hours[36] = {};
    QHash<int, QLabel*> m_cells;
    QHash<QString, int> m_rowOfHour;
    QTimer* m_timerHora = nullptr;
    QTimer* m_timerProgress = nullptr;
};

} // namespace faunora
