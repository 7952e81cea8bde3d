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

// Sends the text at once to the two buyers' mobile numbers (FAUNORA_NFE_BUYER_PHONE_1 and _2), one
// after the other. Returns a line for each message that did not go out (a number not set, or the
// gateway's failure); empty when both went.
QStringList avisaCompradores(const QString& aviso);

} // namespace faunora
