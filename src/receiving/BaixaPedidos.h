#pragma once
// The write-off of the destination store's requests (`pedidos`) that a transfer answers. After the
// transfer file, every counted row delivers the store's open lines (any status not beginning with
// "3") whose barcode ends with its code: "3-ENTREGUE", the counted quantity, the time. A row whose
// store had requests pending gets "OK" in "Pedido"; one with nothing pending gets a green "Baixa"
// cell, where the user picks an equivalent pending line by hand (`ValidaBaixaManual`). A transfer to
// anyone outside the chain writes nothing off, a row already written off ("OK", "OK_M") is not
// written off again, and an empty code never delivers anything.
#include "receiving/GradeContagem.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace faunora {

// A transfer's write-off, made with its file and kept until it is in: a write-off that failed is done
// again for the goods the file holds (the rows not yet written off when it was written, by code and
// counted quantity), whatever the grid shows since, and never twice.
class BaixaTransferencia {
public:
    BaixaTransferencia(const QString& arquivo, const GradeContagem& grade);

    // Delivers the lines the goods answer, in one transaction, and marks the rows of `mostrada` that
    // are as they went into the file (a grid counted again since may differ); returns how many lines
    // it delivered. A quantity that does not fit the request's column is refused (RefusedInput)
    // before anything is written. After a COMMIT whose answer was lost (DbError::mayHaveRun) the next
    // call delivers the lines that COMMIT carried, each only while it is still open: none twice, and
    // none the store asked for since.
    int faz(GradeContagem& mostrada);

    const QString& arquivo() const { return m_arquivo; }
    // A COMMIT whose answer was lost carried the lines: they may be delivered already.
    bool talvezFeita() const { return m_enviadas.has_value(); }

private:
    void marca(GradeContagem& mostrada) const;

    QString m_arquivo;
    std::optional<int> m_loja;
    QList<QPair<QString, QString>> m_itens; // code and counted quantity, as the file has them
    std::optional<QHash<qint64, double>> m_enviadas; // request line -> quantity, sent in that COMMIT
};

// The automatic write-off of the whole grid at once (BaixaTransferencia without a file); marks the rows.
void BaixaPedidosTransferencia(GradeContagem& grade);

// The manual write-off of one row: the store's open lines whose barcode ends with `barraEscolhida`
// are delivered with the row's counted quantity, noting "Baixa Realizada Pelo Produto " and the
// counted code. Nothing for an empty barcode.
void baixaManualDePedidos(int loja, const LinhaContagem& linha, const QString& barraEscolhida);

// The rows whose manual write-off is still due (a green, empty "Baixa" cell).
int baixasManuaisPendentes(const GradeContagem& grade);

} // namespace faunora
