#pragma once
// The sales-goal campaigns that cover the whole of yesterday, and each one's ranking of the active
// stores: the campaign products' items and net value sold in the campaign period, the store's takings
// in it (exchange vouchers left out), and the share of the first in the second.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace faunora {

class SqlSession;

struct CampanhaDeMetas {
    qint64 idMeta = 0;
    QString nome;
    QDateTime inicio;
    QDateTime fim;
};

struct LojaDaCampanha {
    QString nomeLive;
    QString email; // empty: no store mail
};

// A store's row of the ranking, as the grid shows it: an empty text where it has no figure.
struct LinhaDeMetas {
    QString nomeLive;
    QString qtdItens;
    QString valorItens;
    QString valorVenda;
    QString percentual;
};

// Campaigns begun by yesterday's first second and not ended before its last, by key.
QList<CampanhaDeMetas> campanhasDeOntem(SqlSession& db, const QDate& ontem);
// The active stores by store number.
QList<LojaDaCampanha> lojasAtivas(SqlSession& db);
// One row per active store with the campaign's figures, ranked (see ordenaPorPercentual).
QList<LinhaDeMetas> resultadoDaCampanha(SqlSession& db, const CampanhaDeMetas& campanha, const QList<LojaDaCampanha>& lojas);

// The share of each store with takings: its items' value (written "0" where it sold none) over its
// takings, times 100, both read to the cent as shown.
void calculaPercentuais(QList<LinhaDeMetas>& linhas);
// Highest share first; stores with equal shares keep their order, and stores without one come last.
void ordenaPorPercentual(QList<LinhaDeMetas>& linhas);

// The ranking block of one campaign, CR LF at each line end: the heading with yesterday's date, the
// campaign's name, an empty line, "NN - store - share%" per row in order, and four line ends.
QString ClassificaMetas(const QString& nomeCampanha, const QList<LinhaDeMetas>& linhas, const QDate& ontem);
// "Campanha de Metas - dd/mm/yyyy", the subject of the ranking mails.
QString assuntoDasMetas(const QDate& ontem);

} // namespace faunora
