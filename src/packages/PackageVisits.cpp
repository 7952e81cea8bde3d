/*
 * Turns a package sale into rows of the grooming book and takes them out again. The service table
 * feeds the other steps: its pattern is for colunaOferece, its number for precoDaVisita, its code
 * for the row and its label. Prices come from the central database, while visits live in the local
 * AGENDA_TOSA file. The package key, stored in BUSCAR_ENDERECO, ties the visits together, so
 * listing and deleting both go by it.
 */
#include "packages/PackageVisits.h"

#include "core/ProcessContext.h"
#include "core/routines/GroomingPackages.h"
#include "core/routines/GroomingSlots.h"
#include "core/routines/SlotLabels.h"
#include "platform/Clock.h"
#include "platform/Like.h"
#include "platform/LocalDb.h"

#include <QRandomGenerator>
#include <QSqlQuery>

namespace faunora {

namespace {

const QString kAgenda = QStringLiteral("AGENDA_TOSA");

QRandomGenerator& sorteador()
{
    static QRandomGenerator gerador(quint32(Agora().toMSecsSinceEpoch()));
    return gerador;
}

} // namespace

QString ChavePacote(const QDateTime& venda, int sorteio, int loja)
{
    // Neither number is padded, so the key is matched whole and cannot be split back into draw and
    // store.
    return venda.toString(QStringLiteral("dd-MM-yy HH:mm:ss ")) + QString::number(sorteio) + QString::number(loja);
}

// The bound is exclusive: 9999 is the highest draw.
int sorteioDaChave() { return int(sorteador().bounded(10000)); }

// The first call builds the generator from the clock and then reseeds it, so the given seed holds
// even before any draw.
void semeiaSorteioDaChave(quint32 semente) { sorteador().seed(semente); }

bool slotExtra(int slot) { return slot >= 4 && slot <= 22 && (slot - 4) % 3 == 0; }

// Slots 0 to 28 make 29; leaving out the 7 extra ones gives 22.
QList<int> slotsDoPacote()
{
    QList<int> vagas;
    for (int slot = 0; slot <= kUltimoSlot; ++slot)
        if (!slotExtra(slot))
            vagas << slot;
    return vagas;
}

QString horaDoSlot(int slot) { return HorarioSlot(short(100 + slot)); }

std::optional<int> proximoSlot(int slot)
{
    if (slot >= kUltimoSlot)
        return std::nullopt;
    // Extra slots lie three apart, so one skip is enough: 3 goes to 5, 5 to 6, 6 to 8. The last
    // extra is 22, so the skip cannot pass 28.
    return slotExtra(slot + 1) ? slot + 2 : slot + 1;
}

const std::array<ServicoDoPacote, 6>& servicosDoPacote()
{
    static const std::array<ServicoDoPacote, 6> servicos = {{
        {"&BANHO", "BANHO", 1, "*BA*"},
        {"BANHO + &HIGIENICA", "B+HIG", 2, "*HI*"},
        {"BANHO + &TOTAL", "B+TOT", 3, "*TO*"},
        {"BANHO + TE&SOURA", "B+TES", 4, "*TE*"},
        {"BANHO + &RAÇA", "B+RAC", 5, "*RA*"},
        {"BANHO + &BABY", "B+BAB", 6, "*BB*"},
    }};
    return servicos;
}

bool colunaOferece(const QString& nomeDaColuna, const char* padrao)
{
    // Patterns may overlap: a column named "BA/HI" offers both "*BA*" and "*HI*". They must stay
    // Latin-1 to be read correctly here.
    return !nomeDaColuna.isEmpty() && Like(nomeDaColuna, QString::fromLatin1(padrao));
}

std::optional<double> precoDaVisita(const QString& raca, int idservico, const QDate& dia)
{
    // Monday to Wednesday take the promotional price.
    const bool promocao = dia.dayOfWeek() <= 3;
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(QStringLiteral("SELECT t.PRECO, t.preco_promo FROM tabelaPreco t "
                                          "JOIN pet_racas r ON r.idraca = t.idraca WHERE r.raca = ? AND t.idservico = ? "
                                          "LIMIT 1"),
                           {raca, idservico});
    if (!q.next())
        return std::nullopt;
    const QVariant preco = q.value(promocao ? 1 : 0);
    if (preco.isNull())
        return std::nullopt;
    return preco.toDouble();
}

// Upper-casing comes before the cut because it can lengthen a text ("ß" becomes "SS"); the other
// order could exceed 8 characters.
QString cortaParaAgenda(const QString& texto) { return texto.toUpper().left(8); }

QString rotuloDaVisita(const QString& servico, const QString& nome, const QString& raca)
{
    return servico + QStringLiteral("<>") + cortaParaAgenda(nome) + QStringLiteral("-") + cortaParaAgenda(raca);
}

bool slotOcupado(int loja, const QString& dia, int indice)
{
    LocalDb db(kAgenda);
    return db.scalar(QStringLiteral("SELECT 1 FROM AGENDA WHERE LOJA = ? AND INDICE = ? AND DATA LIKE ? ESCAPE '\\' LIMIT 1"),
                     {loja, indice, likeContains(dia)})
        .isValid();
}

// Values are bound by position, so columns, question marks and list must change together; the
// constants in the SELECT take no value, and those of the free-slot condition come last. With a
// value of 50 and freight of 10, VALOR gets 50 and PAGO_VALOR 60. Column 2, slot 5 is stored as
// INDICE 205.
std::optional<qint64> gravaVisitaDoPacote(int loja, const ClienteDoPacote& pet, const VisitaDoPacote& visita,
                                          const QString& chave, const QString& usuario, const QString& aberto)
{
    const QString zero = QStringLiteral("00:00:00");
    // Read once, so that the booking's hour and date cannot fall on different sides of midnight.
    const QDateTime agora = Agora();
    const bool buscar = pet.buscar == QLatin1String("S");
    LocalDb db(kAgenda);
    // The look and the write are one statement: SQLite runs it under the file's write lock.
    const int gravadas = db.execute(
        QStringLiteral("INSERT INTO AGENDA (LOJA, NOME, RACA, FONE, CELULAR, DDD_FONE, DDD_CELULAR, CLIENTE, OBS, "
                       "AVISO_SMS, BUSCAR, BUSCAR_VALOR, BUSCAR_STATUS, TIPO, MEMO, USUARIO, USUARIO_PAGO, DATA, "
                       "INDICE, STATUS, H_CHEGADA, H_INICIO, H_FIM, LIGOU, LEVAR_HORA, H_EMBORA, BUSCAR_HORA, "
                       "H_MARCADO, DATA_MARCADO, VALOR_TOTAL, VALOR_NO, VALOR_HIDR, PACOTE, IDENT, VALOR, PAGO, "
                       "PAGO_VALOR, BUSCAR_ENDERECO, PACOTE_ABERTO) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 'A', ' ', ?, 'S', ?, ?, ? WHERE ")
            + condicaoHorarioLivre(),
        QVariantList{loja, cortaParaAgenda(pet.nome), cortaParaAgenda(pet.raca), pet.fone.toUpper(),
                     pet.celular.toUpper(), pet.dddFone, pet.dddCelular, pet.cliente.toUpper(), pet.obs.toUpper(),
                     pet.sms, pet.buscar, pet.fretePorVisita, buscar ? 1 : 0, visita.servico,
                     rotuloDaVisita(visita.servico, pet.nome, pet.raca), usuario, usuario, visita.dia, visita.indice(),
                     zero, zero, zero, zero, zero, zero, zero, agora.time().toString(QStringLiteral("HH:mm:ss")),
                     agora.date().toString(Qt::ISODate), visita.valor, visita.valor + pet.fretePorVisita, chave,
                     textOrNull(aberto)}
            + valoresHorarioLivre(loja, visita.dia, visita.indice()));
    if (gravadas == 0)
        return std::nullopt;
    // SQLite keeps this number per connection, so it must be read in the session that inserted,
    // before another insert.
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

QStringList visitasNaAgenda(const QString& chave)
{
    LocalDb db(kAgenda);
    return db.column(QStringLiteral("SELECT DATA || '|' || INDICE FROM AGENDA WHERE BUSCAR_ENDERECO = ?"), {chave});
}

int apagaVisitasDoPacote(const QString& chave)
{
    LocalDb db(kAgenda);
    // The book is this session's own file, which SQLite calls "main".
    return apagaVisitasDoPacote(db, QStringLiteral("main"), chave);
}

int apagaVisitasDoPacote(SqlSession& db, const QString& esquema, const QString& chave)
{
    // Without this check a blank key would delete every row whose BUSCAR_ENDERECO is equally
    // blank.
    if (chaveDePacoteVazia(chave))
        return 0;
    // A schema name cannot be bound as a parameter, so it is spliced into the text and must come
    // from code, not from input.
    return db.execute(QStringLiteral("DELETE FROM %1.AGENDA WHERE BUSCAR_ENDERECO = ?").arg(esquema), {chave});
}

} // namespace faunora
