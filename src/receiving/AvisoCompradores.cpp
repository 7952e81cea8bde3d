/*
 * Words the notice about an invoice's differences, builds the link to its review page and sends a
 * notice text to both buyers by SMS. avisoDaNota and linkRevisao only build text, and
 * celularDigitado only checks a typed number; avisaCompradores does the sending, with numbers
 * taken from the settings.
 */
#include "receiving/AvisoCompradores.h"

#include "core/messaging/SendResult.h"
#include "core/messaging/TextMessages.h"
#include "platform/Settings.h"
#include "receiving/NfeReader.h"
#include "receiving/ValidaItensNota.h"

namespace faunora {

QString avisoDaNota(const NotaRotulos& rotulos, const ContagemNota& n)
{
    const QString fim = QStringLiteral("\r\n");
    // An issuer "Distribuidora" with invoice 123 gives "Distribuid 123"; with every count at zero
    // this line is the whole notice.
    QString aviso = rotulos.razaoSocial.left(10) + u' ' + rotulos.numero + fim;
    const QList<QPair<const char*, int>> categorias = {
        {"Cadastro ", n.cadastro}, {"PreMaior ", n.preMaior}, {"PreMenor ", n.preMenor}, {"IPI ", n.ipi},
        {"ST ", n.st}, {"Frete ", n.frete}, {"Pedido ", n.pedido},
    };
    for (const auto& [rotulo, quantos] : categorias)
        if (quantos > 0)
            aviso += QLatin1String(rotulo) + QString::number(quantos) + fim;
    return aviso;
}

QString linkRevisao(int idNfe)
{
    return QStringLiteral("http://") + setting(QStringLiteral("WEB_HOST"), QStringLiteral("web.faunora.local"))
        + QStringLiteral("/nf.php?id=") + QString::number(idNfe);
}

std::optional<QString> celularDigitado(const QString& digitado)
{
    QString digitos;
    for (const QChar c : digitado) {
        // Digits of other scripts also pass isDigit(), so the range test turns them down. "+" is a
        // symbol rather than punctuation, so a number typed with it gives nothing.
        if (c.isDigit() && c.unicode() < 128)
            digitos += c;
        else if (!c.isSpace() && !c.isPunct())
            return std::nullopt;
    }
    if (digitos.size() != 10 && digitos.size() != 11)
        return std::nullopt;
    return digitos;
}

AvisoAosCompradores avisaCompradores(const QString& aviso)
{
    AvisoAosCompradores resultado;
    QStringList& falhas = resultado.falhas;
    for (int i = 1; i <= 2; ++i) {
        const QString nome = QStringLiteral("NFE_BUYER_PHONE_%1").arg(i);
        const QString celular = setting(nome).trimmed();
        if (celular.isEmpty()) {
            falhas << QStringLiteral("Comprador %1: o celular não está configurado (FAUNORA_%2).").arg(i).arg(nome);
            // A missing number does not stop the loop: the other buyer is still tried.
            continue;
        }
        const SendResult enviado = EnviaSMS(celular, aviso, envioImediato(), QStringLiteral("00:00"));
        if (enviado)
            continue;
        const QString quem = QStringLiteral("Comprador %1 (%2)").arg(i).arg(celular);
        // An unconfirmed send is kept apart from a refusal, because sending again could deliver
        // the notice twice.
        if (settleFailedSend(enviado, QStringLiteral("Aviso de nota ao ") + quem) == FailedSend::MayHaveGone) {
            resultado.talvezEnviado = true;
            falhas << quem + QStringLiteral(": o servidor de mensagens não confirmou o envio (%1); o aviso pode ter chegado.")
                                 .arg(enviado.reason);
        } else {
            falhas << quem + QStringLiteral(": ") + enviado.reason;
        }
    }
    return resultado;
}

} // namespace faunora
