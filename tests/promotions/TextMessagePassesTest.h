#pragma once
// Rig of the unattended text-message passes: their tables emptied, the database's views as the demo
// defines them, the gateway template pointed at a peer on loopback and the test clock.
#include "platform/LocalDb.h"
#include "platform/Text1252.h"
#include "support/HttpStub.h"
#include "PromotionsTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <thread>

namespace faunora::test {

class TextMessagePassesTest : public PromotionsTest {
protected:
    void SetUp() override
    {
        PromotionsTest::SetUp();
        if (IsSkipped())
            return;
        QStringList tables;
        for (const char* t : {"smsRecebido", "smsPalavraChave", "cupons", "agendaSMS", "campanhaAutomatica",
                              "campanhaAutomaticaConfig", "campanhaAutomaticaCompra", "fidelidadeAdesao",
                              "fidelidadeCompras", "fidelidadeConfig", "clientes", "cupomFiscal", "cupomFiscalItens", "relacaoLojaServico"})
            tables << QStringLiteral("faunoradb4.") + QLatin1String(t);
        truncateTables(tables);
        QFile views(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/db/demo/71_text_message_views.sql"));
        ASSERT_TRUE(views.open(QIODevice::ReadOnly));
        for (const QString& statement : splitSqlScript(QString::fromUtf8(views.readAll())))
            execClientes(statement);
        urlSMS = m_gateway.url("/envio?fone=<CELULAR>&texto=<MSG>&quando=<DIA>/<MES>/<ANO>-<HORA>:<MINUTO>");
    }
    void TearDown() override
    {
        execClientes("DROP TRIGGER IF EXISTS falha_injetada");
        execClientes("DROP TRIGGER IF EXISTS pausa_injetada");
        if (m_shortIdleTimeOut) {
            m_shortIdleTimeOut.reset();
            CentralDb::setIdleCloseForTests(-1);
        }
        urlSMS = QVariant();
        qunsetenv("FAUNORA_SMS_TIMEOUT");
        qunsetenv("FAUNORA_RUN_LOG");
        PromotionsTest::TearDown();
    }
    // The next answer of the gateway comes after the send's time-out: it may have taken the message.
    void nextAnswerLate()
    {
        qputenv("FAUNORA_SMS_TIMEOUT", "1");
        qputenv("FAUNORA_RUN_LOG", m_runLog.filePath("run.log").toUtf8());
        HttpStubReply late;
        late.delayMs = 2500;
        m_gateway.enqueue(late);
    }
    void logToFile() { qputenv("FAUNORA_RUN_LOG", m_runLog.filePath("run.log").toUtf8()); }
    // Runs `run` while the central server restarts during the gateway's next request, which the
    // gateway answers with `reply` `reply.delayMs` after it came, the server back by then. False when
    // this run has no server to restart.
    bool restartDuringNextSend(const HttpStubReply& reply, const std::function<void()>& run)
    {
        if (qEnvironmentVariableIsEmpty("FAUNORA_TEST_DB_DIR"))
            return false;
        logToFile();
        m_gateway.enqueue(reply);
        const int before = m_gateway.requestCount();
        bool restarted = false;
        qint64 tookMs = -1;
        std::thread server([&] {
            if (!m_gateway.waitForRequests(before + 1, 30000))
                return;
            QElapsedTimer took;
            took.start();
            restarted = controlTestServer("restart");
            tookMs = took.elapsed();
        });
        run();
        server.join();
        EXPECT_TRUE(restarted) << "the server was not restarted during the send";
        EXPECT_LT(tookMs, reply.delayMs) << "the server came back only after the gateway answered";
        return true;
    }
    // The server closes every new connection idle for `seconds` (its wait_timeout), until the test ends;
    // this thread's pool opens a new connection for each session meanwhile, so that each has it.
    void shortWaitTimeout(int seconds)
    {
        m_shortIdleTimeOut.reset();
        m_shortIdleTimeOut.emplace(seconds);
        CentralDb::setIdleCloseForTests(0);
    }
    // The next statement of that kind on the table waits `seconds` inside the run's transaction when
    // `condition` (on NEW) holds, long enough for another connection to act meanwhile.
    static void injectPause(const char* when, const char* table, const char* condition, int seconds)
    {
        execClientes(QStringLiteral("CREATE TRIGGER pausa_injetada %1 ON %2 FOR EACH ROW DO IF(%3, SLEEP(%4), 0)")
                         .arg(QLatin1String(when), QLatin1String(table), QLatin1String(condition))
                         .arg(seconds));
    }
    // Whether a statement of another connection is waiting in an injected pause.
    static bool pausedInjected()
    {
        return valor4("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE = 'User sleep'").toInt() > 0;
    }
    QString runLog() const
    {
        QFile f(m_runLog.filePath("run.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void cupom(const QString& codigo, int campanha)
    {
        execClientes("INSERT INTO cupons (cupom, idcampanha, enviado) VALUES (?, ?, 0)", {codigo, campanha});
    }
    static QVariant valor4(const QString& sql, const QVariantList& params = {})
    {
        CentralDb db(testCnStringClientes());
        return db.scalar(sql, params);
    }
    // A failure of the next statement of that kind on the table, as a refusing database gives it.
    static void injectFailure(const char* when, const char* table)
    {
        execClientes(QStringLiteral("CREATE TRIGGER falha_injetada %1 ON %2 FOR EACH ROW"
                                    " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha injetada'")
                         .arg(QLatin1String(when), QLatin1String(table)));
    }
    // The messages the gateway got, decoded.
    QStringList sentTexts()
    {
        QStringList texts;
        for (const HttpStubRequest& r : m_gateway.requests()) {
            const QString query = QString::fromLatin1(r.query());
            const QString texto = query.section(QStringLiteral("texto="), 1).section(u'&', 0, 0);
            texts << fromWindows1252(QByteArray::fromPercentEncoding(texto.toLatin1()));
        }
        return texts;
    }

    HttpStub m_gateway;
    QTemporaryDir m_runLog;
    std::optional<ShortIdleTimeOut> m_shortIdleTimeOut; // while a test has shortened the server's idle time-out
};

} // namespace faunora::test
