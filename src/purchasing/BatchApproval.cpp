/*
 * Builds a text matrix from a model's products and pending order lines, lets its quantities be
 * edited and turns it into export lines. Loading settles the columns first, since each row is
 * created at full width, then the product rows, and last the quantities, which find their row by
 * product code. After loading, the cell texts are the only copy of the figures: typing changes a
 * text and the row's total is summed again from the texts.
 */
#include "purchasing/BatchApproval.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"
#include "purchasing/OrderPreview.h"
#include "purchasing/QuantityTyping.h"

#include <QHash>
#include <array>
#include <cmath>
#include <QSqlQuery>

namespace faunora {

namespace {

constexpr int kOculta = 1; // a width of one twip: the column stays in the grid and the export, unseen

// In the same order as `fixas` in CarregaProdutosLote, which fills these columns by position.
const struct {
    const char* titulo;
    int largura;
} kColunasFixas[LoteMatriz::kPrimeiraLoja] = {
    {"CodLive", kOculta}, {"Descrição", 5500}, {"Mkup", 550},        {"Custo", 850},        {"Venda", kOculta},
    {"Peso", kOculta},    {"Modelo", kOculta}, {"CodigoBarra", kOculta}, {"QtdMultCompr", kOculta},
};

// Positions in the SELECT of CarregaProdutosLote; the two must change together.
enum Produto { pCodigo, pDescr, pPrcompra, pPreco, pPeso, pModelo, pBarra, pMultiplo };

// A store as the database compares it (case and trailing blanks aside), so that every line of a
// store listed once finds its column.
QString chaveDaLoja(const QString& loja)
{
    QString chave = loja.toUpper();
    while (chave.endsWith(u' '))
        chave.chop(1);
    return chave;
}

// A figure as the cells show it; whole numbers, nearly all of them, without the general conversion.
QString textoDeNumero(double v)
{
    // Below 1e15 a whole double is exact and fits a qint64: 12.0 gives "12", while 2.5 goes on to
    // orderCellText.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return orderCellText(v);
}

// Null stays an empty cell, so that it can be told from a stored 0.
QString numeroSalvo(const QVariant& v) { return v.isNull() ? QString() : textoDeNumero(v.toDouble()); }

// Price over cost rounded to a whole number (halves away from zero), less one, times 100; empty
// without a cost (or a price) to divide.
QString markup(const QVariant& preco, const QVariant& custo)
{
    if (preco.isNull() || custo.isNull() || custo.toDouble() == 0)
        return QString();
    // Price 25 over cost 10 is 2.5, rounded to 3, which gives (3 - 1) * 100 = 200.
    const int vezes = Format(preco.toDouble() / custo.toDouble(), QStringLiteral("0")).toInt();
    return QString::number((vezes - 1) * 100);
}

} // namespace

void LoteMatriz::adicionaColuna(const QString& titulo, int largura)
{
    m_titulos << titulo;
    m_larguras << largura;
}

LoteMatriz::Coluna LoteMatriz::tipo(int coluna) const
{
    // Tested before the store columns, because TOTAL would pass for one of them: with two stores
    // it is column 15, and (15 - 9) % 3 = 0 would make it a quantity.
    if (coluna == colunas() - 1)
        return Coluna::Total;
    if (coluna < kPrimeiraLoja)
        return Coluna::Fixa;
    // Column 13 gives (13 - 9) % 3 = 1, the stock of the second store. The upper bound is not
    // checked here; the cell accessors do that.
    return std::array{Coluna::Quantidade, Coluna::Estoque, Coluna::Giro}[(coluna - kPrimeiraLoja) % 3];
}

QString LoteMatriz::texto(int linha, int coluna) const
{
    // Row 0 has no cells of its own, so it must be answered from the titles before m_celulas is
    // indexed.
    if (linha == 0)
        return titulo(coluna);
    return linha < linhas() && coluna >= 0 && coluna < colunas() ? m_celulas[linha][coluna].texto : QString();
}

MarcaLote LoteMatriz::marca(int linha, int coluna) const
{
    return linha > 0 && linha < linhas() && coluna >= 0 && coluna < colunas() ? m_celulas[linha][coluna].marca
                                                                             : MarcaLote::Intocada;
}

LoteMatriz::Celula* LoteMatriz::celula(int linha, int coluna)
{
    // The pointer leads into m_celulas and must not be kept across a call to carrega, which clears
    // the rows.
    return linha > 0 && linha < linhas() && coluna >= 0 && coluna < colunas() ? &m_celulas[linha][coluna] : nullptr;
}

void LoteMatriz::carrega(const QString& modelo)
{
    m_modelo = modelo;
    m_titulos.clear();
    m_larguras.clear();
    m_celulas.clear();
    for (const auto& c : kColunasFixas)
        adicionaColuna(QString::fromUtf8(c.titulo), c.largura);
    carregaLojas();
    adicionaColuna(QStringLiteral("TOTAL"), 800);
    m_celulas.append(QList<Celula>()); // the title row
    CarregaProdutosLote();
    CarregaQuantidadesLojas();
}

void LoteMatriz::carregaLojas()
{
    CentralDb db = dbProdutos();
    const QStringList lojas =
        db.column(QStringLiteral("SELECT DISTINCT Loja FROM TelaPedido WHERE status = 'APROVAR' AND Modelo = ? ORDER BY Loja"), {m_modelo});
    for (const QString& loja : lojas) {
        // CarregaQuantidadesLojas gets the store name back by cutting the last character of this
        // title, so the suffix must stay exactly one character long.
        adicionaColuna(loja + u'%', 1400);
        adicionaColuna(QStringLiteral("EST ") + loja, 400);
        adicionaColuna(QStringLiteral("GIR ") + loja, 400);
    }
}

void LoteMatriz::CarregaProdutosLote()
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT codigo, descr, prcompra, preco, peso, config3, cod_alt, QTDMULTCPR FROM produtos"
                                          " WHERE config3 = ? AND unidade <> 'IN' AND inativo = 0 ORDER BY descr"),
                           {m_modelo});
    while (q.next()) {
        QList<Celula> linha(colunas());
        // A null cost or price is read as 0 and formatted as such, while a null weight or multiple
        // leaves its cell empty.
        const QString fixas[kPrimeiraLoja] = {
            q.value(pCodigo).toString(),  q.value(pDescr).toString(),
            markup(q.value(pPreco), q.value(pPrcompra)),
            Format(q.value(pPrcompra).toDouble(), QStringLiteral("0.00")),
            Format(q.value(pPreco).toDouble(), QStringLiteral("0.00")),
            numeroSalvo(q.value(pPeso)),  q.value(pModelo).toString(),
            q.value(pBarra).toString(),   numeroSalvo(q.value(pMultiplo)),
        };
        for (int c = 0; c < kPrimeiraLoja; ++c)
            linha[c].texto = fixas[c];
        linha.last().texto = QStringLiteral("0");
        m_celulas.append(linha);
    }
}

