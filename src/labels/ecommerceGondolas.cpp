/*
 * Prints the delivery labels of one order and then closes itself. Showing the window starts a
 * short timer; when it fires, the order is read into the label face, the number of volumes is
 * asked, and the same face is printed once per volume with only its volume text changed. The order
 * code and the printer name come from the hand-over slots, which must be filled before the window
 * is shown.
 */
#include "labels/ecommerceGondolas.h"

#include "core/ProcessContext.h"
#include "labels/HandOver.h"
#include "labels/LabelRules.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>
#include <QTimer>

namespace faunora {

namespace {

// Every text Courier New bold, black on an opaque white box.
LabelElement line(const QString& name, const QRect& twips, const QString& design, double points,
                  Qt::Alignment align = Qt::AlignLeft)
{
    LabelElement e = textBox(name, twips, design, {"Courier New", points, true}, align);
    e.background = Qt::white;
    return e;
}

LabelCanvas design()
{
    // The element names are the keys that fillFromOrder and printVolumes use to set the texts, so
    // a renamed element must be renamed there too.
    return wideLabel({
        line("Label1", {90, 270, 195, 285}, "P", 14.25),
        line("lbl_Codigo", {270, 180, 1545, 465}, QString(), 20.25),
        line("Label3", {1980, 270, 375, 285}, "NF", 14.25),
        line("lbl_NF", {2340, 180, 1545, 465}, "999999", 20.25),
        line("Label5", {4050, 270, 645, 285}, "VOL", 14.25, Qt::AlignHCenter),
        line("lbl_Volume", {4680, 180, 1185, 465}, QString(), 20.25),
        line("LBL_NOME", {90, 720, 4515, 285}, QString(), 11.25),
        line("LBL_CEP", {4680, 720, 1185, 285}, QString(), 11.25, Qt::AlignRight),
        line("LBL_ENDERECO", {90, 990, 5775, 285}, QString(), 11.25),
        line("LBL_BAIRRO", {90, 1260, 3255, 285}, QString(), 11.25),
        line("LBL_CIDADE", {3420, 1260, 2445, 285}, QString(), 11.25, Qt::AlignRight),
    });
}

} // namespace

ecommerceGondolas::ecommerceGondolas(QWidget* parent)
    : LabelWindow(parent, QStringLiteral("ecommerceGondolas"), design()), Timer1(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Etiqueta de Entrega"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    // One run per showing: a repeating timer could fire again while the question or a message box
    // is still open.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &ecommerceGondolas::Timer1_Timer);
}

void ecommerceGondolas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Timer1->start();
}

void ecommerceGondolas::Timer1_Timer()
{
    Timer1->stop();
    if (fillFromOrder()) {
        const QString answer = InputBox(QStringLiteral("Digite a quantidade de Volumes/Sacolas"),
                                        QStringLiteral("Etiquetas"), QStringLiteral("1"));
        // An answer that is not a number prints nothing, and the window still closes below, as it
        // does when the order could not be read.
        if (IsNumeric(answer))
            printVolumes(answer);
    }
    done(QDialog::Accepted);
}

// The order's row by its code; a NULL column shows empty. False (with a message) when the order cannot
// be read.
bool ecommerceGondolas::fillFromOrder()
{
    LabelCanvas& c = face();
    // Set before the database is read, so the face carries the requested code even when the lookup
    // fails; the stored code replaces it on success.
    c.setText("lbl_Codigo", slotText(1));
    try {
        CentralDb db = dbClientes();
        QSqlQuery q = db.query(QStringLiteral("SELECT codigo, Nome, endereco, numeroEndereco, bairro, cidade, estado,"
                                              " cep FROM eCommercePedido WHERE codigo = ?"),
                               {slotText(1)});
        if (!q.next()) {
            MsgBox(QStringLiteral("Pedido não encontrado"), vbOKOnly | vbExclamation, QStringLiteral("Etiquetas"));
            return false;
        }
        const auto text = [&q](int column) { return q.value(column).toString(); };
        c.setText("lbl_Codigo", text(0));
        c.setText("LBL_NOME", text(1).toUpper());
        // "Avenida" as written (the word in capitals stays); the street's number after it.
        const QString street = QString(text(2)).replace(QLatin1String("Avenida"), QLatin1String("Av"));
        // "Avenida Central" with number 10 becomes "Av Central, 10". The comma is written even
        // when the number is empty.
        c.setText("LBL_ENDERECO", street + ", " + text(3));
        c.setText("LBL_BAIRRO", text(4).toUpper());
        c.setText("LBL_CIDADE", text(5).toUpper() + "-" + text(6).toUpper());
        c.setText("LBL_CEP", text(7));
    } catch (const DbError& e) {
        MsgBox(QString::fromUtf8(e.what()), vbOKOnly | vbCritical, QStringLiteral("Etiquetas"));
        return false;
    }
    return true;
}

// One page per volume, "n/" + the answer as typed; the first volume without a printer stops the run.
void ecommerceGondolas::printVolumes(const QString& answer)
{
    // The count stays a double, so 2.5 prints volumes 1 and 2, marked 1/2.5 and 2/2.5. Zero or a
    // negative number prints none.
    const double count = CDbl(answer);
    int n = 1;
    for (; n <= count; ++n) {
        // The shared counter follows the volume being printed. If no printer is found it keeps
        // that volume's number; after a full run of 3 it ends at 4, set below the loop.
        iGlobal = n;
        face().setText("lbl_Volume", QStringLiteral("%1/%2").arg(n).arg(answer));
        const QString slot20 = slotText(20);
        // The printer is looked up again for each volume, so a run can stop midway with the
        // earlier pages already sent.
        if (!findLabelPrinter(LabelPrinterRule::Standard, slot20)) {
            showPrinterError();
            return;
        }
        setLabelPaper(slot20, true);
        printLabel(canvas());
    }
    iGlobal = n;
}

} // namespace faunora
