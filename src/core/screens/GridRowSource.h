#pragma once
// The rows of a grid that one screen hands to a screen it opens (the order preview hands its grid to
// the product record screen, which steps through it and paints the lines it inactivates). The
// opened screen knows only this interface, never the opener's screen class.
#include <QObject>
#include <QPointer>
#include <QString>

class QColor;
class QTableWidget;
class QWidget;

namespace faunora {

class GridRowSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Row 0 is the grid's header row, as a flexible grid keeps its fixed row.
    virtual int currentRow() const = 0;
    virtual int rowCount() const = 0;
    // Also moves the owning screen's selection.
    virtual void setCurrentRow(int row) = 0;
    virtual QString cellText(int row, int column) const = 0;
    // Colours the cells of columns first..last of the row; the current column stays as it was.
    virtual void paintRow(int row, int first, int last, const QColor& back, const QColor& fore) = 0;
};

// A row source over a QTableWidget whose row 0 is the header row. When the grid is gone, it has no
// rows and does nothing.
class TableRowSource : public GridRowSource {
    Q_OBJECT
public:
    explicit TableRowSource(QTableWidget* grid, QObject* parent = nullptr);
    int currentRow() const override;
    int rowCount() const override;
    void setCurrentRow(int row) override;
    QString cellText(int row, int column) const override;
    void paintRow(int row, int first, int last, const QColor& back, const QColor& fore) override;

private:
    QPointer<QTableWidget> m_grid;
};

// Hands `source` to `screen` (which then owns it) before the screen is shown; the screen asks for it
// when it needs it. Nothing handed: nullptr.
void handRowSource(QWidget* screen, GridRowSource* source);
GridRowSource* handedRowSource(const QWidget* screen);

} // namespace faunora
