#pragma once
// Rig of the unattended text-message passes: their tables emptied, the database's views as the demo
// defines them, the gateway template pointed at a peer on loopback and the test clock.
#include "platform/LocalDb.h"
#include "platform/Text1252.h"
#include "support/HttpStub.h"
#include "PromotionsTest.h"

#include <QFile>
#include <QTemporaryDir>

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
                              "campanhaAutomaticaConfig", "fidelidadeAdesao", "fidelidadeCompras", "fidelidadeConfig",
                              "clientes", "cupomFiscal", "cupomFiscalItens", "relacaoLojaServico"})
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
};

} // namespace faunora::test
