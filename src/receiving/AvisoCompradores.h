#pragma once
// The buyers' notice about an invoice with differences: its text (who issued it, its number and a
// line per category of differences), the link to the invoice's review page on the chain's web host,
// and the text message that takes it to the two buyers.
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

struct ContagemNota;
struct NotaRotulos;

// The first 10 characters of the issuer's name, a blank and the invoice number, then one line per
// category with a count ("Cadastro ", "PreMaior ", "PreMenor ", "IPI ", "ST ", "Frete ", "Pedido "
// and the count); every line ends with CR LF.
QString avisoDaNota(const NotaRotulos& rotulos, const ContagemNota& contagem);

// "http://<FAUNORA_WEB_HOST>/nf.php?id=<idNFE>".
QString linkRevisao(int idNfe);

// A mobile number as typed for a notice: its digits once blanks and punctuation are taken out, when
// they are 10 or 11 (area code and number); nothing otherwise (letters included).
std::optional<QString> celularDigitado(const QString& digitado);

// What became of the notice to the buyers: a line for each message that did not surely go out (a
// number not set, the gateway's refusal, or no answer after sending), empty when both went.
struct AvisoAosCompradores {
    QStringList falhas;
    bool talvezEnviado = false; // some message may have gone out though the gateway did not confirm it
};

// Sends the text at once to the two buyers' mobile numbers (FAUNORA_NFE_BUYER_PHONE_1 and _2), one
// after the other; a failed send is settled by the one rule for sends (the run log says which case).
AvisoAosCompradores avisaCompradores(const QString& aviso);

} // namespace faunora
