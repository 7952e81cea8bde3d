/*
 * Computes the look of a store's day as plain data, which a screen can then copy to its controls.
 * montaGrade runs the whole sequence on one GradeAgenda: it empties counters and cells, closes
 * columns, paints blocks and writes the appointments last. The steps build on what earlier ones
 * left in the cells, so their order matters.
 */
#include "grooming/DayGrid.h"
#include "grooming/AgendaRepository.h"
#include "grooming/GroomingBook.h"
#include "grooming/SlotBlocks.h"

namespace faunora {

// Derived from the paint, with no flag of its own: a step that resets opaca or corFundo also opens
// the cell until the blocks are painted again.
bool CelulaAgenda::bloqueada() const
{
    return opaca && corFundo == kCorBloqueio;
}

// Creates the cells up front, so the other steps can look them up or loop over them without adding
// keys.
GradeAgenda::GradeAgenda()
{
    for (int chave : chavesDosSlots())
        celulas.insert(chave, CelulaAgenda());
}

void LimpaAgenda(GradeAgenda& grade)
{
    // opaca is left alone here; CarregaColunas resets it in the next step of montaGrade.
    for (CelulaAgenda& celula : grade.celulas) {
        if (celula.legenda != kTextoAlmoco) {
            celula.legenda.clear();
            celula.corTexto.reset();
            celula.corFundo = Qt::white;
        }
        celula.carroVisivel = false;
    }
}

// Leaves the cars as they are: the LimpaAgenda in the next montaGrade hides them.
void limpaGradeToda(GradeAgenda& grade)
{
    for (CelulaAgenda& celula : grade.celulas) {
        celula.legenda.clear();
        celula.corTexto.reset();
        celula.opaca = false;
        celula.corFundo = Qt::white;
    }
}

void ColoreStatus(CelulaAgenda& celula, const QVariant& status, const QVariant& buscar, const QVariant& estadoBusca)
{
    bool numero = false;
    const int codigo = status.toInt(&numero);
    if (numero && !status.isNull()) {
        // A code without a colour keeps the text colour the cell already has.
        if (const std::optional<QColor> cor = corDoStatus(codigo))
            celula.corTexto = cor;
    }
    if (buscar.toString() != QLatin1String("S"))
        return;
    celula.carroVisivel = true;
    const QString arquivo = arquivoDoCarro(estadoBusca.toInt());
    // A pick-up state without a picture file keeps the figure loaded before.
    if (!arquivo.isEmpty())
        celula.carroFigura = caminhoDoCarro(arquivo);
}

void CarregaColunas(GradeAgenda& grade, int loja)
{
    // Reset before the columns are read, or a column reopened since the last paint would stay
    // opaque.
    for (CelulaAgenda& celula : grade.celulas)
        celula.opaca = false;
    const ColunasDaAgenda colunas = colunasDaAgenda(loja);
    for (int c = 1; c <= kColunasAgenda; ++c) {
        // The titles read are numbered from 0 and the grid's from 1: column 1 takes titulos[0]. A
        // title that is empty but not null leaves the column unblocked.
        const QVariant& titulo = colunas.titulos[size_t(c - 1)];
        if (colunas.existe && !titulo.isNull()) {
            grade.titulos[size_t(c)] = titulo.toString();
            continue;
        }
        grade.titulos[size_t(c)].clear();
        for (int slot = 0; slot < kSlotsPorColuna; ++slot) {
            CelulaAgenda& celula = grade.celulas[c * 100 + slot];
            celula.opaca = true;
            celula.corFundo = kCorBloqueio;
        }
    }
    grade.senhaBloqueio = colunas.senha;
}

void PintaLinhasBloqueadas(GradeAgenda& grade, int loja, const QDate& dia)
{
    for (int chave : slotsBloqueados(loja, dia)) {
        auto celula = grade.celulas.find(chave);
        // Keys outside the grid are skipped; indexing the map with them would add stray cells.
        if (celula == grade.celulas.end())
            continue;
        celula->opaca = true;
        celula->corFundo = kCorBloqueio;
    }
}

namespace {

// Counts a row of status 0 to 8 under its status and in the total.
void conta(GradeAgenda& grade, const QVariant& status)
{
    bool numero = false;
    const int codigo = status.toInt(&numero);
    // Rows refused here miss the total as well, and the range keeps the index inside the nine
    // counters.
    if (status.isNull() || !numero || codigo < 0 || codigo > 8)
        return;
    ++grade.contadores[size_t(codigo)];
    ++grade.contadores[8];
}

// A row with only a memo shows that memo and is not counted. With name and breed the caption is
// rebuilt: if the type shortens to "X", "Princesa" and "Poodle" give "X>Princes-Poodl".
void pinta(GradeAgenda& grade, const LinhaDoDia& linha)
{
    bool numero = false;
    const int chave = linha.indice.toInt(&numero);
    if (linha.indice.isNull() || !numero || !isChaveDeSlot(chave) || linha.memo.isNull())
        return;
    CelulaAgenda& celula = grade.celulas[chave];
    celula.legenda = linha.memo.toString();
    if (linha.nome.isNull() || linha.raca.isNull())
        return;
    celula.legenda = abreviacaoTipo(linha.tipo.toString()) + QLatin1Char('>') + linha.nome.toString().left(7) +
                     QLatin1Char('-') + linha.raca.toString().left(5);
    ColoreStatus(celula, linha.status, linha.buscar, linha.buscarStatus);
    conta(grade, linha.status);
}

} // namespace

void pintaAgendamentos(GradeAgenda& grade, int loja, const QDate& dia)
{
    // When two rows share a slot, the later one's caption stays, though both are counted.
    for (const LinhaDoDia& linha : linhasDoDia(loja, textoDia(dia)))
        pinta(grade, linha);
}

void montaGrade(GradeAgenda& grade, int loja, const QDate& dia)
{
    grade.contadores.fill(0);
    LimpaAgenda(grade);
    CarregaColunas(grade, loja);
    // Has to follow CarregaColunas, which makes the cells transparent and would undo these blocks.
    PintaLinhasBloqueadas(grade, loja, dia);
    pintaAgendamentos(grade, loja, dia);
}

// 14:29 gives 140, 14:45 gives 143 and 18:59 gives 183; 19:00 gives 0.
int horaMarcada(const QTime& agora)
{
    const int hora = agora.hour();
    if (hora < 8 || hora > 18)
        return 0;
    return hora * 10 + (agora.minute() >= 30 ? 3 : 0);
}

} // namespace faunora
