#pragma once
// What keeps an online-shop order or a line from being written: its failed cells, and the values that
// do not fit their columns, measured against the tables' definitions (read once per run) before
// anything is written, in the words of the shared check ("telefone: texto acima do limite de 10
// caracteres").
#include "platform/ColumnLimits.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace faunora {

class PedidoPlanilha;
class SqlSession;
struct ItemPlanilha;

// Built once per run.
class MedidasDasColunas {
public:
    explicit MedidasDasColunas(SqlSession& db);

    QStringList doPedidoNovo(const PedidoPlanilha& pedido) const;
    QStringList doPedidoConhecido(const PedidoPlanilha& pedido) const; // its new `passo`
    QStringList daLinha(const ItemPlanilha& item) const;

    // A column and the cell whose value goes there.
    struct Destino {
        const char* coluna;
        const char* origem;
    };

private:
    struct Campo {
        QString tabela, coluna, rotulo;
        ColumnLimit limite;
    };
    QList<Campo> campos(const char* tabela, const QList<Destino>& destinos) const;
    QStringList naoCabem(const QList<Campo>& campos, const QVariantList& valores) const;

    SqlSession& m_db;
    QList<Campo> m_pedido, m_cupom, m_cliente, m_passo, m_linha;
};

} // namespace faunora
