#include "core/startup/ModeTable.h"

namespace faunora {

const QList<RunMode>& modeTable()
{
    constexpr Attendance unattended = Attendance::Unattended;
    constexpr bool ends = true; // ends by itself
    static const QList<RunMode> table = {
        {u'2', QStringLiteral("codbar1")},                               // barcode sheet queue
        {u'3', QStringLiteral("CONSULTA")},                              // store counter
        {u'4', QStringLiteral("Firebird"), unattended, ends},            // batch robot
        {u'5', QStringLiteral("Form1")},                                 // grooming appointment book
        {u'7', QStringLiteral("GONDOLA1")},                              // shelf-label list
        {u'8', QStringLiteral("PrecoSNC"), unattended, ends},            // scheduled-price upload
        {u'A', QStringLiteral("CadastroProduto")},                       // product record
        {u'B', QStringLiteral("ValidaBematech"), unattended, ends},      // till price check
        {u'C', QStringLiteral("ControleConector"), unattended},          // task scheduler
        {u'D', QStringLiteral("EcommercePedidos")},                      // the store's online-shop orders
        {u'E', QStringLiteral("Pedido_Valida_Arquivo")},                 // purchase-order manager
        {u'F', QStringLiteral("GiroFornecedor"), unattended, ends},      // supplier turnover workbook
        {u'G', QStringLiteral("Firebird_GESTAO"), unattended, ends},     // copy of the partner business's data
        {u'J', QStringLiteral("Vet_Geral")},                             // veterinary clinic
        {u'K', QStringLiteral("MetaAcompanhamento"), Attendance::UnattendedWithOptionA, ends}, // salesperson performance report
        {u'L', QStringLiteral("Form_LimpaPacotes"), unattended, ends},   // cancellation of unpaid grooming packages
        {u'M', QStringLiteral("MAPEAMENTO_CLIENTE"), unattended, ends},  // customer geocoding and map
        {u'N', QStringLiteral("SobeFotos"), Attendance::Attended, ends}, // product photo publication
        {u'P', QStringLiteral("PROMOCAO")},                              // promotion records
        {u'S', QStringLiteral("SMS_RECEBE")},                            // keyword auto-reply to received messages
        {u'T', QStringLiteral("TOTEM")},                                 // customer kiosk
        {u'V', QStringLiteral("Valida_Arquivo")},                        // collector-file check
        {u'X', QStringLiteral("ValidaXML"), Attendance::UnattendedWithOptionA, ends}, // supplier-invoice XML check
    };
    return table;
}

namespace {
const RunMode* modeOf(QChar mode)
{
    const QChar upper = mode.toUpper();
    for (const RunMode& m : modeTable())
        if (m.mode == upper)
            return &m;
    return nullptr;
}
} // namespace

QString screenForMode(QChar mode)
{
    const RunMode* m = modeOf(mode);
    return m ? m->screen : QString();
}

bool isUnattendedCommand(const QString& command)
{
    const RunMode* m = command.size() >= 2 ? modeOf(command.at(1)) : nullptr;
    if (!m)
        return false;
    // The option is compared as typed, mode letter included: "AXA" is the unattended run, "AxA" and
    // "AXa" are interactive ones.
    if (m->attendance == Attendance::UnattendedWithOptionA)
        return command.size() >= 3 && command.at(1) == m->mode && command.at(2) == u'A';
    return m->attendance == Attendance::Unattended;
}

bool unattendedRunEndsByItself(const QString& command)
{
    const RunMode* m = command.size() >= 2 ? modeOf(command.at(1)) : nullptr;
    return m && m->endsByItself && isUnattendedCommand(command);
}

} // namespace faunora
