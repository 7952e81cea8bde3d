#pragma once
// The visits of a grooming package: its key, the slots and services the package form offers, the
// price of a visit and the visit rows it writes into the grooming book (AGENDA of AGENDA_TOSA).
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace faunora {

class SqlSession;

// The package key: "dd-mm-yy hh:mm:ss " of the sale, the draw (0 to 9999) and the store number right
// behind it ("05-03-15 14:22:10 482110" for the draw 4821 at store 10).
QString ChavePacote(const QDateTime& venda, int sorteio, int loja);
// A draw of 0 to 9999 from the package keys' random source, seeded from the clock at its first use.
int sorteioDaChave();
// Tests: the same seed gives the same draws.
void semeiaSorteioDaChave(quint32 semente);

// Slots of a column's day: 0 ("08:00") to 28 ("18:30"); 4, 7, ..., 22 are the book's extra slots,
// which the package form does not offer.
constexpr int kUltimoSlot = 28;
bool slotExtra(int slot);
// The 22 slots that have an hour button, in order.
QList<int> slotsDoPacote();
// "08:00" ... "18:30".
QString horaDoSlot(int slot);
// The next slot of the walk past a taken one, skipping the extra slots; nothing after 18:30.
std::optional<int> proximoSlot(int slot);

struct ServicoDoPacote {
    const char* legenda; // the button's caption, "&" marking its key
    const char* codigo;  // AGENDA.TIPO
    int idservico;       // the price table's service number
    const char* padrao;  // what a column's name must match to offer it (case matters)
};
const std::array<ServicoDoPacote, 6>& servicosDoPacote();
// A column offers the service when its name matches the pattern; a closed column (no name) never.
bool colunaOferece(const QString& nomeDaColuna, const char* padrao);

// The price of the breed's service on that day: Monday to Wednesday the promotional price, the other
// days the full one; nothing when the table has no price.
std::optional<double> precoDaVisita(const QString& raca, int idservico, const QDate& dia);

// The visit's label in the book: "B+HIG<>REX-BEAGLE", name and breed cut to 8 characters.
QString cortaParaAgenda(const QString& texto);
QString rotuloDaVisita(const QString& servico, const QString& nome, const QString& raca);

// The customer's data of the package, as typed (upper-cased by the form).
struct ClienteDoPacote {
    QString nome, raca, dddFone, fone, dddCelular, celular, cliente, obs;
    QString sms = QStringLiteral("S"), buscar = QStringLiteral("N");
    double fretePorVisita = 0;
};

// One visit: day "dd/mm/yyyy", column 1 to 6, slot 0 to 28, service code and value.
struct VisitaDoPacote {
    QString dia;
    int coluna = 0;
    int slot = 0;
    QString servico;
    double valor = 0;
    int indice() const { return coluna * 100 + slot; }
};

// True when a row of the store already holds that day and slot, whatever its status or kind.
bool slotOcupado(int loja, const QString& dia, int indice);
// Writes the visit's row, booked and unpaid as a package visit (PACOTE "A") with the key and the mark
// of the run whose form holds the package open (`aberto`, core/routines/RunMarks.h); returns its row
// key. The row lands only while no row of the store holds the day and slot (another computer on the
// same file may have taken it since slotOcupado looked); nothing when one does.
std::optional<qint64> gravaVisitaDoPacote(int loja, const ClienteDoPacote& pet, const VisitaDoPacote& visita,
                                          const QString& chave, const QString& usuario, const QString& aberto = QString());
// The visits of the package the book holds, as "dia|indice".
QStringList visitasNaAgenda(const QString& chave);
// Deletes every visit of the package (and nothing when the key is blank); returns how many.
int apagaVisitasDoPacote(const QString& chave);
// The same in the session of another file to which the grooming book is attached as `esquema`, so
// that the delete belongs to that session's transaction.
int apagaVisitasDoPacote(SqlSession& db, const QString& esquema, const QString& chave);

} // namespace faunora
