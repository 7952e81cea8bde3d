#pragma once
// The picture of one store's day in the grooming book, computed without a window: each slot cell's
// caption, colours and car icon, the column titles, the status counters and the marked half hour.
// The grid screen paints its controls from it; the steps keep the names the book gives them.
#include <QColor>
#include <QDate>
#include <QMap>
#include <QString>
#include <QTime>
#include <QVariant>
#include <array>
#include <optional>

namespace faunora {

struct CelulaAgenda {
    QString legenda;
    std::optional<QColor> corTexto; // nothing: the system's button-text colour
    bool opaca = false;             // transparent cells show the grid's white
    QColor corFundo = Qt::white;
    bool carroVisivel = false;
    QString carroFigura;            // the car picture last loaded (empty: none yet)

    // Closed columns and blocked slots: opaque in the block colour.
    bool bloqueada() const;
};

struct GradeAgenda {
    GradeAgenda();
    QMap<int, CelulaAgenda> celulas;  // by slot key
    std::array<QString, 7> titulos;   // column titles 1 to 6 (0 unused)
    std::array<int, 9> contadores{};  // rows of the day per status, 8 the total
    QVariant senhaBloqueio;           // the store's slot-block password
};

// Clears every cell except lunch marks and hides every car.
void LimpaAgenda(GradeAgenda& grade);
// A store change clears the lunch marks as well and makes every cell transparent and white.
void limpaGradeToda(GradeAgenda& grade);
// Status colour and pick-up car of one cell.
void ColoreStatus(CelulaAgenda& celula, const QVariant& status, const QVariant& buscar, const QVariant& estadoBusca);
// Column titles and closed columns of the store; without a row for the store all six are closed.
void CarregaColunas(GradeAgenda& grade, int loja);
// Paints the store's blocked slots of the day.
void PintaLinhasBloqueadas(GradeAgenda& grade, int loja, const QDate& dia);
// Writes the store's appointments of the day into the cells and counts them.
void pintaAgendamentos(GradeAgenda& grade, int loja, const QDate& dia);
// The whole repaint of the cells: counters, clearing, columns, blocks, appointments.
void montaGrade(GradeAgenda& grade, int loja, const QDate& dia);

// The index of the time-row label that marks the current half hour (80, 83, ..., 183), or 0 when the
// time lies outside 08:00 to 18:59.
int horaMarcada(const QTime& agora);

} // namespace faunora
