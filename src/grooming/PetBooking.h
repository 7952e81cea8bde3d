#pragma once
// What the pet form of a new booking works with, without a window: the breed list and a breed's
// prices for the booked weekday, the phone search over earlier visits and open package visits, the
// checks of a booking, and the booking text message with the number it goes to.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace faunora {

// The dog and cat breeds of pet_racas, by name. Failures rise.
QStringList racasDaLista();

// A breed's grooming prices by service number 0 to 6 for a booking on `dia`: Monday to Wednesday the
// promotional price, otherwise the full one; 0 for a service without a row, null for a null price.
// Rows of other service numbers are skipped. Failures rise.
using PrecosDoServico = std::array<QVariant, 7>;
PrecosDoServico precosDaRaca(const QString& raca, const QDate& dia);

// The last 8 characters of a typed phone: the part every search compares.
QString finalDoTelefone(const QString& telefone);
// The SQL condition (with its two values) of the rows whose first or second phone ends in `final8`.
QString condicaoDoTelefone();
QVariantList valoresDoTelefone(const QString& final8);
// The ORDER BY expression that sorts the day text "dd/mm/yyyy" by the real date.
QString ordemPorData(bool decrescente);
// Open package visits (status 0, package paid) of the phone.
int pacotesAbertos(const QString& final8);

// A phone text that counts as a mobile: 9 characters starting with "9", or 8 starting with "7".
bool ehCelular(const QString& telefone);

// The breed list's placeholder, shown until a breed is picked or typed. It is never a breed, in any
// letter case, even when the central breed list cannot be asked.
extern const QString kMarcadorDaRaca;
bool ehMarcadorDaRaca(const QString& raca);

struct DadosDoPet {
    QString nome, raca, dddFone, fone, dddCelular, celular, cliente, obs;
};
// The first check a booking fails: its message, title and the box that gets the focus.
struct FalhaDoCadastro {
    QString mensagem, titulo, foco;
};
std::optional<FalhaDoCadastro> confereCadastro(const DadosDoPet& dados);

// The number the booking message goes to: the second phone when it is a 9-digit mobile starting
// with "9", otherwise the first; each after its area code.
QString numeroDaMensagem(const DadosDoPet& dados);

// The store's short name in the message ("Tarvina" for 6); empty for stores without one.
QString nomeCurtoDaLoja(int loja);

// The booking message: its lines separated by a carriage return alone.
QString mensagemDoAgendamento(const QString& nome, const QString& raca, const QString& data, int indice, double valor,
                              const QString& tipo, int loja);

// The slot label of a booking: the service, "<>", the name and the breed cut to 8 characters.
QString rotuloDoAgendamento(const QString& tipo, const QString& nome, const QString& raca);

} // namespace faunora
