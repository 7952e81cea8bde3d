/*
 * Runs the counter screen: a search box for prices, three promotion lists, and buttons and
 * function keys that open other screens. The constructor builds the window from top to bottom,
 * creates the timers and then loads the first contents. After that, keys pass through previewKey
 * first, table buttons and function keys open their screens through guardedOpen, and Enter in the
 * search box runs search. The price look-up uses the loyalty rules that CarregaListasPromocao
 * stored, so those must be loaded before the first search. ExibePainelPreco and idleTick switch
 * the centre between the price panel and its resting layout.
 */
#include "counter/CONSULTA.h"

#include "core/ProcessContext.h"
#include "core/Version.h"
#include "core/screens/FlexGrid.h"
#include "core/staff/VerificaAcesso.h"
#include "core/startup/EndRun.h"
#include "counter/ClinicMessages.h"
#include "counter/CounterLook.h"
#include "counter/CounterPromotions.h"
#include "counter/CouponCheck.h"
#include "counter/PriceLookup.h"
#include "counter/StoreLabel.h"
#include "counter/TimeClock.h"
#include "counter/Webcam.h"
#include "imaging/ImageHelpers.h"
#include "platform/Clock.h"
#include "platform/FontFaces.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace faunora {

// Where the focus goes after a button's dialog.
enum class FocusAfter { SearchBox, SearchBoxWhenGranted, Unchanged };

// One row of the button tables below, turned into a button by counterButton. A row with visible
// false still gets its button and its connection; it is merely hidden. The type stands outside the
// unnamed namespace because a member function of CONSULTA takes it as a parameter.
struct CounterButton {
    const char* name;
    const char* caption;
    int accessCode;
    const char* screen;
    FocusAfter focus;
    bool visible;
};

namespace {

// Must differ from 0: the tables use 0 as a code that is passed to VerificaAcesso, while this
// value skips that call.
constexpr int kNoCheck = -1;

const CounterButton kServiceButtons[] = {
    {"CMD_RECEBER", "RECEBER VET/TRANSP", 12, "RECEBIMENTO_VET", FocusAfter::SearchBoxWhenGranted, true},
    {"CMD_FECHA_CAIXA", "FECHA CAIXA SERVICO", 12, "RECEBIMENTO_CAIXA", FocusAfter::SearchBoxWhenGranted, true},
};

const CounterButton kBottomButtons[] = {
    {"CMD_FIDELIDADE", "CADASTRO FIDELIDADE", 0, "TOTEM_CADASTRO_PRE", FocusAfter::SearchBox, true},
    {"Command2", "ALTERAÇÕES DE PREÇO", kNoCheck, "AlteracaoPreco", FocusAfter::Unchanged, true},
    {"Command4", "ALTERAR MINHA SENHA", 0, "Func_Senha", FocusAfter::SearchBox, true},
    {"cmd_GERENCIAL", "GERENCIAL", 26, "Func_Cadastro", FocusAfter::SearchBox, true},
    // Hidden, and nothing on the screen shows them.
    {"cmd_CODBAR", "CODIGO BARRAS", 0, "codbar1", FocusAfter::SearchBox, false},
    {"cmd_GONDOLAS", "ETIQUETA GONDOLA", 0, "GONDOLA1", FocusAfter::SearchBox, false},
};

// Needs no focus field, unlike CounterButton: previewKey runs idleTick, which focuses the search
// box, before it opens the screen.
struct KeyAction {
    int key;
    int accessCode;
    const char* screen;
};

// Function keys that return to the idle layout and then open a screen.
const KeyAction kKeyActions[] = {
    {Qt::Key_F1, 0, "frm_AgendaLoja"},
    {Qt::Key_F5, 0, "frm_AgendaLoja_Vet"},
    {Qt::Key_F9, 0, "Pedido"},
    {Qt::Key_F11, kNoCheck, "TABELA_TOSA"},
};

// Plain ASCII, so fromLatin1 reads it correctly; with accented letters it would need fromUtf8, as
// kTip does.
const char* const kLegend =
    "[F1]-Tosa   [F2]-Msg   [F3]-Entrega   [F4]-Giro   [F5]-Vet   [F7]-Delivery  [F9]-Pedidos   "
    "[F-10]-Cartaz Promocional   [F-11]-Tabela Tosa   [F12]-Finalizar";
const char* const kTip =
    "DICA: Para buscar palavras que estarão no meio do nome do produto, coloque um * (asterisco) no "
    "início da pesquisa";

// Returns the widget so that naming can wrap the new expression. The names are also look-up keys:
// loadScreen and RegistraPonto use findChild, and eventFilter compares one of them.
template <typename W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = named(new QPushButton(caption, parent), name);
    lookAsCounterButton(b);
    return b;
}