void LoteMatriz::CarregaQuantidadesLojas()
{
    QHash<int, int> linhaDoProduto;
    // Goes from the bottom up because insert replaces an earlier entry for the same code.
    for (int r = linhas() - 1; r >= 1; --r)
        linhaDoProduto.insert(m_celulas[r][0].texto.toInt(), r); // the first row of a code wins
    QHash<QString, int> lojaDaChave;
    // With 16 columns, less TOTAL and the nine fixed ones, 6 remain: two stores of three columns.
    const int lojas = (colunas() - 1 - kPrimeiraLoja) / 3;
    for (int k = 0; k < lojas; ++k)
        lojaDaChave.insert(chaveDaLoja(m_titulos[kPrimeiraLoja + 3 * k].chopped(1)), k);

    // Summed per cell first, written as text once.
    struct Soma {
        double pedido = 0;
        QVariant estoque, giro;
        bool tem = false;
        bool cd = false;
    };
    // One flat list, row after row: with two stores, row 3 and store index 1 fall at (3 - 1) * 2 +
    // 1 = 5.
    QList<Soma> somas((linhas() - 1) * qMax(lojas, 1));
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT CodLive, Pedido, Estoq, Giro1Mes, LocalPedido, Loja FROM TelaPedido"
                                          " WHERE status = 'APROVAR' AND Modelo = ? ORDER BY Loja, id"),
                           {m_modelo});
    QString lojaAnterior;
    int k = -1;
    while (q.next()) {
        // The lines come sorted by store, so the key is worked out again only when the name
        // changes, or while no column has been found.
        if (const QString loja = q.value(5).toString(); k < 0 || loja != lojaAnterior) {
            lojaAnterior = loja;
            k = lojaDaChave.value(chaveDaLoja(loja), -1);
        }
        // A code that is not listed gives 0, which is the title row and so can stand for "none".
        const int r = linhaDoProduto.value(q.value(0).toInt());
        if (r == 0 || k < 0)
            continue; // a product no longer active or of another model shows nowhere
        Soma& soma = somas[(r - 1) * lojas + k];
        soma.tem = true;
        soma.pedido += q.value(1).toDouble();
        // Stock and rate are replaced, not added; the ORDER BY on id decides which line is left
        // standing.
        soma.estoque = q.value(2);
        soma.giro = q.value(3);
        soma.cd = soma.cd || q.value(4).toString() == QLatin1String("CD");
    }
    for (int r = 1; r < linhas(); ++r) {
        QList<Celula>& linha = m_celulas[r];
        double total = 0;
        for (int k = 0; k < lojas; ++k) {
            const Soma& soma = somas[(r - 1) * lojas + k];
            // A store without a line for this product keeps empty cells, unlike one whose lines
            // add up to 0, which shows "0".
            if (!soma.tem)
                continue;
            const int c = kPrimeiraLoja + 3 * k;
            linha[c].texto = textoDeNumero(soma.pedido);
            linha[c].marca = soma.cd ? MarcaLote::CD : MarcaLote::Intocada;
            linha[c + 1].texto = numeroSalvo(soma.estoque);
            linha[c + 2].texto = numeroSalvo(soma.giro);
            total += soma.pedido;
        }
        linha.last().texto = textoDeNumero(total);
    }
}

