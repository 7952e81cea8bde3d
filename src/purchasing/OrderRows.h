#pragma once
// The lines of a purchase order as the order preview's four grids show them: row n is one product in
// the main grid, the price grid, the monthly history and the classifier grid alike, and row 0 holds
// each grid's headers. Every change (filling, painting, sorting) goes through here, so the four grids
// can never fall out of step: sorting reorders whole rows of all four together.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <vector>

class QColor;

namespace faunora {

// The four grids, named as the screen's controls.
enum class Grid { Flex1, FLEX2, Flex_Giro, Flex_Classificadores };
constexpr int kGridCount = 4;

// Cell colours as the order's meaning needs them: kept and compared as tokens, turned into screen
// colours only when drawn.
enum class CellColour : unsigned char {
    Window,      // the system window colour: the default background (and the inactive line's text)
    WindowText,  // the system window-text colour: the default text
    White,       // a supplier line (set by a mark)
    Yellow,      // the line goes to the distribution centre through the store request list
    LightYellow, // the distribution centre can supply the line
    Orange,      // a quantity changed by hand
    Red,         // over-stock
    Magenta,     // the text of a yellow line
    WhiteText,   // the text of an over-stocked cell
    ButtonText,  // the system button-text colour: the inactive line's background
};

// The look of a searched description (plain, a match, a miss).
enum class CellFont : unsigned char { Normal, Match, Miss };

struct Cell {
    QString text;
    CellColour back = CellColour::Window;
    CellColour fore = CellColour::WindowText;
    CellFont font = CellFont::Normal;
};

int gridColumnCount(Grid grid);
// The colour a token is drawn in; and the token of a screen colour (`background` picks the
// background's tokens), Window or WindowText when none matches.
QColor colourOf(CellColour token);
CellColour tokenOf(const QColor& colour, bool background);

class OrderRows : public QObject {
    Q_OBJECT
public:
    explicit OrderRows(QObject* parent = nullptr);

    // The header row included; an order without lines has 1.
    int rowCount() const { return int(m_rows.size()); }
    int lastRow() const { return rowCount() - 1; }

    const Cell& cell(Grid grid, int row, int column) const;
    // Never a null text, so an empty cell is stored as an empty text, not as NULL.
    QString text(Grid grid, int row, int column) const;
    CellColour back(Grid grid, int row, int column) const { return cell(grid, row, column).back; }
    void setText(Grid grid, int row, int column, const QString& text);
    void setBack(Grid grid, int row, int column, CellColour back);
    void setColours(Grid grid, int row, int column, CellColour back, CellColour fore);
    void setFont(Grid grid, int row, int column, CellFont font);
    // Columns first..last of the row in one look.
    void paint(Grid grid, int row, int first, int last, CellColour back, CellColour fore);
    void paintBack(Grid grid, int row, int first, int last, CellColour back);

    // A new empty line at the end of all four grids; returns its row.
    int appendRow();
    // Back to the header row alone.
    void clearLines();
    // Reorders rows first..last (whole rows of every grid) by the main grid's columns `keys`:
    // numerically descending, or as text ascending without regard to case. Stable.
    enum class SortKind { NumberDescending, TextAscending };
    void sortRows(int first, int last, const QList<int>& keys, SortKind kind);

    // The rows (1..last) whose main-grid cell of `column` holds each text: the look-up of lines by
    // product code or barcode that every figure of the order uses.
    QHash<QString, QList<int>> rowsByText(int column) const;

    // Changes made while a Batch lives are announced once, as a reset, when it ends.
    class Batch {
    public:
        explicit Batch(OrderRows& rows);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        OrderRows& m_rows;
    };

signals:
    void aboutToReset();
    void reset();
    void cellChanged(faunora::Grid grid, int row, int column);

private:
    Cell& at(Grid grid, int row, int column);
    void changed(Grid grid, int row, int column);
    void structureChanging();
    void structureChanged();

    std::vector<std::vector<Cell>> m_rows; // each row: the cells of the four grids, side by side
    int m_batch = 0;
};

} // namespace faunora
