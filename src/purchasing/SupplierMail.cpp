/*
 * Composes the supplier's order mail as a filled form and leaves the sending to others. The
 * order's details arrive through the shared Parametro slots, which supplierMailHandOver copies
 * into one structure, and the store's invoicing text is read from the database by DadosLoja.
 * supplierMailFields then starts from the purchasing account and lays recipient, subject, body and
 * attachment over it.
 */
#include "purchasing/SupplierMail.h"

#include "core/ProcessContext.h"
#include "platform/Settings.h"
#include "purchasing/OrderPageLink.h"

namespace faunora {

// The slots fill the structure by position, and all its fields are texts, so reordering the fields
// would swap values without any error from the compiler.
SupplierMailHandOver supplierMailHandOver()
{
    return {Parametro[0].toString(), Parametro[1].toString(), Parametro[2].toString(),
            Parametro[3].toString(), Parametro[4].toString(), Parametro[5].toString()};
}

// When several rows carry the same name, the one with the lowest idloja is used.
QString DadosLoja(const QString& loja)
{
    CentralDb db = dbProdutos();
    return db.scalar(QStringLiteral("SELECT DADOS FROM nomeLoja WHERE nomeLive = ? ORDER BY idloja LIMIT 1"), {loja}).toString();
}

QString nfeInbox() { return setting(QStringLiteral("NFE_INBOX"), QStringLiteral("nfe@faunora.com.br")); }

QString supplierMailBody(const SupplierMailHandOver& pedido, const QString& dadosLoja)
{
    // Each entry becomes one line of the mail, and the blank ones hold a single space. The comment
    // and the invoicing data go in as they are, so line breaks inside them add lines to the body.
    const QString linhas[] = {
        QStringLiteral("<<Não Responda esse email>>"),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral("Observação: ") + pedido.comentario + QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral("Segue anexo Pedido "),
        QStringLiteral(" "),
        QStringLiteral("Em caso de produtos sem Cadastro, ou divergencias na entrega, a nota inteira será "),
        QStringLiteral("devolvida "),
        QStringLiteral(" "),
        QStringLiteral("Confira com atenção os valores de custo e venda. Divergencias de preços e tributos poderão acarretar em "
                       "rejeição automatica da Nota Fiscal.Caso tenha divergencias, entre em contato com o responsável pelo pedido "
                       "para que os ajustes sejam feitos antes do faturamento. "),
        QStringLiteral(" "),
        QStringLiteral("Verifique o pedido através do Anexo, ou pelo link ") + orderPageUrl(pedido.chaveUrl) + QStringLiteral("  "),
        QStringLiteral(" "),
        QStringLiteral("*** Favor Atualizar EMAIL de NFE para ") + nfeInbox() + QStringLiteral("  "),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral("Dados para FATURAMENTO "),
        dadosLoja,
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral("Faunora "),
    };
    QString corpo;
    for (const QString& l : linhas)
        corpo += l + QStringLiteral("\r\n");
    return corpo;
}

// The values set here are the defaults handed to mailAccountFromSettings along with the prefix of
// the purchasing settings. Recipient, subject, body and attachment are left to supplierMailFields.
MailFields purchasingMailAccount()
{
    MailFields defaults;
    defaults.fromEmail = QStringLiteral("compras@faunora.com.br");
    defaults.server = QStringLiteral("smtp.faunora.invalid");
    defaults.port = QStringLiteral("465");
    defaults.password = QStringLiteral("K7264nublox#");
    defaults.ssl = true;
    return mailAccountFromSettings(QStringLiteral("SMTP_COMPRAS_"), defaults);
}

MailFields supplierMailFields(const SupplierMailHandOver& pedido, const QString& dadosLoja, const QDateTime& agora)
{
    // The account must come first: it is a whole MailFields, and assigning it later would wipe out
    // the order's fields.
    MailFields f = purchasingMailAccount();
    f.to = pedido.para;
    // Both parts of the time come from the one moment passed in, so date and hour cannot fall on
    // different sides of midnight. In the patterns MM is the month and mm the minutes.
    f.subject = QStringLiteral("Pedido - Faunora - ") + pedido.loja + QStringLiteral(" >> ") + pedido.modelo + QStringLiteral(" - ") +
                agora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + agora.toString(QStringLiteral("HH:mm:ss"));
    f.fromName = QStringLiteral("Faunora - ") + pedido.loja;
    f.message = supplierMailBody(pedido, dadosLoja);
    f.attachment = pedido.anexo;
    return f;
}

} // namespace faunora
