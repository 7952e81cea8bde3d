#pragma once
// "Impressão de Codigos da Barras": the barcode label strip. It draws the queued labels as EAN-13
// symbols with their digit line, description, code and price or expiry line, three to a strip, and
// prints every strip as a page of its own, as many copies as the queue asked (slot 19), on the printer
// slot 20 names (else the current one).
#include "labels/LabelWindow.h"

#include <QStringList>

namespace faunora {

// The line under each label: the price, an expiry date, or nothing.
enum class PriceLine { Price, Expiry, None };

// The label strips of the queued rows (code, description, check digit, first digit, the other twelve
// digits, the whole code, price), from the first position handed over to the last (at most the last
// position of a sheet): one strip per three rows, each with its own bars and captions.
QList<LabelCanvas> barcodeStrips(const QList<QStringList>& rows, PriceLine line, const QString& months);

// The geometry of the label at posicaoAtual: the strip's three places, or the sheet's 5 x 13 grid.
void PosicionaEtiqueta();
// Draws the label of a queued row at the current geometry and writes the strip's three caption sets.
void DesenhaEtiqueta(LabelCanvas& strip, const QString& codigoInterno, double precoEtiqueta, bool priced,
                     PriceLine line, const QString& months);

class codbar2 : public LabelWindow {
    Q_OBJECT
public:
    explicit codbar2(QWidget* parent = nullptr, const QList<QStringList>& rows = {}, PriceLine line = PriceLine::None,
                     const QString& months = QString());

    const QList<LabelCanvas>& strips() const { return m_strips; }

protected:
    void fillFromSlots() override; // the first strip is the window's face
    void printOnce() override;

private:
    QList<LabelCanvas> m_strips;
};

} // namespace faunora
