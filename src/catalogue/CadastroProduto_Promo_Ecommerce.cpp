/*
 * Edits one product's offer for the online shop and its offer for the app, each a value with a
 * start and an end, handled here as plain text. The constructor builds the boxes and files them in
 * m_boxes under their object names. The first showEvent fills them through leOferta, and salvar
 * reads them back by the same names into an OfertaProduto for gravaOferta. The product code must
 * therefore be in Parametro(0) before the window is first shown.
 */
#include "catalogue/CadastroProduto_Promo_Ecommerce.h"

#include "catalogue/ProductOffer.h"
#include "catalogue/FormBoxes.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"

#include <QLabel>
#include <QLineEdit>

namespace faunora {

namespace {
const QString kTitulo = QStringLiteral("Promoção Ecommerce");
}

CadastroProduto_Promo_Ecommerce::CadastroProduto_Promo_Ecommerce(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CadastroProduto_Promo_Ecommerce"));
    setWindowTitle(kTitulo);
    setFixedSize(twips(8100), twips(6400));
    const QFont courier(QStringLiteral("Courier New"));
    caixa("txt_codigolive", QStringLiteral("Codigo"), 1080, 180, 1185)->setReadOnly(true);
    caixa("txt_Descr", QStringLiteral("Descr"), 1080, 720, 6765)->setReadOnly(true);
    caixa("txt_OFERTA_ECOMMERCE", QStringLiteral("Valor Promocional do Ecommerce"), 4860, 1350, 1275);
    caixa("TXT_INICIO_OFERTA", QStringLiteral("Data Inicio Promoção"), 4860, 1890, 2985);
    caixa("TXT_FINAL_OFERTA", QStringLiteral("Data Final Promoção"), 4860, 2430, 2985);
    caixa("txt_oferta_APP", QStringLiteral("Valor Promocional do App"), 4860, 3240, 1275);
    caixa("txt_inicio_oferta_app", QStringLiteral("Data Inicio Promoção App"), 4860, 3780, 2985);
    caixa("txt_final_oferta_app", QStringLiteral("Data Final Promoção App"), 4860, 4320, 2985);
    for (QLineEdit* b : std::as_const(m_boxes))
        b->setFont(courier);

    auto* cancelar = makeButton(this, QStringLiteral("CMD_Cancelar"), QStringLiteral("Desfazer Alterações"));
    cancelar->setGeometry(twipsRect(4770, 5040, 1455, 1095));
    auto* salvar = makeButton(this, QStringLiteral("CMD_Salvar"), QStringLiteral("Salvar"));
    salvar->setGeometry(twipsRect(6390, 5040, 1455, 1095));
    for (QPushButton* b : {cancelar, salvar}) {
        b->setFont(courier);
        b->setStyleSheet(QStringLiteral("QPushButton { white-space: normal; }"));
    }
    // A push button does not wrap its caption by itself, so the line break is put in by hand to
    // fit the narrow button.
    cancelar->setText(QStringLiteral("Desfazer\nAlterações"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(salvar, &QPushButton::clicked, this, &CadastroProduto_Promo_Ecommerce::salvar);
}

QLineEdit* CadastroProduto_Promo_Ecommerce::caixa(const char* name, const QString& label, int left, int top, int width)
{
    // The label takes the room left of the box: with left at 4860 it starts at 60 and is 4740
    // wide, so it ends at 4800, 60 twips short of the box.
    QLineEdit* b = caixaRotulada(this, QString::fromLatin1(name), label, twipsRect(60, top, left - 120, 375),
                                 twipsRect(left, top, width, 375));
    m_boxes.insert(QString::fromLatin1(name), b);
    return b;
}

QString CadastroProduto_Promo_Ecommerce::texto(const char* name) const
{
    // A name that was never inserted yields a null pointer here, so the spelling must match the
    // constructor's exactly, upper and lower case included.
    return m_boxes.value(QString::fromLatin1(name))->text();
}

void CadastroProduto_Promo_Ecommerce::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window hidden and shown again gets another show event; the flag keeps that one from
    // overwriting what was typed.
    if (!m_carregado) {
        m_carregado = true;
        carrega();
    }
}

void CadastroProduto_Promo_Ecommerce::carrega()
{
    const std::optional<OfertaProduto> o = leOferta(Parametro[0].toString());
    if (!o) {
        MsgBox(QStringLiteral("Produto não encontrado"), vbOKOnly + vbExclamation, kTitulo);
        // Queued, so the dialog closes once the event loop runs again and not in the middle of its
        // own showEvent.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    const std::pair<const char*, QString> valores[] = {
        {"txt_codigolive", o->codigo},         {"txt_Descr", o->descr},
        {"txt_OFERTA_ECOMMERCE", o->ofertaEcommerce}, {"TXT_INICIO_OFERTA", o->inicioEcommerce},
        {"TXT_FINAL_OFERTA", o->finalEcommerce}, {"txt_oferta_APP", o->ofertaApp},
        {"txt_inicio_oferta_app", o->inicioApp}, {"txt_final_oferta_app", o->finalApp}};
    for (const auto& [nome, valor] : valores)
        m_boxes.value(QString::fromLatin1(nome))->setText(valor);
}

void CadastroProduto_Promo_Ecommerce::salvar()
{
    // The values are matched to the fields by position alone. All of them are strings, so two
    // swapped entries would compile and be saved in each other's place.
    const OfertaProduto o{texto("txt_codigolive"),        texto("txt_Descr"),
                          texto("txt_OFERTA_ECOMMERCE"),  texto("TXT_INICIO_OFERTA"),
                          texto("TXT_FINAL_OFERTA"),      texto("txt_oferta_APP"),
                          texto("txt_inicio_oferta_app"), texto("txt_final_oferta_app")};
    QString erro;
    // A refused offer leaves the window open with the typed values, so staff can correct them and
    // save again.
    if (!gravaOferta(o, &erro)) {
        MsgBox(erro, vbOKOnly + vbExclamation, kTitulo);
        return;
    }
    MsgBox(QStringLiteral("Gravado com Sucesso"), vbOKOnly, kTitulo);
    accept();
}

} // namespace faunora