// What a caption sets of its own over the window's type and colour; what is left unset is inherited.
struct CaptionLook {
    // False means "leave the weight as it is", not "make it normal"; a look cannot switch bold
    // off.
    bool bold = false;
    double points = 0;
    // Applied after points, so it wins when both are set: a QFont keeps either a point size or a
    // pixel size.
    int pixels = 0;
    const char* face = nullptr;
    QColor colour = QColor(); // invalid: inherited
};

// The boards of the time clock: their own face, the colour each entry gets.
const CaptionLook kBoardLook{.face = "Impact"};

// Changes a single palette role, so it can be called again on a live label, as the clinic lights
// and the time clock boards do, without touching its font.
void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

void applyLook(QWidget* w, const CaptionLook& look)
{
    if (look.bold || look.points > 0 || look.pixels > 0 || look.face) {
        // Starts from the widget's present font, so whatever the look leaves unset keeps its
        // value.
        QFont f = w->font();
        if (look.face)
            f.setFamilies({QString::fromLatin1(look.face)});
        if (look.bold)
            f.setBold(true);
        if (look.points > 0)
            f.setPointSizeF(look.points);
        if (look.pixels > 0)
            f.setPixelSize(look.pixels);
        w->setFont(f);
    }
    if (look.colour.isValid())
        setTextColour(w, look.colour);
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const CaptionLook& look = {})
{
    auto* l = named(new QLabel(text, parent), name);
    applyLook(l, look);
    return l;
}

// Makes a display-only table. Its real headers are hidden and row 0 serves as the heading, which
// is why it starts with one row. With editing, selection and focus switched off, the keyboard
// stays with the search box.
QTableWidget* promotionGrid(QWidget* parent, const char* name)
{
    auto* g = named(new QTableWidget(1, int(kPromotionColumns.size()), parent), QString::fromLatin1(name));
    lookAsCounterGrid(g);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->verticalHeader()->setDefaultSectionSize(twips(270));
    // The description column takes its width from the space left over, so the width that
    // fillPromotionGrid sets for column 1 has no lasting effect.
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return g;
}

void fillPromotionGrid(QTableWidget* grid, const PromotionRows& rows)
{
    // Shrinking to the heading row first throws away the old cells. Otherwise a new row with fewer
    // cells than the old one would still show the old texts in its last columns.
    grid->setRowCount(1);
    grid->setColumnCount(int(kPromotionColumns.size()));
    grid->setRowCount(1 + rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        // Data row 0 goes to grid row 1, below the heading.
        for (int c = 0; c < rows[r].size(); ++c)
            grid->setItem(r + 1, c, cellShownWholeOnHover(rows[r].at(c)));
    }
    for (int c = 0; c < int(kPromotionColumns.size()); ++c) {
        // The widths were made for a smaller font: the short number and date columns get a quarter
        // more so they show whole, the type wordings keep their width, and the description takes
        // the rest of the row.
        const int width = twips(kPromotionColumns[c].width);
        // Multiplies before dividing because this is integer arithmetic: 81 * 5 / 4 gives 101,
        // whereas 5 / 4 on its own would be 1 and leave the column at 81.
        grid->setColumnWidth(c, (c == 2 || c == 5) ? width : width * 5 / 4);
        auto* head = new QTableWidgetItem(QString::fromUtf8(kPromotionColumns[c].header));
        head->setBackground(QColor(0xd8, 0xdc, 0xe4));
        QFont f = grid->font();
        f.setBold(true);
        head->setFont(f);
        grid->setItem(0, c, head);
    }
}

