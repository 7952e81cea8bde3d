#pragma once
#include "platform/FileDialog.h"
#include "platform/PressGuard.h"
#include "promotions/CampaignMessages.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace faunora {

struct SendResult;

// "Envio de SMS": a text-message campaign in six steps: the phone list (a filter over receipts and
// customers, workbook, text file or typed), the message template, the promotion codes, the send
// moment, and the sending, one message per tick of Timer1, with its log. A sending goes to its end:
// Esc and the close box leave the screen open until its summary has been shown.
class SMS_ENVIO : public QDialog {
    Q_OBJECT
public:
    explicit SMS_ENVIO(QWidget* parent = nullptr);

    // Steps 1 and 2.
    void Filtrar();
    void BuscaProduto();
    void ImportaPlanilha();
    void ImportaCelulares();
    void InsereCelular();
    void ExportaCelulares();
    // Steps 3 to 6.
    void InsereNome();
    void OfereceCodigos();      // cmd_passo3
    void ConfereCodigos();      // cmd_passo4
    void InsereCodigo();
    void RemoveCodigo();
    void ImportaCodigos();
    void ExportaCodigos();
    bool MontaGradeSMS();
    void IniciaEnvio();         // CMD_ENVIA_SMS
    void EnviaProximo();        // one tick of Timer1
    void ExportaMensagens();

private:
    QGroupBox* frame(int step, const char* caption, const QRect& place);
    QPushButton* stepButton(QGroupBox* frame, int step, const QRect& place);
    QLineEdit* labelledBox(QWidget* parent, const char* caption, const char* name, const QRect& labelPlace,
                           const QRect& boxPlace, int limit);
    void buildCriteria();
    void buildPhoneList();
    void buildTemplate();
    void buildCodes();
    void buildSchedule();
    void buildSending();
    void openStep(int step, QWidget* focus);
    void phoneListChanged();
    void codeListChanged();
    void refreshCounter();
    void log(const QString& line);
    QStringList entries(const QListWidget* list) const;
    QString askFile(bool save);
    // Writes a list the clerk exported, or says why it could not.
    static void writeList(const QString& path, const QStringList& lines);
    void setCsvDialog();
    void appendLines(QListWidget* list, const QString& path);
    void setMessageLimit(int limit);
    QList<QWidget*> lockedWhileSending();
    bool anotaResultado(const SmsRow& row, const SendResult& sent);
    void terminaEnvio();

    std::array<QGroupBox*, 6> m_frames{};
    QLineEdit *m_inicio, *m_final, *m_ultimaCompra, *m_cep, *m_dataEnvio, *m_horaEnvio, *m_intervalo;
    QPlainTextEdit *m_codigo, *m_cidade, *m_msg, *m_log;
    QCheckBox *m_semPerfil, *m_nomes;
    QListWidget *m_phones, *m_codes;
    QLabel *m_phonesLabel, *m_codesLabel, *m_counter;
    QTableWidget* m_grid;
    QPushButton* m_send;
    QTimer* m_timer;
    PressHold m_sendHold; // what the send turned off, on again once its outcome is shown
    // From the first message until its summary has been shown: a close while the summary shows would
    // delete the screen under its own tick.
    bool m_sending = false;
    bool m_logEachSent = false; // "Salvar Log de Envio": each message goes to the sent log once it went
    int m_limit = 160;
    FileDialogCall m_dialog;   // one dialog: each action sets some settings, the rest carry over
    QString m_extension;       // the dialog's default extension
    QList<SmsRow> m_rows;      // the send grid's rows
    int m_cursor = 0;
    int m_refused = 0;     // the gateway surely did not take them
    int m_unconfirmed = 0; // no answer once asked: they may have gone
    QDate m_sendDate;
    QString m_sendTime;
};

} // namespace faunora
