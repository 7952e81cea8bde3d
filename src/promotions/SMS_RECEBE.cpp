/*
 * Runs the keyword replies from a small window, where the timer and the button lead to the same
 * pass. A tick goes through AtualizaHora, which calls RespondeSMSRecebidos directly when the
 * minute turns. A DbError is caught inside the pass, so the timer keeps running after it.
 */
#include "promotions/SMS_RECEBE.h"

#include "core/screens/ScreenParts.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "promotions/KeywordReply.h"

#include <QLabel>
#include <QTimer>

namespace faunora {

SMS_RECEBE::SMS_RECEBE(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SMS_RECEBE"));
    setWindowTitle(QStringLiteral("Iniciando"));
    setFixedSize(twips(4275), twips(630));
    m_hora = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("lbl_HORA"));
    m_hora->setAlignment(Qt::AlignCenter);
    m_hora->setGeometry(twipsRect(180, 180, 2175, 285));
    QPushButton* iniciar = makeButton(this, QStringLiteral("CMD_BUSCARSMS"), QStringLiteral("Iniciar"));
    iniciar->setGeometry(twipsRect(2520, 90, 1185, 465));
    connect(iniciar, &QPushButton::clicked, this, &SMS_RECEBE::RespondeSMSRecebidos);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &SMS_RECEBE::AtualizaHora);
    m_timer->start();
}

void SMS_RECEBE::AtualizaHora()
{
    const QString now = Agora().time().toString(QStringLiteral("HH:mm:ss"));
    // With about two ticks a second, the label's old text tells whether this second was already
    // handled; without the check, second 00 could start two passes.
    if (now == m_hora->text())
        return;
    m_hora->setText(now);
    if (now.endsWith(QLatin1String("00")))
        RespondeSMSRecebidos();
}

void SMS_RECEBE::RespondeSMSRecebidos()
{
    try {
        if (!m_naoConfirmadasNomeadas) {
            nameUnconfirmedReplies();
            // Set only once the call has returned: if it throws DbError, the next pass tries the
            // naming again.
            m_naoConfirmadasNomeadas = true;
        }
        m_total += keywordReplyPass();
        setWindowTitle(keywordReplyCaption(m_total));
    } catch (const DbError& e) {
        // Nothing is shown: the next minute tries again.
        writeRunLog(QStringLiteral("Resposta automática de SMS falhou: ") + e.text());
    }
}

} // namespace faunora
