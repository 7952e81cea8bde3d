#include "core/startup/COLETOR_MENU_LOJA.h"

#include "core/startup/EndRun.h"
#include "core/ProcessContext.h"
#include "core/startup/ProgramStart.h"
#include "core/startup/SempreVisivel.h"
#include "core/startup/StoreLookup.h"
#include "core/startup/StoreMenuLook.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/FormHelpers.h"
#include "platform/ScreenRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

namespace faunora {

namespace {

constexpr int kNoCheck = -1;

struct ToolButton {
    int index;
    const char* caption;
    int column; // 0 left, 1 right
    int row;    // from 1
    bool shown;
    bool enabled;
    const char* screen; // empty: nothing
    int accessCode = kNoCheck;
};

constexpr char kOrderManager[] = "*PEDIDOS";

const ToolButton kTools[] = {
    {0, "COD.BARRA", 0, 1, true, true, "codbar1"},
    {1, "CONSULTA PREÇO", 0, 2, true, true, "ConsultaPreco"},
    {2, "GONDOLAS", 0, 3, true, true, "GONDOLA1"},
    {3, "FIDELIDADE", 0, 4, true, true, "TOTEM_CADASTRO_PRE"},
    {4, "TOTEM", 0, 5, false, true, "TOTEM"},
    {5, "PEDIDOS", 0, 6, true, true, kOrderManager},
    {6, "VALIDA XML", 0, 7, true, true, "ValidaXML"},
    {7, "VALIDA COLETOR", 0, 8, true, true, "Valida_Arquivo"},
    {8, "QUADRANTE", 0, 9, true, true, "MetaAcompanhamento"},
    {9, "CONSULTA CLIENTE", 1, 1, false, false, ""},
    {10, "CONSULTA ESTOQUE", 1, 2, false, false, ""},
    {11, "DELIVERY", 1, 3, true, true, "EcommercePedidos"},
    // Receiving marks charges paid and the closing closes the rows of whoever identifies: both ask
    // code 12 first, as the counter does.
    {12, "RECEBER SERVICO", 1, 4, false, false, "RECEBIMENTO_VET", 12},
    {13, "FECHAR CAIXA SERVICO", 1, 5, false, false, "RECEBIMENTO_CAIXA", 12},
    {14, "ALTERACOES DE PRECO", 1, 6, true, true, "AlteracaoPreco"},
    {16, "SOLICITAR DESCONTO", 1, 7, true, true, "DescontosEspeciais"},
    {15, "GERENCIAL", 1, 8, false, false, "Func_Cadastro"},
};

constexpr int kUnfoldedWidth = 4245, kUnfoldedHeight = 9300, kLoadedHeight = 9150;
constexpr int kFoldedWidth = 825, kFoldedHeight = 645;

int columnLeft(int column) { return column == 0 ? 90 : 2160; }
int rowTop(int row) { return 1800 + (row - 1) * 810; }

} // namespace

COLETOR_MENU_LOJA::COLETOR_MENU_LOJA(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("COLETOR_MENU_LOJA"));
    setWindowTitle(QStringLiteral("MENU"));
    buildControls();
    load();
    // A tool window does not keep the run alive by itself; the menu does: the run ends when it
    // closes with nothing else open, and goes on with it when the screens it opened close.
    setAttribute(Qt::WA_QuitOnClose, true);
}

