/*
 * Lays out a board of four columns and two rows, with positions computed in twips from the slot
 * number. Each slot has its own photo box, but the clicks of all of them lead to the same two
 * methods, which work on one fixed barcode. The constructor loads no photo; that waits for the
 * first click.
 */
#include "purchasing/Pedido_Valida_Destaque.h"

#include "core/ProcessContext.h"
#include "core/routines/ProductPhotoBox.h"
#include "core/screens/EventHook.h"
#include "imaging/PictureBox.h"
#include "platform/FormHelpers.h"
#include "platform/ScreenRegistry.h"
#include "core/screens/PlacedControls.h"

#include <QFrame>
#include <QPushButton>

namespace faunora {

namespace {

constexpr int kLado = 3435;     // a photo box, square
constexpr int kLargura = 3660;  // a slot and the gap to the next
// The height of a row: the photo's 3435, then a button that starts 900 below it and is 420 high,
// makes 4755 and leaves 75 before the next row.
constexpr int kAltura = 4830;

QString nomeDoSlot(const char* nome, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(i); }

void linha(QWidget* parent, const QRect& onde)
{
    auto* l = new QFrame(parent);
    // The longer side decides the direction, so one helper draws both the row line and the column
    // lines.
    l->setFrameShape(onde.width() > onde.height() ? QFrame::HLine : QFrame::VLine);
    l->setGeometry(onde);
}

} // namespace

Pedido_Valida_Destaque::Pedido_Valida_Destaque(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Pedido_Valida_Destaque"));
    setWindowTitle(QStringLiteral("Produtos em Destaque"));
    setFixedSize(twips(120 + 4 * kLargura), twips(120 + 2 * kAltura));
    paintControl(this, QColor(255, 255, 255));
    for (int i = 0; i < kSlots; ++i)
        criaSlot(i);
    linha(this, twipsRect(120, 60 + kAltura, 4 * kLargura - 120, 30));
    // The lines fall in the gaps between photos: for c = 1 the line is at 3720, after the first
    // photo's edge at 3555 and before the second column at 3780.
    for (int c = 1; c < 4; ++c)
        linha(this, twipsRect(60 + c * kLargura, 120, 30, 2 * kAltura - 120));
    onEscape(this, [this] { close(); });
}

// Defined here, where ProductPhotoBox is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
Pedido_Valida_Destaque::~Pedido_Valida_Destaque() = default;

void Pedido_Valida_Destaque::criaSlot(int i)
{
    // Slot 5 is column 1 of row 1, so x = 120 + 3660 = 3780 and y = 120 + 4830 = 4950.
    const int x = 120 + (i % 4) * kLargura;
    const int y = 120 + (i / 4) * kAltura;
    m_fotos[i] = std::make_unique<ProductPhotoBox>(this, twipsRect(x, y, kLado, kLado), QColor(255, 255, 255));
    PictureBox* caixa = m_fotos[i]->box();
    caixa->setObjectName(nomeDoSlot("Picture1", i));
    aoClique(caixa, [this] { desenhaSlots(); });
    aoEvento(caixa, QEvent::MouseButtonDblClick, [this] { abreFoto(); });
    struct Rotulo {
        const char* nome;
        const char* texto;
        int x, y, largura;
    };
    const Rotulo rotulos[] = {
        {"LBL_Descricao", "Descrição:", 0, kLado + 45, kLado},     {"LBL_Preco", "Venda: ", 0, kLado + 315, 1700},
        {"LBL_Modelo", "Modelo", 1735, kLado + 315, 1700},        {"LBL_ESTOQUE_LOJA", "Qtd: Loja", 0, kLado + 585, 1700},
        {"LBL_ESTOQUE_CD", "Qtd: CD", 1735, kLado + 585, 1700},
    };
    // The texts hold accents and are decoded as UTF-8. The name is set afterwards because each
    // label occurs once per slot and needs its index, as in "LBL_Preco(5)".
    for (const Rotulo& r : rotulos)
        placedLabel(this, "", QString::fromUtf8(r.texto), twipsRect(x + r.x, y + r.y, r.largura, 255))
            ->setObjectName(nomeDoSlot(r.nome, i));
    QPushButton* pedir = placedButton(this, "", QStringLiteral("PEDIR AGORA"), twipsRect(x, y + kLado + 900, kLado, 420));
    pedir->setObjectName(nomeDoSlot("CMD_PEDIR", i));
    setButtonColour(pedir, QColor(255, 255, 192));
}

void Pedido_Valida_Destaque::desenhaSlots()
{
    for (const auto& foto : m_fotos)
        foto->CarregaFoto(QString::fromLatin1(kProdutoDestaque));
}

void Pedido_Valida_Destaque::abreFoto()
{
    // The photo screen is opened by name only, so the barcode must be in slot 20 beforehand.
    Parametro[20] = QString::fromLatin1(kProdutoDestaque);
    openScreenModal(QStringLiteral("CadastroProdutoFoto"), this);
}

} // namespace faunora
