#include "platform/Http.h"
#include "support/HttpStub.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <future>

using namespace faunora;
using faunora::test::HttpStub;
using faunora::test::HttpStubReply;

TEST(Http, GetRecordsTheRequestAsSentAndReturnsTheBody)
{
    HttpStub stub;
    stub.respond(200, "resposta ção", "text/plain; charset=utf-8");
    HttpOptions options;
    options.headers = {{"X-Loja", "03"}};
    const HttpResponse r = httpGet(stub.url("/api/simpleSend.ft?key=abc&msg=Ol%E1%20mundo"), options);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QByteArray("resposta ção"));
    EXPECT_TRUE(r.error.isEmpty());

    ASSERT_EQ(stub.requestCount(), 1);
    const auto request = stub.requests().first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/simpleSend.ft?key=abc&msg=Ol%E1%20mundo");
    EXPECT_EQ(request.path(), "/api/simpleSend.ft");
    EXPECT_EQ(request.query(), "key=abc&msg=Ol%E1%20mundo");
    EXPECT_EQ(request.header("x-loja"), "03");
}

TEST(Http, PostSendsBodyAndContentType)
{
    HttpStub stub;
    const QByteArray xml = "<pedido><item>1</item></pedido>";
    const HttpResponse r = httpPost(stub.url("/ws"), xml, "text/xml; charset=utf-8");
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, "OK");
    ASSERT_EQ(stub.requestCount(), 1);
    const auto request = stub.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, xml);
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
}

TEST(Http, OnlyTwoHundredsAreSuccess)
{
    HttpStub stub;
    const struct {
        int status;
        bool ok;
    } cases[] = {{200, true}, {201, true}, {204, true}, {301, false}, {404, false}, {500, false}, {503, false}};
    for (const auto& c : cases) {
        stub.respond(c.status, c.status == 204 ? QByteArray() : "corpo");
        const HttpResponse r = httpGet(stub.url("/x"));
        EXPECT_EQ(r.ok, c.ok) << c.status;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.ok ? QString() : QStringLiteral("o servidor recusou o pedido (código %1)").arg(c.status));
        EXPECT_EQ(r.detail, c.ok ? QString() : QStringLiteral("HTTP %1").arg(c.status));
    }
}

TEST(Http, TransportFailuresAreFailures)
{
    // Each failure reads as a short cause in Portuguese naming the service; libcurl's text is the detail.
    HttpOptions gateway;
    gateway.peer = "servidor de mensagens";
    const HttpResponse refused = httpGet(test::closedLoopbackUrl(), gateway);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.error, "o servidor de mensagens não respondeu");
    EXPECT_TRUE(refused.detail.contains("connect", Qt::CaseInsensitive)) << refused.detail.toStdString();

    HttpStub stub;
    HttpStubReply drop;
    drop.closeWithoutAnswer = true;
    stub.enqueue(drop);
    const HttpResponse dropped = httpGet(stub.url("/"));
    EXPECT_FALSE(dropped.ok);
    EXPECT_EQ(dropped.error, "o servidor não respondeu");

    const HttpResponse notHttp = httpGet("file:///etc/hostname");
    EXPECT_FALSE(notHttp.ok);
    EXPECT_TRUE(notHttp.body.isEmpty());
    EXPECT_EQ(notHttp.error, "o endereço do servidor é inválido");

    stub.respond(200, QByteArray(1000, 'x'));
    HttpOptions small;
    small.maxBodyBytes = 100;
    const HttpResponse tooLong = httpGet(stub.url("/"), small);
    EXPECT_FALSE(tooLong.ok);
    EXPECT_EQ(tooLong.error, "a resposta do servidor é grande demais");
}

TEST(Http, TotalTimeOutIsHonoured)
{
    HttpStub stub;
    HttpStubReply slow;
    slow.delayMs = 5000;
    stub.respond(slow);
    QElapsedTimer timer;
    timer.start();
    HttpOptions options;
    options.connectTimeoutMs = 1000;
    options.totalTimeoutMs = 300;
    const HttpResponse r = httpGet(stub.url("/lento"), options);
    EXPECT_FALSE(r.ok);
    EXPECT_LT(timer.elapsed(), 2500);
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_EQ(r.error, "tempo esgotado");
    EXPECT_TRUE(r.timedOut);
    EXPECT_TRUE(r.detail.contains("timed out", Qt::CaseInsensitive)) << r.detail.toStdString();
    stub.respond(503, "ocupado");
    EXPECT_FALSE(httpGet(stub.url("/ocupado"), options).timedOut);
}

TEST(Http, ScriptedAnswersComeInOrderAndRequestsFromThreadsAreAllRecorded)
{
    HttpStub stub;
    HttpStubReply busy;
    busy.status = 503;
    stub.enqueue(busy);
    EXPECT_EQ(httpGet(stub.url("/1")).status, 503);
    EXPECT_EQ(httpGet(stub.url("/2")).status, 200);

    std::vector<std::future<bool>> calls;
    for (int i = 0; i < 4; ++i)
        calls.push_back(std::async(std::launch::async, [&stub, i] { return httpGet(stub.url(QString("/t%1").arg(i))).ok; }));
    for (auto& call : calls)
        EXPECT_TRUE(call.get());
    EXPECT_TRUE(stub.waitForRequests(6, 1000));
    EXPECT_EQ(stub.requestCount(), 6);
}

TEST(Http, LogsNeverCarryTheQuery)
{
    EXPECT_EQ(urlForLog("https://api.exemplo.com.br/geocode/xml?address=Rua%20A&key=SEGREDO"),
              "https://api.exemplo.com.br/geocode/xml");
    EXPECT_EQ(urlForLog("http://usuario:senha@host:8080/a/b?x=1#frag"), "http://host:8080/a/b");
}
