#pragma once
// The invoice check screen of the tests: a program folder of its own with the incoming folder, the
// buyers' numbers and the web host set, the text-message gateway on loopback, two products of the
// supplier (product 1 sold in boxes of 6, with an open order of 24), and boxes answered by ScriptedUi.
#include "ReceivingTest.h"
#include "core/ProcessContext.h"
#include "platform/FileDialog.h"
#include "platform/Settings.h"
#include "receiving/ValidaXML.h"
#include "support/Controls.h"
#include "support/HttpStub.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <memory>

namespace faunora::test {

// A press and a release of the left button at the point, as a person clicks.
inline void clique(QWidget* alvo, QPoint ponto) { pressAndReleaseOn(alvo, QPointF(ponto)); }

inline const char* const kInvoiceScreenSettings[] = {"FAUNORA_NFE_BUYER_PHONE_1", "FAUNORA_NFE_BUYER_PHONE_2", "FAUNORA_WEB_HOST",
                                 "FAUNORA_NFE_SKIP_RECIPIENT_CNPJ", "FAUNORA_NFE_SKIP_ISSUER_ROOT_1", "FAUNORA_RUN_LOG"};

class InvoiceScreenTest : public ReceivingTest {
protected:
    void SetUp() override
    {
        ReceivingTest::SetUp();
        if (IsSkipped())
            return;
        setProgramFolderForTests(home.path());
        qputenv("FAUNORA_NFE_BUYER_PHONE_1", "11911110001");
        qputenv("FAUNORA_NFE_BUYER_PHONE_2", "11922220002");
        qputenv("FAUNORA_WEB_HOST", "web.test");
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        urlSMS = gateway.url("/sms?fone=<CELULAR>&texto=<MSG>");
        produto(1, "F-1", {{"fator_conversao", "6"}});
        produto(2, "F-2");
        linhaPedido = pedido(1, 24);
        setFileChooser([this](const FileDialogCall& call) {
            dialogos << call;
            return escolhas.isEmpty() ? QString() : escolhas.takeFirst();
        });
    }
    void TearDown() override
    {
        tela.reset();
        setFileChooser({});
        for (const char* s : kInvoiceScreenSettings)
            qunsetenv(s);
        setProgramFolderForTests(QString());
        ReceivingTest::TearDown();
    }

    // An invoice that matches the catalogue and the order: 4 boxes of 6 at 60,00 a box.
    static Nfe aprovada(const QString& numero = QStringLiteral("1001"))
    {
        Nfe nota = notaCom({itemDe("F-1", "60.00")});
        nota.nNF = numero;
        nota.chave = chaveDe(numero);
        return nota;
    }
    // The same invoice 10 % dearer.
    static Nfe comDiferenca(const QString& numero = QStringLiteral("1002"))
    {
        Nfe nota = aprovada(numero);
        nota.itens[0].vUnCom = "66.00";
        return nota;
    }
    QString nota(const QString& nome, const Nfe& conteudo) { return nota(nome, nfeXml(conteudo)); }
    QString nota(const QString& nome, const QByteArray& bytes) { return gravaArquivo(home.filePath("nfe/" + nome), bytes); }

    ValidaXML* abre()
    {
        tela = std::make_unique<ValidaXML>();
        tela->show();
        QApplication::processEvents();
        return tela.get();
    }
    void clica(const QString& botao)
    {
        QPushButton* b = child<QPushButton>(tela.get(), botao);
        clique(b, b->rect().center());
    }
    void marca(const QString& caixa)
    {
        auto* c = child<QCheckBox>(tela.get(), caixa);
        clique(c, QPoint(6, c->height() / 2));
    }
    QStringList lista() const
    {
        QStringList nomes;
        auto* l = tela->findChild<QListWidget*>("File1");
        for (int i = 0; i < l->count(); ++i)
            nomes << l->item(i)->text();
        return nomes;
    }
    QString registro() const { return QString::fromUtf8(fileContents(home.filePath("run.log"))); }
    QStringList processados() const { return QDir(home.filePath("nfe/Processado")).entryList(QDir::Files); }
    QStringList gravadas() const
    {
        return rowsProdutos("SELECT idNFE, numeroNota, status FROM nfeRecebida ORDER BY idnfeRecebida");
    }
    // The texts the gateway received, decoded, by mobile number.
    QStringList mensagens() const
    {
        QStringList textos;
        for (const HttpStubRequest& r : gateway.requests()) {
            const QString query = QString::fromLatin1(r.query()).replace(u'+', u' ');
            QString fone, texto;
            for (const QString& par : query.split(u'&')) {
                const QString valor = QUrl::fromPercentEncoding(par.section(u'=', 1).toLatin1());
                (par.startsWith("fone=") ? fone : texto) = valor;
            }
            textos << fone + ": " + texto;
        }
        return textos;
    }

    TempProgramFolder home;
    HttpStub gateway;
    ScriptedUi ui;
    std::unique_ptr<ValidaXML> tela;
    int linhaPedido = 0;
    QStringList escolhas;            // the file dialogs' answers, in order; none left: cancelled
    QList<FileDialogCall> dialogos; // the dialogs shown
};

} // namespace faunora::test
