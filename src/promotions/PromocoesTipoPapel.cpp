/*
 * Asks for the kind of printing and leaves the answer in the shared Parametro[0], 1 for the
 * pre-printed sheet and 0 for the complete print, before it closes. Closed without a button, it
 * leaves the slot as it was, so the caller sets a default first.
 */
#include "promotions/PromocoesTipoPapel.h"

#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"

namespace faunora {

PromocoesTipoPapel::PromocoesTipoPapel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PromocoesTipoPapel"));
    setWindowTitle(QStringLiteral("Qual o tipo de Impressão ? "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(7125), twips(2310));
    const struct {
        const char* name;
        const char* caption; // broken into lines, as the narrow buttons show it
        QRect place;
        int answer;
    } buttons[] = {
        {"CMD_PRE", "IMPRESSÃO\nEM FOLHA\nPRÉ IMPRESSA", twipsRect(270, 360, 2715, 1635), 1},
        {"CMD_COMPLETO", "IMPRESSÃO\nCOMPLETA", twipsRect(4140, 450, 2715, 1635), 0},
    };
    for (const auto& b : buttons) {
        QPushButton* button = makeButton(this, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
        button->setGeometry(b.place);
        button->setFont(boldCourier(15.75));
        // The button table ends with the constructor, so the click handler keeps its own copy of
        // the number.
        const int answer = b.answer;
        connect(button, &QPushButton::clicked, this, [this, answer] {
            Parametro[0] = answer;
            accept();
        });
    }
    findChild<QPushButton*>(QStringLiteral("CMD_PRE"))->setFocus();
}

} // namespace faunora
