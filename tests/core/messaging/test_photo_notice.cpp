// The wrong-photo notice: its recipient and sender settings, the mail it sends, and a failed send in
// the run log.
#include "core/messaging/PhotoNotice.h"
#include "core/ProcessContext.h"
#include "platform/MsgBox.h"
#include "support/ProgramFolder.h"
#include "support/SmtpPeer.h"

#include <QFile>
#include <gtest/gtest.h>

namespace faunora {
// The declaration is written out here, so it must keep matching the definition in this namespace
// for the call in SetUp to link.
void registerMessagingScreens();
}

using namespace faunora;
using namespace faunora::test;

namespace {

// TearDown unsets these after each test because the environment belongs to the process and
// outlives the fixture.
const char* const kNoticeSettings[] = {"FAUNORA_SMTP_FROM", "FAUNORA_PHOTO_NOTICE_TO", "FAUNORA_PHOTO_NOTICE_FROM",
                                 "FAUNORA_RUN_LOG"};

class PhotoNotice_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, though TearDown still
        // runs.
        if (!peer.isRunning())
            GTEST_FAIL() << peer.startError().toStdString();
        registerMessagingScreens();
        resetProcessContext();
        pointMailAccountAt(peer);
        qputenv("FAUNORA_SMTP_FROM", "loja@faunora.test");
    }
    void TearDown() override
    {
        clearMailAccountSettings();
        for (const char* name : kNoticeSettings)
            qunsetenv(name);
        setUnattended(false);
        resetProcessContext();
    }
    SmtpPeer peer;
    TempProgramFolder folder;
};

TEST_F(PhotoNotice_, GoesToTheStaffMailboxUnderTheNoReplyName)
{
    // The built-in addresses are checked while both variables are unset, so these lines must stay
    // ahead of the qputenv calls.
    EXPECT_EQ(photoNoticeRecipient(), "fotos@faunora.com.br");
    EXPECT_EQ(photoNoticeSender(), "naoresponda@faunora.com.br");
    qputenv("FAUNORA_PHOTO_NOTICE_TO", "fotos@faunora.test");
    qputenv("FAUNORA_PHOTO_NOTICE_FROM", "nao-responda@faunora.test");
    ASSERT_TRUE(EnviaAvisoFotoErrada("O produto X pode star com uma foto errada.").ok);
    ASSERT_TRUE(peer.waitForMessages(1, 5000));
    const ReceivedMail mail = peer.messages().value(0);
    EXPECT_EQ(mail.rcptTos, QStringList{"fotos@faunora.test"});
    EXPECT_TRUE(mail.content.contains("From: \"nao-responda@faunora.test\" <loja@faunora.test>")) << mail.content.data();
    // The expected Base64 covers the whole subject in UTF-8, so a subject split into several
    // encoded words would not match.
    EXPECT_TRUE(mail.content.contains("Subject: =?UTF-8?B?" + QString("Notificação de Foto Errada").toUtf8().toBase64()));
}

TEST_F(PhotoNotice_, AFailedSendIsLogged)
{
    setUnattended(true);
    // This replaces the port after SetUp has pointed the account at the peer, so the connection is
    // refused and the send fails.
    qputenv("FAUNORA_SMTP_PORT", QByteArray::number(closedLoopbackPort()));
    qputenv("FAUNORA_RUN_LOG", folder.filePath("run.log").toUtf8());
    EXPECT_FALSE(EnviaAvisoFotoErrada("texto").ok);
    QFile log(folder.filePath("run.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Aviso de foto errada não enviado"));
}

} // namespace
