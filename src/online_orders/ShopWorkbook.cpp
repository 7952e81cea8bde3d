/*
 * Turns the two sheets of the shop's order workbook into lists of orders and order lines whose
 * values can be bound as they are. The table in colunasPedido() drives the order sheet: lePedidos
 * asks the sheet where each header stands, then converte applies the column's rule to each cell of
 * a row. Order lines have their own fixed list of columns, read by position. A bad cell does not
 * stop the reading: its value stays empty and a reason joins the row's falhas, so a caller must
 * look at that list before it writes the row.
 */
#include "online_orders/ShopWorkbook.h"

#include "core/routines/DecimalText.h"
#include "platform/VbFormat.h"
#include "platform/Workbook.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <cstring>

namespace faunora {

namespace {

// One-letter names let the table in colunasPedido() hold one column a line. N gives a number to
// bind; M and D give texts.
constexpr Conversao T = Conversao::Texto, Q = Conversao::SemApostrofo, M = Conversao::Valor, D = Conversao::Data,
                    N = Conversao::Contagem;

// A value that could not be converted: the reason, for the order's list of failures.
struct Celula {
    // Left invalid whenever falha is set. It is appended to the order all the same, so the columns
    // after it keep their positions.
    QVariant valor;
    QString falha;
};

QString mostrado(const QString& texto) { return QLatin1Char('"') + texto + QLatin1Char('"'); }


// A day may arrive as a date, a date with a time, a serial number or a typed text, and each is cut
// down to its day. Another type, or a text parseDateBR cannot read, gives nothing, and converte
// turns that into a failure.
std::optional<QDate> comoData(const QVariant& celula)
{
    switch (celula.typeId()) {
    case QMetaType::QDate:
        return celula.toDate();
    case QMetaType::QDateTime:
        return celula.toDateTime().date();
    case QMetaType::Double:
        // Spreadsheets count days and keep the time of day in the fraction; date() drops it.
        return serialToDate(celula.toDouble()).date();
    case QMetaType::QString: {
        const QDateTime lida = parseDateBR(celula.toString().trimmed());
        if (lida.isValid() && lida.date().isValid())
            return lida.date();
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Takes whole numbers that fit 32 bits: 12 passes, 12.5 differs from its floor and is refused,
// 3000000000 is over the limit. The limit is the same on both sides of zero, so -2147483648 is
// refused too.
std::optional<qlonglong> comoInteiro(const QVariant& celula)
{
    const auto numero = readNumberBR(celula);
    if (!numero || numero->value != std::floor(numero->value) || std::abs(numero->value) > 2147483647.0)
        return std::nullopt;
    return qlonglong(numero->value);
}

// The text is read only where the value is a text or a message names it: the regional writing of a
// number costs more than the number.
Celula converte(const WorkbookSheet& folha, int linha, int coluna, const ColunaPedido& c)
{
    const QVariant bruta = folha.value(linha, coluna);
    // Empty means no value or a text of length zero. A cell holding blanks counts as filled, and a
    // text column keeps the blanks.
    const bool vazia = !bruta.isValid() || (bruta.typeId() == QMetaType::QString && bruta.toString().isEmpty());
    // The test is on the pointer, so "" is a default as well. The default skips the conversion and
    // must already have the column's final form, as "2000-01-01" has for dataEntrega.
    if (vazia && c.padrao)
        return {QString::fromUtf8(c.padrao), {}};
    if (vazia) {
        if (c.exigida)
            return {QVariant(), QStringLiteral("%1 em branco").arg(QLatin1String(c.nome))};
        // A text column gets a text (the binding writes it as ''); a day or a count has none.
        return {c.conversao == T ? QVariant(QString()) : QVariant(), {}};
    }
    // Builds the refusal with the cell's text as the sheet shows it, for example: subtotal não é
    // um valor ("abc").
    const auto recusa = [&](const char* oQue) {
        return Celula{QVariant(), QStringLiteral("%1 não é %2 (%3)")
                                      .arg(QLatin1String(c.nome), QString::fromUtf8(oQue), mostrado(folha.text(linha, coluna)))};
    };
    switch (c.conversao) {
    case Conversao::Texto:
        return {folha.text(linha, coluna), {}};
    case Conversao::SemApostrofo:
        return {folha.text(linha, coluna).remove(u'\''), {}};
    case Conversao::Valor:
        // The amount goes on as the text readNumberBR gives, not as a double.
        if (const auto valor = readNumberBR(bruta))
            return {valor->text, {}};
        return recusa("um valor");
    case Conversao::Data:
        if (const auto dia = comoData(bruta))
            return {dia->toString(QStringLiteral("yyyy-MM-dd")), {}};
        return recusa("uma data");
    case Conversao::Contagem:
        if (const auto n = comoInteiro(bruta))
            return {*n, {}};
        return recusa("um número inteiro");
    }
    // Each Conversao above returns, so this is reached only by a value outside the enum.
    return {};
}

// The data rows that hold a cell (a row left empty is no order), in sheet order.
QList<int> linhasComDados(const WorkbookSheet& folha)
{
    // Row keys count the header as 0, while value() and text() count the data rows from 0, hence
    // the key minus one.
    QList<int> linhas;
    for (auto it = folha.rows().cbegin(); it != folha.rows().cend(); ++it)
        if (it.key() > 0)
            linhas << it.key() - 1;
    return linhas;
}

// Kept in table order, so that place c in the answer of requireColumns belongs to column c of the
// table.
QStringList nomes(const QList<ColunaPedido>& colunas)
{
    QStringList lista;
    for (const ColunaPedido& c : colunas)
        lista << QString::fromLatin1(c.nome);
    return lista;
}

// Looks the name up in lower case in a hash built at the first call; -1 for an unknown name. Two
// columns that differed only in case would share one entry, the later one.
int indiceDaColuna(const QString& nome)
{
    static const QHash<QString, int> indices = [] {
        QHash<QString, int> h;
        const QList<ColunaPedido>& colunas = colunasPedido();
        for (int i = 0; i < colunas.size(); ++i)
            h.insert(QString::fromLatin1(colunas.at(i).nome).toLower(), i);
        return h;
    }();
    return indices.value(nome.toLower(), -1);
}

// An amount of a line: required, comma or point.
QString valorDoItem(const WorkbookSheet& folha, int linha, int coluna, const QString& nome, QStringList& falhas)
{
    const QVariant bruta = folha.value(linha, coluna);
    if (const auto valor = readNumberBR(bruta))
        return valor->text;
    // The text is fetched only for the message. The empty string returned is no amount: the caller
    // goes by falhas.
    const QString texto = folha.text(linha, coluna);
    falhas << (texto.isEmpty() ? QStringLiteral("%1 em branco").arg(nome)
                               : QStringLiteral("%1 não é um valor (%2)").arg(nome, mostrado(texto)));
    return QString();
}

} // namespace

// A column's place here is its index in PedidoPlanilha::valores, so inserting or moving one shifts
// the values after it. The required flag matters only where the default is nullptr, because
// converte looks at the default first.
const QList<ColunaPedido>& colunasPedido()
{
    static const QList<ColunaPedido> colunas = {
        {"tipo", T, nullptr, false},
        {"codigo", T, nullptr, true},
        {"codigoMarketplace", T, "", false},
        {"passo", T, nullptr, false},
        {"nome", Q, nullptr, true},
        {"codigoCliente", T, nullptr, false},
        {"metodoPagamento", T, nullptr, false},
        {"mensagemDeStatus", T, nullptr, false},
        {"dataPedido", D, nullptr, true}, // the receipt's date
        {"usouCupom", T, nullptr, false},
        {"codigoCupom", T, "", false},
        {"dataEntrega", D, "2000-01-01", false},
        {"email", T, nullptr, false},
        {"nomeDestinatario", Q, "", false},
        {"endereco", Q, nullptr, true},
        {"numeroEndereco", T, nullptr, false},
        {"bairro", Q, nullptr, true},
        {"cidade", Q, nullptr, true},
        {"estado", T, nullptr, true}, // geocoding
        {"cep", T, nullptr, true},    // geocoding
        {"pais", T, nullptr, false},
        {"complementoEndereco", Q, "", false},
        {"dddTelefone", T, nullptr, false},
        {"telefone", T, nullptr, false},
        {"transportadora", T, nullptr, false},
        {"retiradaLoja", T, "", false},
        {"subtotal", M, nullptr, true},
        {"descontoaVista", M, nullptr, true},
        {"valorFrete", M, nullptr, true},
        {"seguroFrete", M, nullptr, true},
        {"valorPacote", M, nullptr, true},
        {"taxaJuros", M, nullptr, true},
        {"total", M, nullptr, true},
        {"bonusutilizado", M, nullptr, true},
        {"parcelas", T, nullptr, false},
        {"dadosTransacao1", T, "", false},
        {"dadosTransacao2", T, "", false},
        {"dadosTransacao3", T, "", false},
        {"dadosTransacao4", T, "", false},
        {"dadosTransacao5", T, "", false},
        {"canalOrigem", T, nullptr, false},
        {"urlOrigem", T, nullptr, false},
        {"dataFaturamento", D, nullptr, false},
        {"cpf", T, nullptr, false},
        {"valorJuros", M, nullptr, true},
        {"valorDescontoParcela", M, nullptr, true},
        {"TabelaPrecoId", T, nullptr, false},
        {"TabelaPrecoErpId", T, nullptr, false},
        {"TabelaPrecoNome", T, nullptr, false},
        {"DescontosExternos", M, nullptr, true},
        {"dataEnvio", D, nullptr, false},
        {"armazemId", T, nullptr, false},
        {"metodoPagamentoId", T, nullptr, false},
        {"transportadoraId", T, nullptr, false},
        {"qtdeProdutosUnicos", N, nullptr, false},
        {"qtdeProdutos", N, nullptr, false},
        {"tipoPgto", T, nullptr, false},
        {"metodoPgto", T, nullptr, false},
        {"horaPedido", T, nullptr, false},
    };
    return colunas;
}

// leItens reads these as onde[0] to onde[5], so the order here and the indexes there must change
// together.
const QStringList& colunasItens()
{
    static const QStringList colunas = {QStringLiteral("codigoPedido"), QStringLiteral("codigoVariante"),
                                        QStringLiteral("passoPedido"),  QStringLiteral("Quantidade"),
                                        QStringLiteral("Subtotal"),     QStringLiteral("PRECO")};
    return colunas;
}

// An unknown name stops a debug build at the assertion. Without assertions, index -1 makes value()
// return an invalid QVariant.
QVariant PedidoPlanilha::valor(const QString& coluna) const
{
    const int i = indiceDaColuna(coluna);
    Q_ASSERT(i >= 0);
    return valores.value(i);
}

// Compares the exact spelling first, without making a QString; a name in another case goes on to
// the hash of the other overload.
QVariant PedidoPlanilha::valor(const char* coluna) const
{
    const QList<ColunaPedido>& colunas = colunasPedido();
    for (int i = 0; i < colunas.size(); ++i)
        if (std::strcmp(colunas.at(i).nome, coluna) == 0)
            return valores.value(i);
    return valor(QString::fromLatin1(coluna)); // the name in another case
}

QString PedidoPlanilha::situacao() const
{
    // Three letters decide: "Cancelado" and "CANCELED" both give "CAN" and so "C". An empty
    // retiradaLoja cell has the default "" and does not count as a collection.
    const bool cancelado = texto("passo").left(3).toUpper() == QLatin1String("CAN");
    return cancelado || !texto("retiradaLoja").isEmpty() ? QStringLiteral("C") : QStringLiteral("A");
}

// Each cell is converted even after one has failed, so falhas lists all that is wrong with the
// order at once and valores has a place for each column.
QList<PedidoPlanilha> lePedidos(const WorkbookSheet& folha)
{
    const QList<ColunaPedido>& colunas = colunasPedido();
    const QList<int> onde = folha.requireColumns(nomes(colunas));
    QList<PedidoPlanilha> pedidos;
    for (const int r : linhasComDados(folha)) {
        PedidoPlanilha p;
        // One for the header and one because spreadsheets count from 1: data row 0 is shown as row
        // 2.
        p.linha = r + 2;
        for (int c = 0; c < colunas.size(); ++c) {
            Celula celula = converte(folha, r, onde.at(c), colunas.at(c));
            p.valores << celula.valor;
            if (!celula.falha.isEmpty())
                p.falhas << celula.falha;
        }
        pedidos << p;
    }
    return pedidos;
}

QList<ItemPlanilha> leItens(const WorkbookSheet& folha)
{
    const QList<int> onde = folha.requireColumns(colunasItens());
    QList<ItemPlanilha> itens;
    for (const int r : linhasComDados(folha)) {
        ItemPlanilha i;
        i.linha = r + 2;
        i.codigoPedido = folha.text(r, onde[0]);
        i.codigoVariante = digitsOrNull(folha.text(r, onde[1]).trimmed());
        // The null test comes first, then the 32-bit limit. The message quotes the cell untrimmed,
        // as the user finds it.
        if (i.codigoVariante.isNull() || i.codigoVariante.toLongLong() > 2147483647)
            i.falhas << QStringLiteral("codigoVariante não é um código de produto (%1)").arg(mostrado(folha.text(r, onde[1])));
        i.passoPedido = folha.text(r, onde[2]);
        i.quantidade = valorDoItem(folha, r, onde[3], QStringLiteral("Quantidade"), i.falhas);
        i.subtotal = valorDoItem(folha, r, onde[4], QStringLiteral("Subtotal"), i.falhas);
        i.preco = valorDoItem(folha, r, onde[5], QStringLiteral("PRECO"), i.falhas);
        itens << i;
    }
    return itens;
}

PlanilhaPedidos lePlanilhaPedidos(const Workbook& pasta)
{
    PlanilhaPedidos planilha;
    planilha.pedidos = lePedidos(pasta.sheet(QStringLiteral("pedidos")));
    // The sheet "Itens" is not even looked up for a workbook without orders, so its absence raises
    // nothing then.
    if (!planilha.pedidos.isEmpty())
        planilha.itens = leItens(pasta.sheet(QStringLiteral("Itens")));
    return planilha;
}

// "01310-100" has a hyphen and fails the pattern; an empty text fails it too and does not become
// eight zeros. What fails comes back untrimmed, since the fallback is cep and not limpo.
QString cepComOitoDigitos(const QString& cep)
{
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,8}$"));
    const QString limpo = cep.trimmed();
    return digitos.match(limpo).hasMatch() ? limpo.rightJustified(8, u'0') : cep;
}

} // namespace faunora
