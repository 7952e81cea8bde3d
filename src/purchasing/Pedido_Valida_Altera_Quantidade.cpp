#include "purchasing/Pedido_Valida_Altera_Quantidade.h"

#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/VbFormat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace faunora {

Pedido_Valida_Altera_Quantidade::Pedido_Valida_Altera_Quantidade(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Pedido_Valida_Altera_Quantidade"));
    setWindowTitle(QStringLiteral("Alterar Quantidade Sugerida"));
    setFixedSize(twips(6300), twips(3000));
    QLabel* produto = makeLabel(this, Parametro[1].toString(), QStringLiteral("lbl_produto"));
    produto->setGeometry(twipsRect(120, 120, 6060, 540));
    produto->setWordWrap(true);
    QFont negrito = produto->font();
    negrito.setBold(true);
    produto->setFont(negrito);
    const QString sugerida = Parametro[2].toString();
    makeLabel(this, QStringLiteral("Quantidade Sugerida: ") + QLatin1Char(' ') + sugerida, QStringLiteral("lbl_sugerida"))
        ->setGeometry(twipsRect(120, 720, 6060, 300));
    makeLabel(this, QStringLiteral("Nova Quantidade:"))->setGeometry(twipsRect(120, 1140, 1800, 300));
    m_quantidade = makeBox(this, QStringLiteral("txt_NovaQuantidade"), 12);
    m_quantidade->setGeometry(twipsRect(1980, 1100, 1500, 315));
    m_quantidade->setText(sugerida);
    selectAllOnFocus(m_quantidade);
    makeLabel(this, QStringLiteral("Justificativa:"))->setGeometry(twipsRect(120, 1560, 1800, 300));
    m_justificativa = makeBox(this, QStringLiteral("txt_Justificativa"), 200);
    m_justificativa->setGeometry(twipsRect(1980, 1520, 4200, 315));
    QPushButton* confirma = makeButton(this, QStringLiteral("cmd_Confirmar"), QStringLiteral("Confirmar"));
    confirma->setGeometry(twipsRect(1980, 2160, 1900, 495));
    makeButton(this, QStringLiteral("cmd_Cancelar"), QStringLiteral("Cancelar"))->setGeometry(twipsRect(4080, 2160, 1900, 495));
    connect(confirma, &QPushButton::clicked, this, &Pedido_Valida_Altera_Quantidade::confirmar);
    connect(findChild<QPushButton*>(QStringLiteral("cmd_Cancelar")), &QPushButton::clicked, this, &Pedido_Valida_Altera_Quantidade::cancelar);
    connect(m_quantidade, &QLineEdit::returnPressed, this, [this] { moveFocusAfterKey(m_justificativa); });
    connect(m_justificativa, &QLineEdit::returnPressed, this, [confirma] { confirma->setFocus(); confirma->click(); });
    m_quantidade->setFocus();
}

void Pedido_Valida_Altera_Quantidade::confirmar()
{
    double valor = 0;
    if (!parseNumberBR(m_quantidade->text().trimmed(), &valor)) {
        m_quantidade->setFocus();
        return;
    }
    Parametro[0] = m_quantidade->text();
    Parametro[3] = m_justificativa->text();
    accept();
}

void Pedido_Valida_Altera_Quantidade::cancelar()
{
    Parametro[0] = -1;
    reject();
}

} // namespace faunora
