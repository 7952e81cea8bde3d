#include "core/routines/LoyaltyFactors.h"

#include "core/ProcessContext.h"
#include "platform/Accents.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kSemFidelidade = QStringLiteral("0");
const QString kSimples = QStringLiteral("SIMPLES");

QString comSeparador(double fator, const QString& layout)
{
    return CStr(fator) + QString(34, u' ') + layout;
}

// Texts as the statement joined them: a Null field reads as an empty text (bound as '', not NULL).
QString texto(const QVariant& valor)
{
    return valor.toString();
}

RegraFidelidade regraDaLinha(const QSqlQuery& q)
{
    return RegraFidelidade{q.value(1).toDouble(), q.value(2).toString(),
                           !q.value(3).isNull() && q.value(3).toInt() == 1, q.value(4).toLongLong()};
}

const QString kColunas = QStringLiteral("SELECT classificador, fatorDesconto, Layout, FORCA_FATOR, idtabelaFidelidade"
                                        " FROM tabelaFidelidade ");

// The four keys a product's rule may name: its code, its model, its class without dashes, and the
// class without its last five characters ("0" for a short class).
QVariantList chavesDoProduto(const QString& codigo, const QString& modelo, const QString& classe)
{
    const QString inicioDaClasse = classe.size() > 5 ? classe.left(classe.size() - 5) : QStringLiteral("0");
    return {codigo, modelo, QString(classe).remove(u'-'), inicioDaClasse};
}

// Rule keys compare as the server's collation compares them: without regard to case or accents,
// and with trailing blanks left out.
QString chaveDeRegra(const QString& chave)
{
    QString k = removeAccents(chave).toUpper();
    while (k.endsWith(u' '))
        k.chop(1);
    return k;
}

} // namespace

double FatorFidelidade(const QString& classe)
{
    QString numero = QString(classe).remove(u'-').right(2);
    numero.remove(u' ');
    const double n = Val(numero);
    if (n >= 1 && n <= 10 && n == double(int(n)))
        return (100 - int(n)) / 100.0;
    return 1;
}

RegrasFidelidade RegrasFidelidade::daLoja(int loja)
{
    RegrasFidelidade regras;
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(kColunas + QStringLiteral("WHERE numLoja = ? OR numLoja = 99"), {loja});
    while (q.next()) {
        const RegraFidelidade regra = regraDaLinha(q);
        const QString chave = chaveDeRegra(q.value(0).toString());
        const auto atual = regras.m_melhorPorChave.constFind(chave);
        if (atual == regras.m_melhorPorChave.constEnd() || regra.melhorQue(*atual))
            regras.m_melhorPorChave.insert(chave, regra);
    }
    return regras;
}

std::optional<RegraFidelidade> RegrasFidelidade::regraPara(const QString& codigo, const QString& modelo,
                                                           const QString& classe) const
{
    std::optional<RegraFidelidade> melhor;
    for (const QVariant& chave : chavesDoProduto(codigo, modelo, classe)) {
        const auto regra = m_melhorPorChave.constFind(chaveDeRegra(chave.toString()));
        if (regra != m_melhorPorChave.constEnd() && (!melhor || regra->melhorQue(*melhor)))
            melhor = *regra;
    }
    return melhor;
}

// The best rule of a product for a store: one statement on the index of (classificador, numLoja).
std::optional<RegraFidelidade> regraDoProduto(int loja, const QString& codigo, const QString& modelo,
                                              const QString& classe)
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(kColunas + QStringLiteral("WHERE classificador IN (?, ?, ?, ?) AND numLoja IN (?, 99)"
                                                     " ORDER BY fatorDesconto DESC, idtabelaFidelidade LIMIT 1"),
                           chavesDoProduto(codigo, modelo, classe) + QVariantList{loja});
    if (!q.next())
        return std::nullopt;
    return regraDaLinha(q);
}

QString fidelidadeDaRegra(const QString& classe, const std::optional<RegraFidelidade>& regra)
{
    // A class of one character or none carries no loyalty price, whatever a rule says.
    if (classe.size() <= 1)
        return kSemFidelidade;
    if (!regra)
        return comSeparador(FatorFidelidade(classe), kSimples);
    return comSeparador(regra->forca ? regra->fator + 0.002 : FatorFidelidade(classe), regra->layout);
}

QString BuscaFidelidade(const QVariant& codigo, const QVariant& classe, const QVariant& modelo, const QVariant&)
{
    if (classe.isNull() || classe.toString().size() <= 1)
        return kSemFidelidade;
    const QString c = classe.toString();
    return fidelidadeDaRegra(c, regraDoProduto(numLoja, texto(codigo), texto(modelo), c));
}

double fatorDaFidelidade(const QString& resultado)
{
    const QString parte = resultado.left(10).trimmed();
    return IsNumeric(parte) ? CDbl(parte) : 0;
}

QString layoutDaFidelidade(const QString& resultado) { return resultado.right(10).trimmed(); }

} // namespace faunora
