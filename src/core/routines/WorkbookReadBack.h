#pragma once
// The check of a workbook this program has just written, before it takes its name: the library that
// writes it can report success over a workbook it could not complete (a part cut short on a full
// disk). The file is read again as a stream, every part to its end (sizes and checksums), and the one
// sheet's cells are compared in order with those the writer was given, in the form the writer wrote
// them: numbers as their 16 significant digits, texts as a reader takes them (references and "_x000D_"
// codes decoded). What is kept is a mark (a hash) of each shared text, never the texts or a sheet, and
// nothing is bounded but by what the writer may write (the format's own limits): a check of the
// program's own output never refuses a workbook the writer may write.
#include <QString>
#include <QStringView>

#include <memory>

namespace faunora {

class PlanilhaGravada {
public:
    // Opens the workbook at `caminho`, which must hold one sheet named `aba`, and reads every part
    // but that sheet's.
    PlanilhaGravada(const QString& caminho, const QString& aba);
    ~PlanilhaGravada();
    PlanilhaGravada(const PlanilhaGravada&) = delete;
    PlanilhaGravada& operator=(const PlanilhaGravada&) = delete;

    // The sheet's next cell, in the order the writer writes them (by row, each row by column), must be
    // this number or this text (a cell from 0, 0). False from the first difference on.
    bool numero(quint32 linha, quint32 coluna, double valor);
    bool texto(quint32 linha, quint32 coluna, QStringView valor);
    // The same for the text whose mark() is `marca` (a writer marks each text as it writes it, while
    // the text is at hand).
    bool textoDeMarca(quint32 linha, quint32 coluna, size_t marca);
    static size_t marca(QStringView texto);
    // After the last cell given: the sheet holds no other, and its part ends whole.
    bool fim();
    // What the workbook lacks or holds besides, in words for staff; empty while it is as given.
    const QString& motivo() const;

private:
    struct Leitura;
    std::unique_ptr<Leitura> d;
};

} // namespace faunora
