/*
 * Builds the titles and widths of each grid and reads a history title back into its month. A
 * spec's place in its list is its column number, so the lists must keep the order of the column
 * enums. The history titles written by gridColumns are what historyHeaderMonth parses, so the two
 * formats must change together.
 */
#include "purchasing/OrderColumns.h"

namespace faunora {

namespace {

QList<GridColumnSpec> fixed(std::initializer_list<std::pair<const char*, int>> columns)
{
    QList<GridColumnSpec> list;
    for (const auto& [header, width] : columns)
        list.append({QString::fromUtf8(header), width});
    return list;
}

} // namespace

QList<GridColumnSpec> gridColumns(Grid grid, const QDate& today)
{
    switch (grid) {
    case Grid::Flex1:
        // The titles ("Pedido UNIDADES", "Ped (CX/FD)") and the models shown whole; the description
        // gives up the room.
        return fixed({{"CodBarra", 1800}, {"Descricao", 5000}, {"Modelo", 1250}, {"CD", 850}, {"Estoq", 850},
                      {"Giro1Mes", 950}, {"Pedido", 1650}, {"CodFornecedor", 1450}, {"Justificativa", 4000},
                      {"SugestaoOriginal", 5}, {"CodLive", 1000}, {"Departamento", 5}, {"Grupo", 5}, {"Modelo", 5},
                      {"Custo", 5}, {"Peso", 800}, {"CX", 800}, {"UN", 800}});
    case Grid::FLEX2:
        return fixed({{"Venda", 950}, {"Mkup", 550}, {"C.FIN", 950}, {"C.BAS", 950}, {"DESC", 450}, {"IPI", 450},
                      {"MVA", 800}, {"FRETE", 850}});
    case Grid::Flex_Giro: {
        QList<GridColumnSpec> list;
        for (int c = 0; c < gridColumnCount(Grid::Flex_Giro); ++c) {
            // addMonths falls back to the month's last day, so from 31 March c = 1 gives the end
            // of February and no month is skipped.
            const QDate month = today.addMonths(-c);
            list.append({month.toString(QStringLiteral("yyyy-MM")) + QString(30, u' ') + month.toString(QStringLiteral("MM")), 800});
        }
        return list;
    }
    case Grid::Flex_Classificadores:
        return fixed({{"FOT", 800}, {"ECO", 500}, {"BL.E", 500}, {"RAP", 500}, {"RAP COR1", 1}, {"RAP COR2", 1},
                      {"FIDELIDADE", 1800}, {"GRUPO LIVE", 800}, {"ALTU", 800}, {"LARG", 800}, {"COMP", 800},
                      {"PESO", 800}, {"PESO L", 800}});
    }
    return {};
}

QDate historyHeaderMonth(const QString& header)
{
    // The first 15 characters hold "2024-02" and blanks; trimmed and given a day, they read as
    // 2024-02-01. A text of another form yields an invalid date.
    return QDate::fromString(header.left(15).trimmed() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
}

} // namespace faunora