bool LoteMatriz::digita(int linha, int coluna, QChar tecla, bool& primeira)
{
    // The type is checked by column alone; celula then turns away the title row and anything
    // outside the matrix.
    Celula* cel = tipo(coluna) == Coluna::Quantidade ? celula(linha, coluna) : nullptr;
    if (!cel)
        return false;
    const std::optional<TypedQuantity> typed = typeQuantityKey(cel->texto, tecla, primeira);
    // A refused key leaves both the cell and the total as they were.
    if (!typed)
        return false;
    cel->texto = typed->text;
    SomaTotalLinha(linha);
    return true;
}

void LoteMatriz::AlternaCD(int linha, int coluna)
{
    if (Celula* cel = tipo(coluna) == Coluna::Quantidade ? celula(linha, coluna) : nullptr)
        cel->marca = cel->marca == MarcaLote::CD ? MarcaLote::Fornecedor : MarcaLote::CD;
}

void LoteMatriz::SomaTotalLinha(int linha)
{
    if (linha < 1 || linha >= linhas())
        return;
    QList<Celula>& l = m_celulas[linha];
    double total = 0;
    // Steps from one quantity column to the next and stops short of TOTAL, or the old total would
    // be added in: with two stores it reads columns 9 and 12.
    for (int c = kPrimeiraLoja; c < colunas() - 1; c += 3)
        total += orderCellNumber(l[c].texto);
    l.last().texto = orderCellText(total);
}

QStringList LoteMatriz::linhasExportadas() const
{
    QStringList saida;
    for (int r = 0; r < linhas(); ++r) {
        QStringList campos;
        // Each line has the same number of fields whatever the stores: with one store the matrix
        // ends at column 12, TOTAL, and field 13 is written empty.
        for (int c = 0; c < kCamposExportados; ++c)
            campos << (c < colunas() ? texto(r, c) : QString());
        saida << campos.join(u';');
    }
    return saida;
}

} // namespace faunora