// The banner stretches over the centre of the window, which is never larger than its screen: the
// picture is read at that size, not at a camera's.
bool loadPicture(QLabel* target, const QString& path)
{
    // The screen's size is in logical pixels, so it is scaled to device pixels: 1920 x 1080 at a
    // ratio of 1.5 asks for 2880 x 1620. A label without a screen falls back on its own size.
    const QSize shown = target->screen() ? target->screen()->size() * target->devicePixelRatioF() : target->size();
    const QImage picture = path.isEmpty() ? QImage() : ImageHelpers::ReadPictureFile(path, shown);
    // With an empty path or a null picture the label keeps the pixmap it had, and the caller
    // learns from false that nothing new is shown.
    if (picture.isNull())
        return false;
    target->setPixmap(QPixmap::fromImage(picture));
    return true;
}

} // namespace

CONSULTA::CONSULTA(QWidget* parent) : QWidget(parent), m_refresh(Agora())
{
    setObjectName(QStringLiteral("CONSULTA"));
    setWindowTitle(QStringLiteral("CONSULTA"));
    resize(twips(16500), twips(11200));

    // The order of these steps matters. The top strip creates the window's layout that the centre
    // and the bottom add to, and the hidden panel moves its widgets into m_centre, which
    // buildCentre creates.
    buildTopStrip();
    buildCentre();
    buildBottom();
    buildHiddenPanel();
    buildTimers();
    installKeyPreview(this, [this](QKeyEvent* key) { return previewKey(key); });
    // Comes after all the build steps because it stops timers and fills labels and grids that must
    // already exist.
    loadScreen();
    m_search->setFocus();
}

CONSULTA::~CONSULTA() = default;

void CONSULTA::buildTopStrip()
{
    // The colour is given as a QRgb without an alpha part; QColor ignores alpha in that form, so
    // the text is opaque.
    auto* image16 = label(this, QStringLiteral("Image16"), QStringLiteral("☎"), {.pixels = 20, .colour = 0x3a4f70});
    image16->setToolTip(QStringLiteral("Lista telefônica"));
    // A QLabel has no double-click signal, so the window watches the label's events. There is no
    // member for this label, and eventFilter recognises it by its object name.
    image16->installEventFilter(this);
    m_clock = label(this, QStringLiteral("Label12"), QStringLiteral("Label12"),
                    {.bold = true, .points = 11, .face = "Comic Sans MS"});
    m_clock->setAlignment(Qt::AlignCenter);
    m_clock->setMinimumWidth(twips(1215));
    auto* couponTitle = label(this, QStringLiteral("Label13"), QStringLiteral("Status Cupom Promocional"), {.bold = true});
    m_coupon = named(new QLineEdit(this), QStringLiteral("Text2"));
    setTypingLimit(m_coupon, 20);
    m_coupon->setMaximumWidth(twips(2400));
    auto* ok = button(this, QStringLiteral("Command3"), QStringLiteral("OK"));
    ok->setAutoDefault(false);
    m_store = label(this, QStringLiteral("Label3"), QStringLiteral("Mensagens Pendentes"),
                    {.bold = true, .points = 13, .colour = 0x1d3557});
    m_clinic = label(this, QStringLiteral("Label11"), QStringLiteral("Mensagens da Clinica: 0"),
                     {.bold = true, .points = 9, .face = "Comic Sans MS", .colour = 0x004000});
    m_clinic->installEventFilter(this);
    m_clinic->setMinimumWidth(twips(2415));

    auto* strip = new QHBoxLayout;
    strip->addWidget(image16);
    strip->addWidget(m_clock);
    strip->addSpacing(twips(300));
    strip->addWidget(couponTitle);
    strip->addWidget(m_coupon);
    strip->addWidget(ok);
    strip->addStretch();
    strip->addWidget(m_store);
    strip->addStretch();
    strip->addWidget(m_clinic);
    const std::array<QColor, 3> dim = dimmedClinicLights();
    for (int i = 0; i < 3; ++i) {
        // A filled square of the light's colour (the symbol font's "n").
        m_lights[i] = label(this, QStringLiteral("Label_status%1").arg(i + 1), QStringLiteral("■"), {.points = 20});
        m_lights[i]->hide();
        strip->addWidget(m_lights[i]);
    }
    // Has to follow the loop, since setLightColours touches all three labels.
    setLightColours(dim);
    // Becomes the layout of the window. buildCentre, buildBottom and buildButtonRow cast layout()
    // to QVBoxLayout, so neither this type nor its place before them can change alone.
    auto* top = new QVBoxLayout(this);
    top->addLayout(strip);

    connect(m_coupon, &QLineEdit::returnPressed, this, [this] { ConsultaCupom(m_coupon->text()); });
}

