#include "grooming/AgendaRepository.h"
#include "grooming/GroomingBook.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>

namespace faunora {

namespace {
const QString kArquivo = QStringLiteral("AGENDA_TOSA");
}

QList<LinhaDoDia> linhasDoDia(int loja, const QString& diaTexto)
{
    LocalDb db(kArquivo);
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, INDICE, MEMO, TIPO, NOME, RACA, STATUS, BUSCAR, BUSCAR_STATUS "
                                          "FROM AGENDA WHERE LOJA = ? AND DATA LIKE ? ESCAPE '\\' ORDER BY ID"),
                           {loja, padraoDia(diaTexto)});
    QList<LinhaDoDia> linhas;
    while (q.next()) {
        linhas << LinhaDoDia{q.value(0).toLongLong(), q.value(1), q.value(2), q.value(3), q.value(4),
                             q.value(5),                q.value(6), q.value(7), q.value(8)};
    }
    return linhas;
}

std::optional<qint64> acharAgendamento(int loja, const QString& diaTexto, int indice)
{
    LocalDb db(kArquivo);
    const QVariant id = db.scalar(QStringLiteral("SELECT ID FROM AGENDA WHERE LOJA = ? AND DATA LIKE ? ESCAPE '\\' "
                                                 "AND INDICE = ? ORDER BY ID LIMIT 1"),
                                  {loja, padraoDia(diaTexto), indice});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

ColunasDaAgenda colunasDaAgenda(int loja)
{
    LocalDb db(kArquivo);
    QSqlQuery q = db.query(QStringLiteral("SELECT Coluna1, Coluna2, Coluna3, Coluna4, Coluna5, Coluna6, Senha "
                                          "FROM Colunas WHERE IdAgenda = ? ORDER BY ID LIMIT 1"),
                           {loja});
    ColunasDaAgenda colunas;
    if (!q.next())
        return colunas;
    colunas.existe = true;
    for (int c = 0; c < kColunasAgenda; ++c)
        colunas.titulos[size_t(c)] = q.value(c);
    colunas.senha = q.value(6);
    return colunas;
}

} // namespace faunora
