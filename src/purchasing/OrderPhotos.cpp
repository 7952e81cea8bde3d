#include "purchasing/OrderPhotos.h"

#include "core/ProcessContext.h"
#include "core/messaging/PhotoNotice.h"
#include "core/routines/ProductPhoto.h"
#include "core/routines/ProductPhotoBox.h"
#include "core/screens/EventHook.h"
#include "imaging/ImageSurface.h"
#include "imaging/PictureBox.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderPreview.h"
#include "purchasing/Pedido_Valida_Grid.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

namespace faunora {

namespace {

const QString kTituloErroFoto = QStringLiteral("Erro Foto");

} // namespace

QString textoFotoErrada(const QString& descricao, const QString& codBarra, int loja, const QString& nomeLoja,
                        const QString& sugestao)
{
    return QStringLiteral("O produto ") + descricao + QStringLiteral(" pode estar com uma foto errada.\r\n") +
           QStringLiteral("Codigo: ") + codBarra + QStringLiteral("\r\n") + QStringLiteral("Origem Notificação: ") +
           QString::number(loja) + u' ' + nomeLoja + QStringLiteral("\r\n") + QStringLiteral("Foto Sugestao: ") + sugestao;
}

void Pedido_Valida_Grid::ligaFotos()
{
    connect(findChild<QPushButton*>(QStringLiteral("CMD_FOTO")), &QPushButton::clicked, this, &Pedido_Valida_Grid::alternaFoto);
    connect(findChild<QPushButton*>(QStringLiteral("cmd_AtualizaFoto")), &QPushButton::clicked, this,
            [this] { (void)atualizaFoto(); });
    connect(findChild<QPushButton*>(QStringLiteral("cmd_AtualizaTodasFotos")), &QPushButton::clicked, this,
            &Pedido_Valida_Grid::atualizaTodasFotos);
    connect(findChild<QPushButton*>(QStringLiteral("cmd_FotoErrada")), &QPushButton::clicked, this,
            &Pedido_Valida_Grid::avisaFotoErrada);
    aoEvento(m_foto->box(), QEvent::MouseButtonDblClick, [this] { abreFotoDoItem(); }, true);
    // While the frame is open, the photo follows the line entered in the main grid.
    connect(grade(Grid::Flex1)->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (!m_quadroFoto->isHidden() && atual.isValid())
                    MostraFoto(codBarraDaLinha(atual.row() + 1));
            });
}

QString Pedido_Valida_Grid::codBarraDaLinha(int linha) const
{
    return linha < 1 ? QString() : m_pedido->rows().text(Grid::Flex1, linha, kCodBarra);
}

void Pedido_Valida_Grid::alternaFoto()
{
    alternaPainel(m_quadroFoto);
    const int linha = linhaAtual();
    if (!m_quadroFoto->isHidden() && linha > 0)
        MostraFoto(codBarraDaLinha(linha));
}

void Pedido_Valida_Grid::MostraFoto(const QString& codBarra) { m_foto->CarregaFoto(codBarra); }

void Pedido_Valida_Grid::DesenhaFoto() { m_foto->AjustaFoto(); }

bool Pedido_Valida_Grid::atualizaFoto()
{
    const QString codBarra = codBarraDaLinha(linhaAtual());
    if (codBarra.isEmpty())
        return false;
    // A failed fetch says why and keeps the old file, which is shown again.
    const bool ok = AtualizaFotoProduto(codBarra);
    MostraFoto(codBarra);
    return ok;
}

void Pedido_Valida_Grid::atualizaTodasFotos()
{
    QTableView* principal = grade(Grid::Flex1);
    const int coluna = std::max(principal->currentIndex().column(), 0);
    for (int linha = 1; linha <= m_pedido->rows().lastRow(); ++linha) {
        principal->setCurrentIndex(principal->model()->index(linha - 1, coluna));
        // The first failure has been told; the lines after it keep their photos.
        if (!atualizaFoto())
            return;
    }
}

void Pedido_Valida_Grid::avisaFotoErrada()
{
    const int linha = linhaAtual();
    if (linha < 1)
        return;
    MsgBox(QStringLiteral("Antes de notificar, tentaremos atualizar a foto. Aguarde Download, e confirme se continua errado"),
           vbInformation, kTituloErroFoto);
    // A failed fetch keeps the old photo, which the person still judges.
    (void)atualizaFoto();
    if (MsgBox(QStringLiteral("A Foto continua errada?"), vbYesNo, kTituloErroFoto) != vbYes)
        return;
    const QString sugestao =
        InputBox(QStringLiteral("Voce tem o endereço de uma foto sugestão?\r\nSe não tiver, deixe em branco."), QStringLiteral("Nova Foto"));
    const QString descricao = m_pedido->rows().text(Grid::Flex1, linha, kDescricao);
    // The mail window shows a failed send to the person; the notice also writes it to the run log.
    (void)EnviaAvisoFotoErrada(textoFotoErrada(descricao, codBarraDaLinha(linha), numLoja, nomeLive, sugestao));
}

void Pedido_Valida_Grid::abreFotoDoItem()
{
    const int linha = linhaAtual();
    if (linha < 1)
        return;
    Parametro[20] = codBarraDaLinha(linha);
    openScreenModal(QStringLiteral("CadastroProdutoFoto"), this);
}

void Pedido_Valida_Grid::TestaFoto(const QString& arquivo, int desenha)
{
    // A file the library refuses leaves nothing of the previous photo to draw.
    m_foto->loadShown(arquivo);
    if (desenha != 0)
        DesenhaFoto();
}

} // namespace faunora
