// The rules of the order's model, the store of the run and the approval notice.
#include "purchasing/OrderPreview.h"

#include "core/ProcessContext.h"
#include "core/screens/RefusedInput.h"
#include "platform/Like.h"
#include "platform/VbFormat.h"

namespace faunora {

namespace {

const QString kAvisoAprovacao = QStringLiteral(
    "Esse Fornecedor requer APROVAÇÃO do pedido. Realize o pedido normalmente e envie para aprovação. "
    "Não deixe de avisar seu Gerente");

// CalculaTotais cuts the first five characters off this text to get the amount back, so the prefix
// must keep its length.
QString minimoDoPedido(double valor) { return QStringLiteral("MinR$") + Format(valor, QStringLiteral("0.00")); }

// A flag of the rule row: a NULL takes the rule of a model without a row.
bool flag(const QVariant& v, bool semValor) { return v.isNull() ? semValor : v.toInt() != 0; }

} // namespace

// Needs origem and numLoja set beforehand: they select the rule row and the store. The rules come
// from the model's active row with the lowest id, or from fixed values when there is none.
void OrderPreview::CarregaParametrosFornecedor()
{
    // Reset here because the branch for a model without a row does not assign these two.
    forcaCD = false;
    lojaDireta = false;
    CentralDb db = dbProdutos();
    QSqlQuery regras = db.query(QStringLiteral("SELECT TempoEstoqueSugerido, ForcaPeloCD, valorMinimo, obrigaCaixa, obrigaAprovacao,"
                                               " lojasDiretas FROM pedidosModelosDiretos WHERE modelo = ? AND ativo >= 1"
                                               " ORDER BY id LIMIT 1"),
                                {origem});
    if (regras.next()) {
        const QVariant dias = regras.value(0);
        periodo = dias.isNull() ? QStringLiteral("30") : dias.toString();
        forcaCD = flag(regras.value(1), false);
        pedidoMinimo = minimoDoPedido(regras.value(2).toDouble());
        soCaixa = flag(regras.value(3), false);
        aprovacao = flag(regras.value(4), true);
        // The pattern looks for the number between commas, so the list needs one at both ends: for
        // store 7, ",7,12," matches, while ",17," and "7,12" do not.
        lojaDireta = Like(regras.value(5).toString(), QStringLiteral("*,%1,*").arg(numLoja));
    } else {
        periodo = QStringLiteral("30");
        soCaixa = false;
        aprovacao = true;
        pedidoMinimo = minimoDoPedido(0);
    }
    // Comes after the rule row so that a group order goes through the centre whatever the row
    // says.
    if (currentOrderManagerChoices().origemGrupo)
        forcaCD = true;

    novosProdutos = db.scalar(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE config3 = ? AND cadastroLiberado = 0"
                                             " AND urlFoto LIKE '%FAUNORA%'"),
                              {origem})
                        .toInt();
    // Unlike the rules above, the address is also taken from a row that is not active. Without any
    // row the former address stays.
    QSqlQuery endereco = db.query(QStringLiteral("SELECT email FROM pedidosModelosDiretos WHERE modelo = ? ORDER BY id LIMIT 1"), {origem});
    if (endereco.next())
        email = endereco.value(0).toString();

    QSqlQuery lojaDaExecucao = db.query(QStringLiteral("SELECT nomeLive, preInaugura FROM nomeLoja WHERE numLoja = ? LIMIT 1"), {int(numLoja)});
    // By now the rule fields are already replaced, but changed() has not been emitted.
    if (!lojaDaExecucao.next())
        throw RefusedInput(QStringLiteral("A loja %1 não está cadastrada na tabela de lojas.").arg(numLoja));
    loja = lojaDaExecucao.value(0).toString();
    preInaugura = lojaDaExecucao.value(1).toInt();

    // The notice is for stores other than the centre, unless preInaugura is 2 or the model needs
    // no approval. When it does not apply, aviso and avisoVisivel keep their values.
    avisoAprovacao = loja != kLojaCD && preInaugura != 2 && aprovacao;
    if (avisoAprovacao) {
        aviso = kAvisoAprovacao;
        avisoVisivel = true;
    }
    emit changed();
}

} // namespace faunora
