/*
 * Places a text box on a parent widget, with a label unless the caption is empty, and returns the
 * box so the caller can read it or adjust it further.
 */
#include "catalogue/FormBoxes.h"

#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace faunora {

QLineEdit* caixaRotulada(QWidget* pai, const QString& nome, const QString& rotulo, const QRect& areaRotulo,
                         const QRect& areaCaixa, int maxLength)
{
    if (!rotulo.isEmpty())
        makeLabel(pai, rotulo)->setGeometry(areaRotulo);
    QLineEdit* caixa = makeBox(pai, nome, maxLength);
    caixa->setGeometry(areaCaixa);
    selectAllOnFocus(caixa);
    return caixa;
}

} // namespace faunora
