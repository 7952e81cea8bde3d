#include "catalogue/SheetImports.h"

#include "catalogue/ProductRecord.h"
#include "catalogue/SheetTools.h"
#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/PurchaseCost.h"
#include "core/screens/RefusedInput.h"
#include "platform/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace faunora {

namespace {

QString recusa(int linha, const QString& motivo) { return QStringLiteral("Linha %1: %2").arg(linha + 2).arg(motivo); }

} // namespace

QStringList importaPrecosFornecedor(const WorkbookSheet& folha, const EmTrabalho& emTrabalho)
{
    const QList<int> c = folha.requireColumns(
        {"Código de Barras", "CustoBASE", "CustoDESCONTO", "CustoIPI", "CustoMVA", "CustoFRETE", "Preço Venda"});
    QStringList retornos;
    for (int i = 0; i < folha.rowCount(); ++i) {
        const QString codBar = folha.text(i, c[0]);
        if (emTrabalho)
            emTrabalho(codBar);
        const QVariant descr = [&] {
            CentralDb db = dbProdutos();
            return db.scalar(QStringLiteral("SELECT descr FROM produtos WHERE cod_alt = ?"), {codBar});
        }();
        if (!descr.isValid()) {
            retornos << QStringLiteral("Sem Cadastro");
            continue;
        }
        try {
            AtualizaCustoCompra(codBar, folha.value(i, c[6]), folha.value(i, c[1]), folha.value(i, c[2]),
                                folha.value(i, c[3]), folha.value(i, c[4]), folha.value(i, c[5]), QDate(2000, 1, 1));
            retornos << QStringLiteral("Alterado com Sucesso - ") + descr.toString();
        } catch (const RefusedInput& e) {
            retornos << e.text();
        }
    }
    return retornos;
}

WorkbookSheet folhaComRetorno(const WorkbookSheet& folha, const QStringList& retornos)
{
    WorkbookSheet copia = folha;
    int coluna = folha.column(QStringLiteral("Retorno"));
    if (coluna < 0) {
        coluna = qMax(1, folha.columnCount());
        copia.setCell(0, coluna, QStringLiteral("Retorno"));
    }
    for (int i = 0; i < retornos.size(); ++i)
        copia.setCell(i + 1, coluna, retornos[i]);
    return copia;
}

QString arquivoDeRetorno(const QString& planilha)
{
    const QFileInfo f(planilha);
    return f.dir().filePath(f.completeBaseName() + QStringLiteral("_Retorno.xlsx"));
}

QStringList importaCategorias(const WorkbookSheet& folha, const EmTrabalho& emTrabalho)
{
    const QList<int> c = folha.requireColumns({"Codigo Produto", "Codigo Categoria"});
    QStringList recusadas;
    CentralDb db = dbProdutos();
    for (int i = 0; i < folha.rowCount(); ++i) {
        const QString produto = folha.text(i, c[0]).trimmed(), categoria = folha.text(i, c[1]).trimmed();
        if (emTrabalho)
            emTrabalho(produto);
        const QVariant p = digitsOrNull(produto), k = digitsOrNull(categoria);
        if (p.isNull() || k.isNull()) {
            recusadas << recusa(i, QStringLiteral("códigos \"%1\" e \"%2\" devem ser números").arg(produto, categoria));
            continue;
        }
        db.execute(QStringLiteral("INSERT IGNORE INTO produtosCategorias (CODIGO_PRODUTO, CODIGO_CATEGORIA) VALUES (?, ?)"),
                   {p, k});
    }
    return recusadas;
}

QStringList importaDimensoes(const WorkbookSheet& folha, const EmTrabalho& emTrabalho)
{
    const QStringList nomes = {"Altura", "Largura", "Comprimento", "Peso", "Peso_Liquido"};
    const QList<int> c = folha.requireColumns(QStringList{"Codigo Produto"} + nomes);
    QStringList recusadas;
    CentralDb db = dbProdutos();
    for (int i = 0; i < folha.rowCount(); ++i) {
        if (emTrabalho)
            emTrabalho(folha.text(i, 0));
        QVariantList valores;
        QString motivo;
        for (int k = 0; k < nomes.size() && motivo.isEmpty(); ++k) {
            const QVariant celula = folha.value(i, c[k + 1]);
            const std::optional<double> v = numeroDaCelula(celula);
            if (v)
                valores << textoDoNumero(*v);
            else if (celula.toString().trimmed().isEmpty())
                valores << QVariant(QMetaType(QMetaType::QString)); // an empty cell keeps the column
            else
                motivo = QStringLiteral("%1 \"%2\" não é número").arg(nomes[k], celula.toString());
        }
        const QVariant codigo = motivo.isEmpty() ? produtoPorChave(db, folha.text(i, c[0]).trimmed(), &motivo) : QVariant();
        if (!motivo.isEmpty()) {
            recusadas << recusa(i, motivo);
            continue;
        }
        db.execute(QStringLiteral("UPDATE produtos SET altura = COALESCE(?, altura), largura = COALESCE(?, largura),"
                                  " comprimento = COALESCE(?, comprimento), peso = COALESCE(?, peso),"
                                  " peso_liquido = COALESCE(?, peso_liquido) WHERE codigo = ?"),
                   valores + QVariantList{codigo});
    }
    return recusadas;
}

} // namespace faunora
