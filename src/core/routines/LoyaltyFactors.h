#pragma once
// Loyalty prices: a product's loyalty price is its sale price times a factor, and the shelf label
// prints it in a layout. The factor comes from the loyalty class number, or from a rule of
// tabelaFidelidade for this store or every store.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace faunora {

// Factor of a loyalty class by its class number (the last two characters, dashes and spaces left
// out): 1 to 10 take 1 to 10 percent off (0.99 to 0.90); anything else gives 1.
double FatorFidelidade(const QString& classe);

// The factor and label layout of a product for the store of the run (numLoja): "0" when the product
// has no loyalty price (Null, empty or one-character class), otherwise the factor with a decimal
// comma, 34 spaces and the layout ("0,95" + 34 spaces + "SIMPLES"). Of all matching rules the one
// with the highest factor counts. `ignorado` is not used (callers pass the store or a flag).
// One indexed statement per call; a screen that prices product after product keeps a
// RegrasFidelidade instead.
QString BuscaFidelidade(const QVariant& codigo, const QVariant& classe, const QVariant& modelo,
                        const QVariant& ignorado = QVariant());

// One rule of tabelaFidelidade. Of rules with the same factor the oldest (lowest id) counts, so that
// a kept set and BuscaFidelidade always answer alike.
struct RegraFidelidade {
    double fator = 1;
    QString layout;
    bool forca = false;
    qint64 id = 0;

    bool melhorQue(const RegraFidelidade& outra) const
    {
        return fator > outra.fator || (fator == outra.fator && id < outra.id);
    }
};

// The rules that count for one store (its own and every store's, 99), read in one statement. A
// screen that prices product after product (the counter) keeps a set and renews it with its other
// lists, instead of asking the server again for every product.
class RegrasFidelidade {
public:
    static RegrasFidelidade daLoja(int loja);

    // The rule of a product: by its code, its model, its class without dashes, or its class without
    // the last five characters ("0" for a short class); of all that match, the highest factor.
    // Keys compare as the server compares them: case, accents and trailing blanks aside.
    std::optional<RegraFidelidade> regraPara(const QString& codigo, const QString& modelo, const QString& classe) const;

private:
    QHash<QString, RegraFidelidade> m_melhorPorChave;
};

// The rule of a product for a store read from the server alone: one statement on the index of the
// rule keys (what BuscaFidelidade asks).
std::optional<RegraFidelidade> regraDoProduto(int loja, const QString& codigo, const QString& modelo,
                                              const QString& classe);

// BuscaFidelidade's text for a product of that class under that rule (or none).
QString fidelidadeDaRegra(const QString& classe, const std::optional<RegraFidelidade>& regra);

// The two parts of BuscaFidelidade's text, as the callers read them: the factor from the first 10
// characters (0 = no loyalty price) and the layout from the last 10.
double fatorDaFidelidade(const QString& resultado);
QString layoutDaFidelidade(const QString& resultado);

} // namespace faunora
