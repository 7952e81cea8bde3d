/*
 * Connects the preview window to an OrderPreview, which holds the order's state while the window
 * displays it. Load opens the order once, and mostraPedido then copies the state into the
 * controls, again on each changed signal. mostraPedido must therefore be repeatable and must not
 * set off the edits that the controls start when the user works them.
 */
#include "purchasing/Pedido_Valida_Grid.h"

#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/routines/ProductPhotoBox.h"
#include "purchasing/OrderPreview.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>

namespace faunora {

namespace {

// The controls HabilitaEdicao switches, in its order.
const char* const kControlesDeEdicao[] = {"cmd_arredondar", "txt_arredonda", "txt_periodo", "cmd_Calcula",
                                          "CMD_IMPORTA", "CMD_FECHA_PEDIDO", "CMD_PRECO_SALVA"};

} // namespace

// The controls are built before the wiring that uses them, and Load comes last because it fills
// them. m_pedido is a child of the dialog, which deletes it.
Pedido_Valida_Grid::Pedido_Valida_Grid(QWidget* parent) : QDialog(parent), m_pedido(new OrderPreview(this))
{
    setObjectName(QStringLiteral("Pedido_Valida_Grid"));
    setWindowTitle(QStringLiteral("Pré-Visualização"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    criaControles();
    ligaControles();
    ligaFotos();
    ligaEdicao();
    connect(m_pedido, &OrderPreview::changed, this, &Pedido_Valida_Grid::mostraPedido);
    Load();
}

Pedido_Valida_Grid::~Pedido_Valida_Grid() = default;

void Pedido_Valida_Grid::Load()
{
    m_pedido->abre();
    if (numLoja == 99) {
        for (const char* nome : {"cmd_formula_giro", "CMD_PRECO", "cmd_classificadores"})
            findChild<QWidget*>(QLatin1String(nome))->show();
    }
    // Looks at the fourth character of the command line: "ABCP" shows the button, while a shorter
    // text gives an empty string and does not match.
    if (Command().mid(3, 1) == QLatin1String("P"))
        findChild<QWidget*>(QStringLiteral("CMD_PRECO"))->show();
    mostraPedido();
}

void Pedido_Valida_Grid::mostraPedido()
{
    const OrderPreview& p = *m_pedido;
    m_loja->setText(p.loja);
    m_origem->setText(p.origem);
    m_email->setText(p.email);
    m_minimo->setText(p.pedidoMinimo);
    m_total->setText(p.total);
    for (QLabel* l : {m_total, m_minimo}) {
        QPalette cor = l->palette();
        // The normal colour comes from the dialog's palette, as the label's own may still be red
        // from an earlier pass.
        cor.setColor(QPalette::WindowText, p.totalAbaixoDoMinimo ? QColor(255, 0, 0) : palette().color(QPalette::ButtonText));
        l->setPalette(cor);
    }
    // Showing the order's mode must not act like a click on the box, which would start a
    // conversion.
    const QSignalBlocker semConversao(m_caixa);
    m_caixa->setChecked(p.modoCaixa);
    // setText moves the cursor to the end, so an unchanged period is left alone while the user may
    // be in the box.
    if (m_periodo->text() != p.periodo)
        m_periodo->setText(p.periodo);
    mostraAviso();
    m_avisoCaixa->setVisible(p.soCaixa);
    QPalette caixa = m_caixa->palette();
    caixa.setColor(QPalette::WindowText, p.soCaixa ? QColor(255, 0, 0) : palette().color(QPalette::WindowText));
    m_caixa->setPalette(caixa);
    m_cadastroNovo->setVisible(p.novosProdutos > 0);
    m_cadastroNovo->setText(QStringLiteral("Fornecedor possui XXX produtos novos aguardando liberação")
                                .replace(QLatin1String("XXX"), QString::number(p.novosProdutos)));
    // This goes one way: mostraPedido does not enable the two options again when the flag is off.
    if (p.avisoAprovacao) {
        m_optFornecedor->setEnabled(false);
        m_optTudo->setEnabled(false);
        m_optAprova->setChecked(true);
    }
    m_optRecusar->setVisible(p.recusaVisivel);
    m_empenho->setVisible(p.empenhoVisivel);
    m_empenho->setChecked(p.empenho);
    for (const char* nome : kControlesDeEdicao)
        findChild<QWidget*>(QLatin1String(nome))->setEnabled(p.edicaoHabilitada);
    // Must follow the loop, which may just have disabled this button: once unlocked, closing the
    // order stays possible while the other editing controls follow the order.
    if (m_liberado)
        findChild<QWidget*>(QStringLiteral("CMD_FECHA_PEDIDO"))->setEnabled(true);
}

void Pedido_Valida_Grid::mostraAviso()
{
    const OrderPreview& p = *m_pedido;
    // The manager's message comes in lines ("DATA DO PEDIDO:", the date): the banner has room for
    // one, so they stand side by side and the order's date is read.
    static const QRegularExpression quebras(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    // Trimming first keeps a final line break from becoming two blanks: "A", an empty line and "B"
    // come out as "A  B". The work is done on a copy, so the order keeps its original text.
    m_aviso->setText(QString(p.aviso).trimmed().replace(quebras, QStringLiteral("  ")));
    m_aviso->setVisible(p.avisoVisivel);
    if (p.avisoAprovacao) {
        m_aviso->setStyleSheet(QStringLiteral("background-color: rgb(255, 128, 255);"));
        QFont f = m_aviso->font();
        f.setPointSize(10);
        m_aviso->setFont(f);
    }
}

} // namespace faunora
