#include "core/startup/ModeTable.h"

namespace faunora {

const QList<QPair<QChar, QString>>& modeTable()
{
    static const QList<QPair<QChar, QString>> table = {
        {u'2', QStringLiteral("codbar1")},               // barcode sheet queue
        {u'3', QStringLiteral("CONSULTA")},              // store counter
        {u'4', QStringLiteral("Firebird")},              // batch robot
        {u'5', QStringLiteral("Form1")},                 // grooming appointment book
        {u'7', QStringLiteral("GONDOLA1")},              // shelf-label list
        {u'8', QStringLiteral("PrecoSNC")},              // scheduled-price upload
        {u'A', QStringLiteral("CadastroProduto")},       // product record
        {u'B', QStringLiteral("ValidaBematech")},        // till price check
        {u'C', QStringLiteral("ControleConector")},      // task scheduler
        {u'D', QStringLiteral("EcommercePedidos")},      // the store's online-shop orders
        {u'E', QStringLiteral("Pedido_Valida_Arquivo")}, // purchase-order manager
        {u'F', QStringLiteral("GiroFornecedor")},        // supplier turnover workbook
        {u'G', QStringLiteral("Firebird_GESTAO")},       // copy of the partner business's data
        {u'J', QStringLiteral("Vet_Geral")},             // veterinary clinic
        {u'K', QStringLiteral("MetaAcompanhamento")},    // salesperson performance report
        {u'L', QStringLiteral("Form_LimpaPacotes")},     // cancellation of unpaid grooming packages
        {u'M', QStringLiteral("MAPEAMENTO_CLIENTE")},    // customer geocoding and map
        {u'N', QStringLiteral("SobeFotos")},             // product photo publication
        {u'P', QStringLiteral("PROMOCAO")},              // promotion records
        {u'S', QStringLiteral("SMS_RECEBE")},            // keyword auto-reply to received messages
        {u'T', QStringLiteral("TOTEM")},                 // customer kiosk
        {u'V', QStringLiteral("Valida_Arquivo")},        // collector-file check
        {u'X', QStringLiteral("ValidaXML")},             // supplier-invoice XML check
    };
    return table;
}

QString screenForMode(QChar mode)
{
    const QChar upper = mode.toUpper();
    for (const auto& [character, screen] : modeTable())
        if (character == upper)
            return screen;
    return QString();
}

} // namespace faunora
