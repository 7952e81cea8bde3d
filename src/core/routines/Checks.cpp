/*
 * Checks field values against the CPF's own arithmetic and the central breed table, and tells a
 * real departure from a field apart from a popup opening. One helper gives both CPF digits. The
 * breed functions go through dbClientes(), and nothing is kept between calls.
 */
#include "core/routines/Checks.h"

#include "core/ProcessContext.h"
#include "platform/MsgBox.h"
#include "platform/SqlSession.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>

namespace faunora {

namespace {

// Check digit of the published rule over `digitos`, weights from digitos.size() + 1 down to 2.
int digitoVerificador(const QList<int>& digitos)
{
    int soma = 0;
    int peso = int(digitos.size()) + 1;
    for (const int d : digitos)
        soma += d * peso--;
    // For 123456789 the weights 10 to 2 give 210, remainder 1, so the digit is 0; with that 0
    // appended, weights 11 to 2 give 255, remainder 2, so the second is 9.
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

bool ValidaCPF(const QString& cpf)
{
    QList<int> digitos;
    for (int i = 0; i < 9; ++i) {
        const QChar c = i < cpf.size() ? cpf.at(i) : QChar();
        if (c < u'0' || c > u'9') {
            MsgBox(QStringLiteral("CPF inválido: digite somente os números."), vbOKOnly);
            return false;
        }
        digitos << c.digitValue();
    }
    digitos << digitoVerificador(digitos);
    digitos << digitoVerificador(digitos);
    // Wrong check digits give false without a message; only the non-digit case above tells the
    // user.
    return cpf.right(2) == QStringLiteral("%1%2").arg(digitos[9]).arg(digitos[10]);
}

bool ValidaRaca(const QString& raca)
{
    qlonglong encontradas = 0;
    try {
        CentralDb db = dbClientes();
        const QString nome = raca;
        encontradas = db.scalar(QStringLiteral("SELECT count(*) FROM pet_racas WHERE raca = ?"), {nome}).toLongLong();
    } catch (const std::exception&) {
        // The check must never stop a save: without the list the breed is accepted.
        return true;
    }
    if (encontradas > 0)
        return true;
    MsgBox(QStringLiteral("Raça não encontrada - Selecione na lista"), vbOKOnly + vbQuestion, QStringLiteral("Busca Raça"));
    return false;
}

bool saiuDoCampo(const QWidget* campo, const QFocusEvent* saida)
{
    const Qt::FocusReason motivo = saida->reason();
    if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
        return false;
    const auto* lista = qobject_cast<const QComboBox*>(campo);
    if (!lista || !lista->view())
        return true;
    // The list has a window of its own: while it is visible or holds the new focus, the clerk is
    // still choosing.
    const QWidget* aberta = lista->view()->window();
    const QWidget* novo = QApplication::focusWidget();
    return !aberta->isVisible() && !(novo && aberta->isAncestorOf(novo));
}

QStringList racasDeCaesEGatos()
{
    // Unlike in ValidaRaca, nothing is caught here: a database error reaches the caller.
    return dbClientes().column(
        QStringLiteral("SELECT DISTINCT raca FROM pet_racas WHERE tipo = 'CACHORRO' OR tipo = 'GATO' ORDER BY raca"));
}

} // namespace faunora
