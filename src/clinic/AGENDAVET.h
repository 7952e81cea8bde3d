#pragma once
// The clinic diary of one store (lojaSelecionada; 0 the surgery diary): the 20 lines of the day the
// calendar shows, reloaded every 5 s, a line added, changed or cancelled on a double-click under the
// staff codes 19, 20 and 21, each attempt written to the audit log. Another computer may write the
// same diary: a line it has just taken, changed or cancelled is not written over, the clerk is told and
// sees the line as it now stands.
#include "clinic/ClinicDiary.h"

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace faunora {

class AGENDAVET : public QDialog {
    Q_OBJECT
public:
    explicit AGENDAVET(QWidget* parent = nullptr);

    QDate shownDay() const;
    // The line dialog of a double-click on line n (1 to 20).
    void lineDoubleClicked(int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildLines();
    QWidget* buildSide();
    void CarregaCompromissos();
    void LimpaCompromissos();
    void MostraDataExtenso();
    void AtualizaDia();
    void showToday();
    void pickStore(int index);
    void addLine(int line);
    void editLine(int line);
    void deleteLine(int line);
    void log(const QString& memo);
    bool refused(int right, const QString& memo);
    void tellChangedElsewhere();

    QLabel* m_lines[kDiaryLines] = {};
    DiaryDay m_shown; // the lines as last loaded: what the labels show, with their rows
    QLabel* m_title = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QComboBox* m_stores = nullptr;
    QLineEdit* m_today = nullptr;
    QLineEdit* m_clock = nullptr;
    QTimer* m_clockTimer = nullptr;
    QTimer* m_reloadTimer = nullptr;
};

} // namespace faunora
