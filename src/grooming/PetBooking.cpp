/*
 * Supplies a new booking with breed prices from the central database, open package visits from the
 * local AGENDA table, the check of the typed form, and the texts for the slot and the customer's
 * message. The phone helpers work as a set: finalDoTelefone cuts the number, condicaoDoTelefone
 * gives SQL with two placeholders, and valoresDoTelefone gives the two values that fill them. No
 * state is kept between calls.
 */
#include "grooming/PetBooking.h"
#include "core/ProcessContext.h"
#include "core/routines/Checks.h"
#include "core/routines/SlotLabels.h"
#include "platform/LocalDb.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

QStringList racasDaLista() { return racasDeCaesEGatos(); }

PrecosDoServico precosDaRaca(const QString& raca, const QDate& dia)
{
    PrecosDoServico precos;
    precos.fill(0.0);
    // Monday to Wednesday take the promotional price.
    const bool promocao = dia.dayOfWeek() <= 3;
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(QStringLiteral("SELECT t.idservico, t.PRECO, t.preco_promo FROM tabelaPreco t "
                                          "JOIN pet_racas r ON r.idraca = t.idraca WHERE r.raca = ?"),
                           {raca});
    while (q.next()) {
        // The service number is used directly as the array index, so the range test has to stay
        // ahead of the assignment.
        const int servico = q.value(0).toInt();
        if (servico < 0 || servico >= int(precos.size()))
            continue;
        // The numbers follow the SELECT: column 1 is PRECO and column 2 is preco_promo, so
        // reordering the query would swap the prices.
        const QVariant preco = q.value(promocao ? 2 : 1);
        precos[size_t(servico)] = preco.isNull() ? QVariant() : QVariant(preco.toDouble());
    }
    return precos;
}

QString finalDoTelefone(const QString& telefone)
{
    // "987654321" becomes "87654321", so a number matches whether or not it was stored with the
    // leading 9. A shorter text is returned whole.
    return telefone.right(8);
}

QString condicaoDoTelefone()
{
    // The outer parentheses keep the OR together when further AND conditions follow, as in
    // pacotesAbertos; without them those conditions would bind to CELULAR alone.
    return QStringLiteral("(FONE LIKE ? ESCAPE '\\' OR CELULAR LIKE ? ESCAPE '\\')");
}

QVariantList valoresDoTelefone(const QString& final8)
{
    // The wildcard stands only in front, so the stored phone must end in this text, and likeEscape
    // keeps a typed % or _ literal. An empty text leaves "%" alone, which matches any phone that
    // is not null.
    const QString padrao = QStringLiteral("%") + likeEscape(final8);
    return {padrao, padrao};
}

QString ordemPorData(bool decrescente)
{
    const QString direcao = decrescente ? QStringLiteral(" DESC") : QString();
    // substr counts from 1, so in "dd/mm/yyyy" the year starts at 7, the month at 4 and the day at
    // 1. The direction goes into all three places because DESC applies to a single term.
    return QStringLiteral("substr(DATA, 7, 4)%1, substr(DATA, 4, 2)%1, substr(DATA, 1, 2)%1").arg(direcao);
}

int pacotesAbertos(const QString& final8)
{
    LocalDb db(QStringLiteral("AGENDA_TOSA"));
    return db.scalar(QStringLiteral("SELECT count(*) FROM AGENDA WHERE ") + condicaoDoTelefone() +
                         QStringLiteral(" AND STATUS = 0 AND PACOTE = 'S'"),
                     valoresDoTelefone(final8))
        .toInt();
}

const QString kMarcadorDaRaca = QStringLiteral("Selecione a Raça");

bool ehMarcadorDaRaca(const QString& raca)
{
    return raca.trimmed().compare(kMarcadorDaRaca, Qt::CaseInsensitive) == 0;
}

bool ehCelular(const QString& telefone)
{
    return (telefone.size() == 9 && telefone.startsWith(QLatin1Char('9'))) ||
           (telefone.size() == 8 && telefone.startsWith(QLatin1Char('7')));
}

std::optional<FalhaDoCadastro> confereCadastro(const DadosDoPet& d)
{
    if (d.nome.isEmpty())
        return FalhaDoCadastro{QStringLiteral("FALTA NOME DO PET"), QString(), QStringLiteral("Text1")};
    if (d.raca.isEmpty() || ehMarcadorDaRaca(d.raca))
        return FalhaDoCadastro{QStringLiteral("FALTA RACA DO PET"), QString(), QStringLiteral("Text2")};
    if (d.fone.isEmpty() && d.celular.isEmpty())
        return FalhaDoCadastro{QStringLiteral("FALTA TELEFONE"), QString(), QStringLiteral("Text3")};
    if (d.cliente.isEmpty())
        return FalhaDoCadastro{QStringLiteral("FALTA NOME DO CLIENTE"), QString(), QStringLiteral("Text6")};
    // Reached only when at least one phone was typed. One mobile in either box is enough.
    if (!ehCelular(d.fone) && !ehCelular(d.celular))
        return FalhaDoCadastro{QStringLiteral("Nenhum CELULAR no Cadastro."), QStringLiteral("Atenção"),
                               QStringLiteral("Text4")};
    return std::nullopt;
}

QString numeroDaMensagem(const DadosDoPet& d)
{
    if (d.celular.size() == 9 && d.celular.startsWith(QLatin1Char('9')))
        return d.dddCelular + d.celular;
    return d.dddFone + d.fone;
}

QString nomeCurtoDaLoja(int loja)
{
    static const char* const nomes[] = {"",        "Cascata", "Ipezal",  "Velmora", "Girassol", "Serrana",
                                        "Tarvina", "Cerrado", "Recanto", "Bosquinho", "Pomarina"};
    // The empty first entry puts store 1 at index 1. The limit 10 is the table's last index and
    // has to move with it when a store is added.
    if (loja < 1 || loja > 10)
        return QString();
    return QString::fromLatin1(nomes[loja]);
}

QString mensagemDoAgendamento(const QString& nome, const QString& raca, const QString& data, int indice, double valor,
                              const QString& tipo, int loja)
{
    const QDate dia = parseDateBR(data).date();
    QStringList linhas{QStringLiteral("Faunora-Agendamento"),
                       QStringLiteral("Nome:") + nome.toUpper() + QLatin1Char('-') + raca.toUpper(),
                       QStringLiteral("Data:") + dia.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char('(') +
                           DiaSemanaAbrev(dia) + QStringLiteral(") - ") + HorarioSlot(short(indice))};
    // A value of 0 leaves out both lines, since the surcharge notice only makes sense beside a
    // minimum price.
    if (valor > 0)
        linhas << QStringLiteral("ValorMinimo:") + Format(valor, QStringLiteral("0.00"))
               << QStringLiteral("Sujeito a Acrescimos");
    linhas << QStringLiteral("Servico:") + tipo << QStringLiteral("Faunora-") + nomeCurtoDaLoja(loja);
    return linhas.join(QLatin1Char('\r'));
}

QString rotuloDoAgendamento(const QString& tipo, const QString& nome, const QString& raca)
{
    // "BANHO", "Bartholomeu" and "Poodle" give "BANHO<>Bartholo-Poodle"; the service is not cut.
    return tipo + QStringLiteral("<>") + nome.left(8) + QLatin1Char('-') + raca.left(8);
}

} // namespace faunora
