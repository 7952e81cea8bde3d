#pragma once
// The item check of a read invoice: each new grid row is matched with the catalogue (by the
// supplier's code, its leading number, then the barcode), gets the catalogue's side filled in, the
// supplier's unit converted into the catalogue's, the expected substitution tax, and the comparison
// rules with their colours and counts; on request it is also matched with the open supplier order
// of the receiving store.
#include "receiving/NotaGrid.h"

#include <QColor>

namespace faunora {

struct NotaRotulos;

// The differences of one check, per category.
struct ContagemNota {
    int cadastro = 0; // items the catalogue does not have (or not released, or inactive)
    int preMaior = 0; // the invoice dearer than the catalogue
    int preMenor = 0; // the invoice cheaper
    int ipi = 0;
    int st = 0;
    int frete = 0;
    int pedido = 0; // products billed beyond their order (once each, over all their items); does not hold approval back

    // The differences that hold back automatic approval.
    int retidas() const { return cadastro + preMaior + preMenor + ipi + st + frete; }
    bool operator==(const ContagemNota&) const = default;
};

// The colours of the rules.
namespace cor_nota {
inline const QColor semCadastro{255, 0, 0};
inline const QColor notaMaisBarata{217, 255, 217};
inline const QColor notaMaisCara{255, 217, 217};
inline const QColor ipi{255, 120, 50};
inline const QColor st{200, 100, 255};
inline const QColor freteOuPedido{0, 255, 255};
inline const QColor ncm{150, 50, 0};
inline const QColor tributoConfere{255, 255, 255};
inline const QColor tributoDifere{0, 0, 255};
inline const QColor destaque{255, 128, 0}; // text of a bold cell
} // namespace cor_nota

// Checks the rows from `primeira` to the last against the catalogue (and, with `verificaPedido`,
// the open supplier orders of the last 20 days of the store whose CNPJ is the invoice's addressee:
// every item of a product names the product's oldest open line, and the quantity of all of them
// together is compared with it) and returns the counts. Reads `produtos`, `TelaPedido` and
// `nomeLoja` with a few statements.
ContagemNota ValidaItensNota(NotaGrid& grade, int primeira, const NotaRotulos& rotulos, bool verificaPedido);

// The catalogue's tax code against the item's ICMS CST (and CFOP): whether they agree, and the
// code the CST suggests ("II", "FF", "18"; empty when it suggests none).
struct TributoConferido {
    bool confere = false;
    QString sugestao;
};
TributoConferido confereTributo(const QString& trib, const QString& cst, const QString& cfop);

} // namespace faunora