void COLETOR_MENU_LOJA::buildControls()
{
    setGeometry(QRect(0, twips(1950), twips(kUnfoldedWidth), twips(kLoadedHeight)));
    setStoreMenuBackground(this);

    m_abre = addStoreMenuButton(this, QStringLiteral("CMD_ABRE"), QStringLiteral("BN"),
                                twipsRect(0, 0, kFoldedWidth, kFoldedHeight), QColor(255, 192, 128), 21.75);
    connect(m_abre, &QPushButton::clicked, this, &COLETOR_MENU_LOJA::toggleFold);

    m_combo = addStoreList(this, twipsRect(90, 720, 3975, 330), twipsRect(90, 1080, 3975, 555));

    for (const ToolButton& tool : kTools) {
        auto* button = addStoreMenuButton(this, QStringLiteral("cmd_Tela(%1)").arg(tool.index),
                                          QString::fromUtf8(tool.caption),
                                          twipsRect(columnLeft(tool.column), rowTop(tool.row), 1965, 750),
                                          QColor(255, 224, 192), 12);
        button->setVisible(tool.shown);
        button->setEnabled(tool.enabled);
        const QString screen = QString::fromLatin1(tool.screen);
        const int code = tool.accessCode;
        connect(button, &QPushButton::clicked, this, [this, screen, code] { openTool(screen, code); });
    }

    auto* sair = addStoreMenuButton(this, QStringLiteral("Command6"), QStringLiteral("SAIR"),
                                    twipsRect(columnLeft(1), 8280, 1965, 750), QColor(255, 128, 128), 12);
    connect(sair, &QPushButton::clicked, this, [] { EndRun(); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(10000);
    connect(m_timer, &QTimer::timeout, this, &COLETOR_MENU_LOJA::fold);

    watchStoreMenuKeys(
        this, m_combo, [] { EndRun(); }, [this] { selecionaLoja(); }, [this] { lookUpStore(); });
}

void COLETOR_MENU_LOJA::load()
{
    m_timer->start();
    SempreVisivel(true, this);
    setWindowTitle(storeMenuCaption());
    if (numLoja != 99) {
        // A store computer: its store is fixed, shown by the list name that the look-up matches.
        const std::optional<ServiceStore> own = storeByNumber(numLoja);
        m_combo->setEditText(own ? own->nomeLoja : nomeLive);
        m_combo->lineEdit()->setReadOnly(true);
        return;
    }
    fillStoreList(m_combo);
}

bool COLETOR_MENU_LOJA::isFolded() const { return height() < twips(2000); }

void COLETOR_MENU_LOJA::fold()
{
    resize(twips(kFoldedWidth), twips(kFoldedHeight));
    m_timer->stop();
}

void COLETOR_MENU_LOJA::toggleFold()
{
    if (!isFolded()) {
        resize(twips(kFoldedWidth), twips(kFoldedHeight));
        return;
    }
    resize(twips(kUnfoldedWidth), twips(kUnfoldedHeight));
    m_timer->start();
}

bool COLETOR_MENU_LOJA::lookUpStore()
{
    if (selectStoreForMenu(m_combo->currentText()))
        return true;
    showStoreNotFound();
    return false;
}

void COLETOR_MENU_LOJA::selecionaLoja()
{
    if (lookUpStore())
        close();
}

// Every tool opens for the store the list names, or for the store as it was when the list names none.
void COLETOR_MENU_LOJA::openTool(const QString& screen, int accessCode)
{
    lookUpStore();
    if (accessCode != kNoCheck && !VerificaAcesso(accessCode, this))
        showAccessRefusal();
    else if (screen == QLatin1String(kOrderManager))
        startOrderManager();
    else if (!screen.isEmpty())
        openOrRaise(screen);
    fold();
}

// A tool already open comes to the front instead of a second copy of it (two invoice checks
// would work on one folder).
void COLETOR_MENU_LOJA::openOrRaise(const QString& screen)
{
    if (!bringOpenScreenForward(screen))
        openScreenModeless(screen);
}

// The purchase-order manager runs as a second copy of the program for the store's letter.
void COLETOR_MENU_LOJA::startOrderManager()
{
    const QString command = orderManagerCommand();
    if (command.isEmpty())
        showStoreNotFound();
    else if (!startProgramDetached(ownExecutable(), {command}))
        throw std::runtime_error("Não foi possível abrir o gerenciador de pedidos.");
}

} // namespace faunora
