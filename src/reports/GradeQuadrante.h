#pragma once
// The 31-column grid of the performance reports, as data the screens show: row 0 the titles, row 1 the
// reference (the store, or the whole chain), rows 2 on one salesperson or store each. Columns 1 to 10
// are out of sight and carry what the colouring needs (admission and birth dates, the newcomer flag
// of each period); period k (1 to 4) owns the five columns from 11 + 5(k - 1): "T/M", "P/A", "Cli",
// "Fat" and "A". Each cell keeps its text, its colours (an invalid colour is the grid's own) and
// whether it is bold.
#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

namespace faunora {

class GradeQuadrante : public QAbstractTableModel {
public:
    static constexpr int kColunas = 31;
    static constexpr int kLinhaTitulos = 0;
    static constexpr int kLinhaReferencia = 1;
    static constexpr int kPrimeiraLinha = 2;
    static constexpr int kPeriodos = 4;
    static constexpr int kLarguraMinima = 4; // in pixels: narrower columns are out of sight

    // The first column of period k (1 to 4): "T/M"; then "P/A", "Cli", "Fat", "A".
    static constexpr int bloco(int periodo) { return 11 + 5 * (periodo - 1); }
    // The column of the newcomer flag of period k: 3 to 6.
    static constexpr int colunaNovato(int periodo) { return periodo + 2; }
    // The width of a column in twips.
    static int largura(int coluna);

    // Titles in row 0, an empty reference row, both bold and coloured.
    explicit GradeQuadrante(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int linhas() const { return int(m_celulas.size()); }
    QString texto(int linha, int coluna) const;
    void setTexto(int linha, int coluna, const QString& texto);
    QColor frente(int linha, int coluna) const;
    void setFrente(int linha, int coluna, const QColor& cor);
    QColor fundo(int linha, int coluna) const;
    void setFundo(int linha, int coluna, const QColor& cor);
    bool negrito(int linha, int coluna) const;
    void setNegrito(int linha, int coluna, bool negrito = true);

    // A new empty row at the end; its index.
    int adicionaLinha();
    // Back to the titles and the reference row; the rows below go.
    void cortaParaReferencia();
    // The reference row's figures (columns 11 to 30) emptied; its name stays.
    void limpaFigurasDaReferencia();

    // The figures of a period in a row: ticket and items per customer (takings and items over
    // customers), customers and takings, and the mark of a row past the cut-off. A null sum leaves
    // its cell empty.
    void escreveMedias(int linha, int periodo, const QVariant& clientes, const QVariant& itens, const QVariant& venda);
    void escreveTotais(int linha, int periodo, const QVariant& clientes, const QVariant& venda);
    void marcaCorte(int linha, int periodo);
    // All three in every row named `nome` (column 0, rows 2 on); the rows written.
    QList<int> escrevePeriodo(const QString& nome, int periodo, const QVariant& clientes, const QVariant& itens,
                              const QVariant& venda);

    // The reference row's customers and takings ("Cli", "Fat") written in their own background
    // colour, so a picture of the report does not show them; and shown again.
    void escondeFigurasDaReferencia();
    void mostraFigurasDaReferencia();
    // The background of the title and reference rows in a column.
    static QColor fundoDosTitulos(int coluna);

private:
    struct Celula {
        QString texto;
        QColor frente;
        QColor fundo;
        bool negrito = false;
    };
    using Linha = QList<Celula>;

    const Celula& celula(int linha, int coluna) const { return m_celulas.at(linha).at(coluna); }
    Celula& celula(int linha, int coluna) { return m_celulas[linha][coluna]; }
    void mudou(int linha, int coluna);
    void estiloDosTitulos(int linha);

    QList<Linha> m_celulas;
};

} // namespace faunora
