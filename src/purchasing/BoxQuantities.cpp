// Quantities in boxes, their rounding to whole boxes, quantities from a sheet and the grid export.
#include "purchasing/OrderPreview.h"

#include "platform/MsgBox.h"
#include "platform/VbFormat.h"
#include "platform/Workbook.h"
#include "purchasing/OrderColumns.h"

#include <algorithm>
#include <cmath>

namespace faunora {

namespace {

// A sheet cell as text: whole numbers without decimals (a barcode read as a number), others as the
// grid writes numbers.
QString textoDaPlanilha(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return orderCellText(d);
    }
    return v.toString().trimmed();
}

} // namespace

void OrderPreview::setModoCaixa(bool caixas)
{
    if (caixas == modoCaixa)
        return;
    modoCaixa = caixas;
    OrderRows::Batch lote(*m_rows);
    m_rows->setText(Grid::Flex1, 0, kPedido, caixas ? QStringLiteral("Ped (CX/FD)") : QStringLiteral("Pedido UNIDADES"));
    for (int r = 1; r <= m_rows->lastRow(); ++r) {
        const double porCaixa = orderCellNumber(m_rows->text(Grid::Flex1, r, kCX));
        if (porCaixa == 0)
            continue; // no box to count in: the line keeps its units
        const double quantidade = orderCellNumber(m_rows->text(Grid::Flex1, r, kPedido));
        m_rows->setText(Grid::Flex1, r, kPedido,
                        caixas ? Format(quantidade / porCaixa, QStringLiteral("0.0")) : QString::number(CLng(quantidade * porCaixa)));
    }
    emit changed();
}

void OrderPreview::ArredondaCaixas(const QString& limiar)
{
    if (modoCaixa) {
        const double t = Val(limiar);
        OrderRows::Batch lote(*m_rows);
        for (int r = 1; r <= m_rows->lastRow(); ++r) {
            const double quantidade = orderCellNumber(m_rows->text(Grid::Flex1, r, kPedido));
            const double caixas = std::floor(quantidade);
            // The tenths of the number, whatever the text looks like ("25" has none).
            const int decimos = int(std::floor((quantidade - caixas) * 10 + 1e-9));
            m_rows->setText(Grid::Flex1, r, kPedido, Format(caixas + (decimos >= t ? 1 : 0), QStringLiteral("0.0")));
        }
    }
    CalculaTotais();
}

bool OrderPreview::ImportaQuantidades(const QString& arquivo)
{
    struct Registro {
        QString codigo;
        QString quantidade;
    };
    QList<Registro> registros;
    try {
        const Workbook planilha = Workbook::open(arquivo);
        const WorkbookSheet& folha = planilha.sheet(QStringLiteral("Sheet1"));
        const QList<int> colunas = folha.requireColumns({QStringLiteral("CODIGO"), QStringLiteral("QUANTIDADE")});
        for (int i = 0; i < folha.rowCount(); ++i)
            registros.append({textoDaPlanilha(folha.value(i, colunas[0])), textoDaPlanilha(folha.value(i, colunas[1]))});
    } catch (const WorkbookError& e) {
        MsgBox(e.text() + QStringLiteral("\nNenhuma quantidade foi alterada."), vbExclamation, QStringLiteral("IMPORTA PEDIDO"));
        return false;
    }
    // Per code: the last row that gives it a quantity (-1: named only without one).
    QHash<QString, int> ultimo;
    for (int i = 0; i < registros.size(); ++i) {
        if (registros[i].codigo.isEmpty())
            continue;
        if (!registros[i].quantidade.isEmpty())
            ultimo[registros[i].codigo] = i;
        else if (!ultimo.contains(registros[i].codigo))
            ultimo.insert(registros[i].codigo, -1);
    }
    {
        OrderRows::Batch lote(*m_rows);
        for (int r = 1; r <= m_rows->lastRow(); ++r) {
            int registro = -2; // -2: no row names the line
            for (int c : {int(kCodBarra), int(kCodFornecedor), int(kCodLive)})
                registro = std::max(registro, ultimo.value(m_rows->text(Grid::Flex1, r, c), -2));
            // A line named only by rows without a quantity keeps what it had; a line not named, 0.
            if (registro != -1)
                m_rows->setText(Grid::Flex1, r, kPedido, registro >= 0 ? registros[registro].quantidade : QStringLiteral("0"));
        }
    }
    CalculaTotais();
    return true;
}

QStringList OrderPreview::linhasDaExportacao()
{
    const int colunas = kCX + 1;
    QStringList linhas;
    OrderRows::Batch lote(*m_rows);
    for (int r = 0; r <= m_rows->lastRow(); ++r) {
        QStringList campos;
        for (int c = 0; c < colunas; ++c) {
            if (m_rows->text(Grid::Flex1, r, c).isEmpty())
                m_rows->setText(Grid::Flex1, r, c, QStringLiteral(" "));
            campos << m_rows->text(Grid::Flex1, r, c);
        }
        if (loja == kLojaCD) {
            for (Grid g : {Grid::FLEX2, Grid::Flex_Giro})
                for (int c = 0; c < gridColumnCount(g); ++c)
                    campos << m_rows->text(g, r, c);
        }
        linhas << campos.join(u';');
    }
    return linhas;
}

} // namespace faunora