void CONSULTA::buildCentre()
{
    auto* middle = new QHBoxLayout;
    middle->addLayout(serviceColumn());

    m_centre = named(new QWidget(this), QStringLiteral("centro"));
    auto* stack = new QGridLayout(m_centre);
    stack->setContentsMargins(0, 0, 0, 0);
    m_banner2 = label(m_centre, QStringLiteral("image_banner2"), QString());
    m_banner2->setScaledContents(true);
    m_banner2->hide();
    stack->addWidget(m_banner2, 0, 0);

    auto* lists = new QWidget(m_centre);
    auto* listLayout = new QVBoxLayout(lists);
    for (int i = 0; i < 3; ++i) {
        const PromotionListLook& look = promotionListLook(PromotionList(i));
        m_listCaptions[i] = label(lists, QString::fromLatin1(look.label), QString::fromUtf8(look.caption),
                                  {.colour = QColor(look.red, look.green, look.blue)});
        m_listCaptions[i]->setFont(windowsFont(QStringLiteral("Arial Black"), 15.75));
        m_listCaptions[i]->setAlignment(Qt::AlignCenter);
        m_lists[i] = promotionGrid(lists, look.grid);
        listLayout->addWidget(m_listCaptions[i]);
        // The captions have no stretch, so the lists share the spare height 4 : 3 : 3; of 1000
        // pixels they get about 400, 300 and 300.
        listLayout->addWidget(m_lists[i], i == 0 ? 4 : 3);
    }
    // Shares cell 0,0 with the banner, so the two overlap. This widget was created later and
    // therefore lies on top of the banner.
    stack->addWidget(lists, 0, 0);
    middle->addWidget(m_centre, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(middle, 1);

    // Comes after the centre is built because later siblings are stacked above earlier ones. The
    // overlay labels are in no layout, so they cover the centre without taking room from it.
    buildOverlays();
}

// The layout it returns has no parent yet; the caller's addLayout takes ownership. The buttons
// already belong to the window.
QVBoxLayout* CONSULTA::serviceColumn()
{
    auto* left = new QVBoxLayout;
    for (const CounterButton& b : kServiceButtons) {
        QPushButton* p = counterButton(b);
        p->setMinimumWidth(twips(1400));
        left->addWidget(p);
    }
    left->addStretch();
    return left;
}

void CONSULTA::buildOverlays()
{
    // Over everything: the idle picture (no picture of its own, lets clicks through) and the webcam.
    m_idle = label(this, QStringLiteral("Image2"), QString());
    m_idle->setScaledContents(true);
    m_idle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_idle->setGeometry(0, 0, twips(12480), twips(9945));
    m_idle->hide();
    m_webcam = label(this, QStringLiteral("Image15"), QString());
    m_webcam->setScaledContents(true);
    m_webcam->setGeometry(twips(30), twips(2370), twips(4875), twips(4050));
    m_webcam->hide();
    m_staffMessages = label(this, QStringLiteral("LBL_MSG"), QStringLiteral("Label1"),
                            {.bold = true, .points = 10, .face = "Courier New"});
    m_staffMessages->hide();
}

QPushButton* CONSULTA::counterButton(const CounterButton& b)
{
    auto* p = button(this, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
    p->setMinimumHeight(twips(600));
    p->setVisible(b.visible);
    // The row is captured by value, so a later click does not depend on the argument still
    // existing.
    connect(p, &QPushButton::clicked, this, [this, b] {
        const bool granted = guardedOpen(b.accessCode, QString::fromLatin1(b.screen));
        // After a refusal, a SearchBoxWhenGranted button leaves the focus where it is, while a
        // SearchBox button moves it in either case.
        if (b.focus == FocusAfter::SearchBox || (b.focus == FocusAfter::SearchBoxWhenGranted && granted))
            m_search->setFocus();
    });
    return p;
}

void CONSULTA::buildBottom()
{
    auto* bottom = static_cast<QVBoxLayout*>(layout());
    auto* prompt = label(this, QStringLiteral("Label5"), QStringLiteral("Digite o nome ou leia o Código de Barras "),
                         {.bold = true, .points = 12, .colour = 0x1d3557});
    m_search = named(new QLineEdit(this), QStringLiteral("Text1"));
    lookAsSearchBox(m_search);
    m_search->setMinimumHeight(twips(600));
    applyLook(m_search, {.bold = true, .points = 18});
    selectAllOnFocus(m_search);
    auto* tip = label(this, QStringLiteral("Label6"), QString::fromUtf8(kTip), {.colour = 0x6c757d});
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(prompt);
    searchRow->addWidget(m_search, 1);
    bottom->addLayout(searchRow);
    bottom->addWidget(tip);
    upperCaseTyping(m_search);
    // A typed name and a scanned code take the same path: a scanner that ends its code with Enter
    // needs no handling of its own.
    connect(m_search, &QLineEdit::returnPressed, this, &CONSULTA::search);
    buildButtonRow();
}

void CONSULTA::buildButtonRow()
{
    auto* bottom = static_cast<QVBoxLayout*>(layout());
    auto* row = new QHBoxLayout;
    for (const CounterButton& b : kBottomButtons) {
        row->addWidget(counterButton(b));
    }
    row->addStretch();
    auto* sair = button(this, QStringLiteral("CMD_SAIR"), QStringLiteral("SAIR"));
    sair->setMinimumHeight(twips(600));
    // The same exit as F12 in previewKey; neither asks for an access code.
    connect(sair, &QPushButton::clicked, this, [] { EndRun(); });
    auto* coletor = button(this, QStringLiteral("CMD_COLETOR"), QStringLiteral("CONTAGEM"));
    coletor->hide();
    row->addWidget(sair);
    bottom->addLayout(row);

    auto* legend = label(this, QStringLiteral("Label4"), QString::fromLatin1(kLegend),
                         {.bold = true, .points = 9, .colour = 0x3a4f70});
    // Left empty here and filled by loadScreen, which finds the label by this name, so the two
    // strings have to change together.
    auto* version = label(this, QStringLiteral("Label2(1)"), QString(), {.colour = 0x6c757d});
    auto* legendRow = new QHBoxLayout;
    legendRow->addWidget(legend, 1);
    legendRow->addWidget(version);
    bottom->addLayout(legendRow);
}

void CONSULTA::buildHiddenPanel()
{
    // What is left of an earlier in-screen price display: bound to nothing, only ever hidden.
    auto hidden = [this](QWidget* w) {
        // Moves the widget from the window into the centre without adding it to a layout.
        // findChild on the window still finds it, because the search goes down through all levels.
        w->setParent(m_centre);
        w->hide();
        return w;
    };
    const char* const captions[6] = {"R$", "999,99", "", "", "", "  Preço exclusivo Cliente Fidelidade   R$"};
    QList<QWidget*> label7;
    for (int i = 0; i < 6; ++i)
        label7 << hidden(label(this, QStringLiteral("Label7(%1)").arg(i), QString::fromUtf8(captions[i])));
    // This label starts with an empty text, and ExibePainelPreco shows the panel only when it has
    // one.
    m_description = static_cast<QLabel*>(label7[2]);
    QList<QWidget*> shape4;
    for (int i = 0; i < 4; ++i)
        shape4 << hidden(named(new QFrame(this), QStringLiteral("Shape4(%1)").arg(i)));
    // Pairs the four frames with the first four captions; Label7(4) and Label7(5) go into
    // m_panelExtra below.
    for (int i = 0; i < 4; ++i)
        m_panelMain << shape4[i] << label7[i];
    m_panelMain << hidden(label(this, QStringLiteral("Label8"), QString()))
                << hidden(label(this, QStringLiteral("Label10"), QStringLiteral("CODIGO DE BARRAS")))
                << hidden(named(new QFrame(this), QStringLiteral("Shape5")))
                << hidden(label(this, QStringLiteral("Image3"), QString()));
    hidden(label(this, QStringLiteral("Label9"), QString()));
    m_panelExtra << hidden(label(this, QStringLiteral("Label1"), QStringLiteral("PRESSIONE F6 PARA IMPRIMIR UMA ETIQUETA DE GONDOLA")))
                 << label7[4] << label7[5];
    m_dbGrid = static_cast<QTableWidget*>(hidden(named(new QTableWidget(this), QStringLiteral("DBGrid1"))));
    // Still styled by a sheet: its headers show when it does.
    m_dbGrid->setStyleSheet(QStringLiteral("QTableWidget { background-color: white; gridline-color: #c9d1dc; }"));
    m_dbGrid->installEventFilter(this);
    m_txtGrid = static_cast<QLineEdit*>(hidden(named(new QLineEdit(this), QStringLiteral("TXT_GRID"))));
    // RegistraPonto looks its boards up by these names. With more than 40 entries it finds number
    // 40 here and reuses it instead of creating a label.
    for (int i : {40, 44})
        hidden(label(this, QStringLiteral("Label_PONTO(%1)").arg(i), QString(), kBoardLook));
}

void CONSULTA::loadScreen()
{
    findChild<QLabel*>(QStringLiteral("Label2(1)"))->setText(QStringLiteral("V. ") + kProgramVersion.text());
    m_store->setText(counterStoreLabel(numLoja));
    m_clock->setText(clockText(Agora().time()));
    // Starts the banner rotation at picture 1; TrocaBanner both reads and replaces this number.
    m_banner = 1;
    TrocaBanner();
    for (int t : {15, 16, 17})
        timer(t)->stop();
    CarregaMensagens();
    CarregaListasPromocao();
}

// The namespace must be spelled out: inside the class the plain name means this member, which
// would call itself. CarregaMensagens and TrocaBanner do the same.
QString CONSULTA::AbreArquivo(const QString& path) { return faunora::AbreArquivo(path); }

void CONSULTA::ExibePainelPreco(const QString& visible)
{
    // The switch is a text, compared exactly: only "True" can show the panel, and "true" or an
    // empty text hides it. An empty description also hides it, whatever was asked.
    const bool show = visible == QLatin1String("True") && !m_description->text().isEmpty();
    for (QWidget* w : m_panelMain)
        w->setVisible(show);
    // Stopped in both cases and started only for a shown panel, so showing it again gives timer 7
    // a full interval.
    timer(7)->stop();
    if (show)
        timer(7)->start();
    for (QWidget* w : m_panelExtra)
        w->setVisible(show);
    // The banner takes turns with the price panel: exactly one of them is switched on by each
    // call.
    m_banner2->setVisible(!show);
    m_dbGrid->setVisible(show);
    m_search->selectAll();
}

void CONSULTA::CarregaListasPromocao()
{
    // The loyalty rules change with the catalogue, not from one barcode to the next: the price
    // look-ups use the rules read here, renewed every ten minutes with the lists.
    m_regrasFidelidade = RegrasFidelidade::daLoja(numLoja);
    const std::array<PromotionRows, 3> lists = loadPromotionLists(Hoje(), numLoja);
    // The array, the captions and the grids share one index, the value of PromotionList, so their
    // orders must agree.
    for (int i = 0; i < 3; ++i) {
        fillPromotionGrid(m_lists[i], lists[i]);
        // Built from the fixed caption each time, so counts do not pile up on a renewal. The
        // heading row is not counted: 13 grid rows give "(12)" and an empty list gives "(0)".
        m_listCaptions[i]->setText(QString::fromUtf8(promotionListLook(PromotionList(i)).caption)
                                   + QStringLiteral(" (%1)").arg(m_lists[i]->rowCount() - 1));
    }
}

void CONSULTA::setLightColours(const std::array<QColor, 3>& colours)
{
    for (int i = 0; i < 3; ++i)
        setTextColour(m_lights[i], colours[i]);
}

void CONSULTA::CarregaMensagens() { m_staffMessages->setText(faunora::CarregaMensagens(Hoje())); }

void CONSULTA::TrocaBanner()
{
    // The free function gets the present number and a loader that reports whether picture n could
    // be shown. The number it returns is kept as the starting point of the next call.
    m_banner = faunora::TrocaBanner(m_banner, [this](int n) { return loadPicture(m_banner2, bannerPath(n)); });
}

void CONSULTA::RegistraPonto()
{
    const TimeClockEvent event = registerTimeClock(m_search->text(), Agora());
    // The text stays in the search box when it belongs to no time clock entry, so it is not lost
    // to whoever typed it.
    if (!event.found)
        return;
    m_search->clear();
    MsgBox(event.message, vbOKOnly);
    // Read after the registration, so the board is not older than the event just reported.
    const QVector<TimeClockBoardEntry> board = timeClockBoard();
    for (int i = 0; i < board.size(); ++i) {
        const QString name = QStringLiteral("Label_PONTO(%1)").arg(i);
        auto* l = findChild<QLabel*>(name);
        // Labels are created the first time an entry needs them and reused by name afterwards, so
        // repeated registrations do not add duplicates.
        if (!l) {
            l = label(m_centre, name, QString(), kBoardLook);
            l->hide();
        }
        l->setText(board[i].caption);
        setTextColour(l, board[i].colour);
    }
}

bool CONSULTA::previewKey(QKeyEvent* key)
{
    // Any key ends the idle picture and starts the idle count anew.
    m_idle->hide();
    timer(4)->stop();
    timer(5)->stop();
    timer(5)->start();

    if (key->key() == Qt::Key_F12) {
        EndRun();
        return true;
    }
    if (key->key() == Qt::Key_Shift) {
        m_txtGrid->hide();
        // Shift is acted on but reported as not used, unlike F12 and the keys of the table.
        return false;
    }
    for (const KeyAction& a : kKeyActions) {
        if (key->key() != a.key)
            continue;
        idleTick();
        guardedOpen(a.accessCode, QString::fromLatin1(a.screen));
        return true;
    }
    return false;
}

// The way in for the table's buttons and function keys. The result tells whether access was
// granted, not what happened in the screen; when it is false, the refusal has already been shown.
bool CONSULTA::guardedOpen(int code, const QString& screen)
{
    if (code != kNoCheck && !VerificaAcesso(code, this)) {
        showAccessRefusal();
        return false;
    }
    openScreenModal(screen, this);
    return true;
}

void CONSULTA::search()
{
    // Passes the loyalty rules kept from the last list renewal, so a scan does not have to read
    // them again. Nothing and AgendaNova leave the typed text in the box; NotFound and Found clear
    // it.
    switch (ConsultaPrecoProduto(m_search->text(), &m_regrasFidelidade)) {
    case PriceLookupOutcome::Nothing:
        return;
    case PriceLookupOutcome::AgendaNova:
        openScreenModal(QStringLiteral("Agenda"), this);
        return;
    case PriceLookupOutcome::NotFound:
        m_search->clear();
        return;
    case PriceLookupOutcome::Found:
        // Cleared before the modal screen opens, so the box is ready for the next product when
        // that screen closes.
        m_search->clear();
        openScreenModal(QStringLiteral("TOTEM_PRECO"), this);
        return;
    }
}

void CONSULTA::idleTick()
{
    // "False" hides both panel groups and DBGrid1, brings the banner back and stops timer 7.
    // previewKey relies on this before it opens a screen, and eventFilter after Enter in the grid.
    ExibePainelPreco(QStringLiteral("False"));
    for (QTableWidget* g : m_lists)
        g->show();
    timer(7)->stop();
    m_search->setFocus();
}

void CONSULTA::readClinicMessage()
{
    if (unreadClinicMessages() == 0)
        return;
    // Stopped before the message box opens, since a running timer would go on firing while the box
    // waits for an answer.
    timer(9)->stop();
    const std::optional<ClinicMessage> message = firstUnreadClinicMessage();
    // The count and the message are read separately, so the message may have been marked as read
    // in between.
    if (!message)
        return;
    // Cancel leaves the message unread, so a later double-click can offer it again.
    if (MsgBox(clinicMessagePrompt(*message), vbOKCancel) == vbOK)
        markClinicMessageRead(message->id);
}

bool CONSULTA::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_clinic) {
            readClinicMessage();
            return true;
        }
        if (watched->objectName() == QLatin1String("Image16")) {
            openScreenModal(QStringLiteral("ListaTelefonica"), this);
            return true;
        }
    }
    // The event type is tested before the cast below, which is valid only for key events.
    if (watched == m_dbGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_dbGrid->hide();
            m_txtGrid->hide();
            idleTick();
        } else {
            // Any other key in the grid restarts timer 7, so its interval counts from the last key
            // pressed.
            timer(7)->stop();
            timer(7)->start();
        }
    }
    // Grid keys, Enter included, end up here and are not swallowed; only the two double-clicks
    // above return early with true.
    return QWidget::eventFilter(watched, event);
}

} // namespace faunora
