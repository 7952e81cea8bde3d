#pragma once
// The batch approval of one supplier model (`Pedido_Valida_Grid_Lote`) as data: every order line of
// the model that waits for approval, one row per active product of the model and three columns per
// store (quantity, stock, sales rate), closed by TOTAL. Row 0 holds the titles. The buyer may retype
// quantities and mark them for the distribution centre; nothing goes back to the database, the
// matrix leaves only through its export.
#include <QList>
#include <QString>
#include <QStringList>

namespace faunora {

// A quantity cell: as loaded, marked for the distribution centre, or turned back to the supplier.
enum class MarcaLote { Intocada, CD, Fornecedor };

class LoteMatriz {
public:
    static constexpr int kPrimeiraLoja = 9; // the first store's quantity column
    static constexpr int kCamposExportados = 14;

    enum class Coluna { Fixa, Quantidade, Estoque, Giro, Total };

    // The model's products (config3 equal to it, active, not "IN", by description) and its pending
    // lines, store by store in the order of their names. A product's lines of one store add up in one
    // cell (its stock and rate are those of the line saved last; a CD line marks the cell); a line
    // whose product is not listed shows nowhere.
    void carrega(const QString& modelo);

    QString modelo() const { return m_modelo; }
    int linhas() const { return int(m_celulas.size()); } // the title row included
    int colunas() const { return int(m_titulos.size()); }
    QString titulo(int coluna) const { return m_titulos.value(coluna); }
    int largura(int coluna) const { return m_larguras.value(coluna); } // twips; 1 hides the column
    Coluna tipo(int coluna) const;
    QString texto(int linha, int coluna) const;
    MarcaLote marca(int linha, int coluna) const;

    // A key typed in a quantity cell: Backspace takes the last character (an empty cell shows "0"); a
    // digit replaces the text while `primeira` is set (and clears it), else is appended, the result
    // written as the number it reads (no leading zeros, at most nine whole digits). False when the
    // cell is no quantity or the key is neither.
    bool digita(int linha, int coluna, QChar tecla, bool& primeira);
    // "T": a CD cell goes back to the supplier, any other becomes a CD cell; the figures stay.
    void AlternaCD(int linha, int coluna);
    // TOTAL of the row: the sum of its quantity cells, CD and supplier alike.
    void SomaTotalLinha(int linha);

    // One line per row, titles first: the texts of columns 0 to 13 joined by ";" (empty where the
    // matrix has no such column).
    QStringList linhasExportadas() const;

private:
    struct Celula {
        QString texto;
        MarcaLote marca = MarcaLote::Intocada;
    };
    void adicionaColuna(const QString& titulo, int largura);
    void carregaLojas();
    void CarregaProdutosLote();
    void CarregaQuantidadesLojas();
    Celula* celula(int linha, int coluna);

    QString m_modelo;
    QStringList m_titulos;
    QList<int> m_larguras;
    QList<QList<Celula>> m_celulas; // [0] are the titles
};

} // namespace faunora
