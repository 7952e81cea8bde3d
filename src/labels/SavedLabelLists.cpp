/*
 * Stores a shelf-label list in a local table and reads it back. A list has no record of its own:
 * it exists as the rows that carry its name, so the lookup, the save and the load all go by that
 * name. Saving writes the first nine cells of each data row, and loading passes them to the list's
 * add, which leaves the other cells empty.
 */
#include "labels/SavedLabelLists.h"

#include "core/ProcessContext.h"
#include "labels/ShelfLabelList.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kFile = QStringLiteral("etiqueta01");

// The list columns kept, in the order of the table's columns codigo ... preco3 (ultatu is read back
// into "Ultima Atu" but saved empty).
const int kSavedColumns[] = {colCodigo, colDescricao, colBarra, colPreco, colPreco2, colPerc, colPeso,
                             colUltimaAtu, colFidelidade};

} // namespace

QString savedListName(const QString& typed)
{
    // The clock is read once, so the date and the time in the name belong to the same moment.
    const QDateTime now = Agora();
    // The typed text goes in last, so a "%1" typed by the user stays as it is and is not taken for
    // a placeholder.
    return QStringLiteral("%1-%2 L%3 %4")
        .arg(now.toString(QStringLiteral("dd/MM/yyyy")), now.toString(QStringLiteral("HH:mm:ss")))
        .arg(lojaSelecionada)
        .arg(typed);
}

bool savedListExists(const QString& name)
{
    LocalDb db(kFile);
    return db.scalar(QStringLiteral("SELECT 1 FROM Imprimir WHERE Nome_Arquivo = ? LIMIT 1"), {name}).isValid();
}

// Nothing is deleted first: a second save under the same name adds its rows to those already
// there, and loadLabelList would bring back both sets.
void saveLabelList(const ListaEtiquetas& list, const QString& name)
{
    LocalDb db(kFile);
    Transaction transaction(db);
    const QString user = Acesso[3].toString();
    const QString today = Agora().toString(QStringLiteral("dd/MM/yyyy"));
    // dataRows leaves out the empty control line, which must not be saved as a label.
    for (int row = 0; row < list.dataRows(); ++row) {
        QVariantList values;
        for (int column : kSavedColumns)
            values << (column == colUltimaAtu ? QString() : list.cell(row, column));
        values << name << user << today;
        db.execute(QStringLiteral("INSERT INTO Imprimir (codigo, nome, codfabr, preco, preco2, perc, peso, ultatu,"
                                  " preco3, Nome_Arquivo, Usuario, Data) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   values);
    }
    transaction.commit();
}

void loadLabelList(ListaEtiquetas& list, const QString& name)
{
    LocalDb db(kFile);
    QSqlQuery q = db.query(QStringLiteral("SELECT codigo, nome, codfabr, preco, preco2, perc, peso, ultatu, preco3"
                                          " FROM Imprimir WHERE Nome_Arquivo = ? ORDER BY ID"),
                           {name});
    while (q.next()) {
        QStringList cells;
        // Cell i lands in list column i, which is right only because kSavedColumns names the
        // list's first nine columns in their own order.
        for (int i = 0; i < int(std::size(kSavedColumns)); ++i)
            cells << q.value(i).toString();
        list.add(cells);
    }
}

} // namespace faunora
