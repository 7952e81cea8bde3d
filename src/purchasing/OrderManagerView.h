#pragma once
// What the order preview reads of the order manager (`Pedido_Valida_Arquivo`), which stays open
// behind it: the manager's window implements OrderManagerView, and the preview reads its current
// choices each time it needs them. Without an open manager the preview sees the choices the manager
// opens with.
#include "core/routines/CountFile.h"

#include <QString>

class QWidget;

namespace faunora {

struct OrderManagerChoices {
    bool apenasLista = false;        // chk_lista "Apenas Lista de produtos"
    bool estoquePelaTabela = true;   // opt_Live "Bematech Live"; otherwise a count file
    CountFileLayout layoutContagem = CountFileLayout::Code; // Opt_Cod, Opt_CodQtd, Opt_QtdCod
    QString arquivoContagem;         // the count file chosen with "..."; empty: none
    bool origemGrupo = false;        // Opt_Grupo: the origin was picked from the group list
    QString filtro1 = QStringLiteral("%");      // txt_Filtro, a description pattern
    QString filtro2 = QStringLiteral("%");      // txt_Filtro2
    QString filtroPeso = QStringLiteral(" >= 0 "); // txt_Filtro3, a weight comparison
    bool cdForaLista = false;        // chk_CD_ForaLista
    bool cdOrdenaModelo = false;     // opt_CD_modelo "Ordenar por Modelo"
    bool giroVerdalia = false;       // chk_VERDALIA "Considerar giro VERDALIA"
};

class OrderManagerView {
public:
    virtual ~OrderManagerView() = default;
    virtual OrderManagerChoices orderManagerChoices() const = 0;
};

// The window name of the order manager.
QString orderManagerName();
// The open manager's choices, or the defaults when no open window of that name implements the view.
OrderManagerChoices currentOrderManagerChoices();

} // namespace faunora
