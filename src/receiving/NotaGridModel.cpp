/*
 * Shows a NotaGrid in a Qt view without copying it: each request reads the grid through the
 * pointer. The grid must therefore outlive the model, and as it sends no notice of its own,
 * whoever changes it calls atualiza afterwards. A look that was not set gives an empty QVariant,
 * which leaves that property to the view.
 */
#include "receiving/NotaGridModel.h"

#include "receiving/NotaGrid.h"
#include "receiving/ValidaItensNota.h"

#include <QBrush>
#include <QFont>

namespace faunora {

namespace {

// A bold cell's text is orange, but not on the IPI rule's orange, where it could not be read.
QColor corDoTexto(const QColor& fundo)
{
    return fundo == cor_nota::ipi ? QColor(Qt::black) : cor_nota::destaque;
}

} // namespace

NotaGridModel::NotaGridModel(const NotaGrid* grade, QObject* parent) : QAbstractTableModel(parent), m_grade(grade) {}

void NotaGridModel::atualiza()
{
    // A full reset, so the view reads everything again and loses its selection.
    beginResetModel();
    endResetModel();
}

int NotaGridModel::rowCount(const QModelIndex& parent) const
{
    // One header and 3 items give 3; a grid cut back gives 0.
    return parent.isValid() ? 0 : m_grade->rows() - 1;
}

int NotaGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kNotaColunas;
}

QVariant NotaGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row() + 1;
    const NotaCelulaLook& look = m_grade->look(row, index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_grade->text(row, index.column());
    case Qt::BackgroundRole:
        return look.fundo.isValid() ? QVariant(QBrush(look.fundo)) : QVariant();
    case Qt::ForegroundRole:
        return look.destaque ? QVariant(QBrush(corDoTexto(look.fundo))) : QVariant();
    case Qt::FontRole:
        if (look.destaque) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        return look.esquerdaTopo ? QVariant(int(Qt::AlignLeft | Qt::AlignTop)) : QVariant();
    default:
        return QVariant();
    }
}

QVariant NotaGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kNotaColunas)
        return m_grade->text(0, section);
    // Row numbers come from the base class, which counts from 1, so the first item shows 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace faunora
