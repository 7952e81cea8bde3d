#pragma once
// What the two performance reports share as windows: the store list, the cut-off, the weekly or
// monthly choice, the final date, "Processar", the period captions over the 31-column grid, the
// legend, and the hand-over of the result as a picture of the window (saved as a bitmap, mailed to a
// typed address, or mailed store entry after store entry by the automatic run, which then closes
// the window; Esc and the close box leave the window open while that run goes on, and the window says
// so). A failure in the automatic run is tried once more at the next tick; the same again ends the
// run where it got to: the run log and the window's caption say after how many entries, the log with
// the mails' count and the cause, and the window can then be closed. Each report says which rows it
// lists and how it totals a period.
#include "reports/QuadrantePeriodos.h"

#include <QDate>
#include <QWidget>

#include <exception>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace faunora {

class GradeQuadrante;

class TelaQuadrante : public QWidget {
    Q_OBJECT
public:
    // The waits of the save and the automatic mail, and the pause before a mail (tests shorten them).
    struct Esperas {
        int salvar = 1500;
        int envioAutomatico = 3000;
        int antesDoEmail = 1000;
    };
    static void setEsperasParaTestes(const Esperas& esperas);

    GradeQuadrante& grade() { return *m_grade; }
    QDate dataFinalRelatorio() const { return m_dataFinal; }
    QDate dataInicialRelatorio() const { return m_dataInicial; }

    // "Processar": the span and periods from the final date, the rows, each period's figures, the
    // colours. A final date that is no date is said and nothing changes.
    void CMD_Processar_Click();
    // When the automatic condition holds: processes, hides the reference row's customers and
    // takings, and mails the picture a moment later. Nothing once a failure ended the run.
    void ativacao();

protected:
    TelaQuadrante(QWidget* parent, const QString& nome, const QString& titulo);

    // The store list; an empty one is said (logged in an automatic run) and the window closes.
    void mostraLista(const QStringList& entradas, const QString& semEntradas);
    QComboBox* lista() const { return m_combo1; }
    // The next entry's turn, or the end of the window after the last.
    void proximaEntradaOuFecha();
    // Another report shown modally over this one: this one's automatic run waits, its mail not armed,
    // until the other has closed (and finished a run of its own), then takes its turn again.
    void abreSobreEsta(const QString& tela);
    // The automatic run started from code or by hand: one that a failure ended starts again.
    void retomaAutomatico();

    virtual void carregaLinhas(const SpanQuadrante& span, qint64 corte) = 0;
    virtual void totalizaPeriodo(const PeriodoQuadrante& periodo, int k, qint64 corte) = 0;
    virtual bool automatico() const = 0;
    virtual QString emailPadrao() const = 0;
    virtual void depoisDoEmail() = 0;

private:
    bool ultimaEntrada() const;
    void proximaEntrada();
    void montaFiltros();
    void montaBotoes();
    void montaGrade();
    void montaLegenda();
    qint64 corte() const;
    QString assunto() const;
    bool capturaPara(const QString& arquivo);
    void pausa() const;
    QString contagemDosEmails() const;
    void falhaNoAutomatico(const std::exception_ptr& falha);
    // The end of a run that cannot go on: logged with how far it got and why, said in the caption.
    void interrompeAutomatico(const std::exception_ptr& falha);
    void Timer2_Timer();
    void cmd_Salvar_Click();
    void Timer1_Timer();
    void cmd_email_Click();

    GradeQuadrante* m_grade = nullptr;
    const QString m_titulo; // the caption, without what an interrupted run adds to it
    QComboBox* m_combo1 = nullptr;
    QLineEdit* m_corte = nullptr;
    QRadioButton* m_semana = nullptr;
    QRadioButton* m_mes = nullptr;
    QLineEdit* m_dataDigitada = nullptr;
    QTableView* m_flex1 = nullptr;
    QList<QLabel*> m_periodos;
    QLabel* m_picture1 = nullptr;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
    QDate m_dataFinal;
    QDate m_dataInicial;
    QString m_arquivoSalvo;
    bool m_semLista = false;
    bool m_enviando = false;
    bool m_outraTelaAberta = false;
    bool m_automaticoEmCurso = false;
    bool m_automaticoInterrompido = false; // a failure that stayed ended it
    bool m_falhouAntes = false;            // the last processing of the run failed
    bool m_repeteEntrada = false;          // Timer2's next tick processes the entry again
    int m_emailsEnviados = 0;    // in the automatic run under way
    int m_emailsNaoEnviados = 0;
    int m_emailsNaoConfirmados = 0; // the server had them whole and did not answer: they may have gone
};

} // namespace faunora
