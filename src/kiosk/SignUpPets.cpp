/*
 * Takes the customer's pets one at a time and gathers them as rows of a grid, the only place
 * finished pets are kept; pets() reads them back from its cells. Picking a type picture loads the
 * breeds and shows the list and the name box. Enter then leads from breed to name to birth date,
 * each confirmation writing its part into m_petAtual. IncluiPet goes by what the boxes show and
 * takes just the type from m_petAtual. After a pet is added the entry returns to its start, and
 * the step waits for another type or ends with fimDoPasso.
 */
#include "kiosk/SignUpPets.h"

#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "kiosk/KioskKit.h"
#include "kiosk/MaskedTyping.h"
#include "kiosk/SignUpValidation.h"
#include "platform/FormHelpers.h"
#include "platform/ScreenRegistry.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace faunora {

// The order must match kTopsDosTipos, since one index picks both the touch zone and the text here.
// The text is also the value the breed query compares with TIPO.
const std::array<QString, 6> SignUpPets::kTipos = {QStringLiteral("CACHORRO"), QStringLiteral("GATO"),
                                                   QStringLiteral("PASSARINHO"), QStringLiteral("PEIXE"),
                                                   QStringLiteral("ROEDOR"), QStringLiteral("REPTIL")};

namespace {

// These index m_petAtual and the grid's columns alike, and pets() fills PetDoCadastro in the same
// order, so a change here must be carried to the column widths and to celulas.
enum { Tipo, Raca, Nome, Nascimento };

constexpr QRect kLugarDoPasso(15, 150, 991, 345);
const QColor kLaranja(244, 127, 47);
constexpr int kTopsDosTipos[6] = {890, 1590, 2270, 2970, 3670, 4370}; // twips
constexpr int kLimiteDoNome = 60;

// The panel measures in twips; a few of the pictures ran a pixel or more past its edge.
QRect noPainel(int left, int top, int width, int height)
{
    // At 15 twips to the pixel, the breed picture ends at (180 + 5010) / 15 = 346, one pixel below
    // the 345 of the panel, and is cut there.
    return twipsRect(left, top, width, height).intersected(QRect(QPoint(), kLugarDoPasso.size()));
}

// The parent must be the panel itself: its eventFilter is what turns Enter in the box into a
// confirmation. The box starts hidden and is shown when the entry reaches it.
QLineEdit* caixaDoPet(QWidget* parent, const QString& name, const QRect& box)
{
    QLineEdit* caixa = makeBox(parent, name);
    caixa->setGeometry(box);
    caixa->setFont(boldCourier(15.75));
    selectAllOnFocus(caixa);
    caixa->installEventFilter(parent);
    caixa->hide();
    return caixa;
}

} // namespace

// The pictures are built first because later siblings are stacked above earlier ones, and the list
// and boxes lie over the pictures. The panel starts hidden and disabled, so whoever opens the step
// has to both show and enable it.
SignUpPets::SignUpPets(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame2"));
    setGeometry(kLugarDoPasso);
    setAutoFillBackground(true);
    QPalette laranja = palette();
    laranja.setColor(QPalette::Window, kLaranja);
    setPalette(laranja);
    buildPictures();
    buildList();
    buildEntry();
    hide();
    setEnabled(false);
}

void SignUpPets::buildPictures()
{
    addPicture(this, QStringLiteral("IMG_PET_TIPO"), noPainel(90, 180, 3885, 4950), QStringLiteral(":/kiosk/PET_TIPO.png"));
    // The index is captured by value, so each zone keeps its own type after the loop ends.
    for (int i = 0; i < int(kTipos.size()); ++i)
        addTouchZone(this, QStringLiteral("Image5(%1)").arg(i), noPainel(180, kTopsDosTipos[i], 3705, 645),
                     [this, i] { escolheTipo(i); });
    addPicture(this, QStringLiteral("Image4"), noPainel(3960, 180, 3825, 5010), QStringLiteral(":/kiosk/PET_RACA.png"));
    addPicture(this, QStringLiteral("Image6"), noPainel(7740, 180, 2970, 3495), QStringLiteral(":/kiosk/PET_NOME.png"));
    addPictureButton(this, QStringLiteral("Image12"), noPainel(6930, 180, 765, 675), QStringLiteral(":/kiosk/SETA_CIMA.png"),
                     [this] { moveNaLista(-1); });
    addPictureButton(this, QStringLiteral("Image2"), noPainel(6930, 4470, 765, 675), QStringLiteral(":/kiosk/SETA_BAIXO.png"),
                     [this] { moveNaLista(1); });
    addPictureButton(this, QStringLiteral("Image7"), noPainel(7965, 3675, 2745, 675),
                     QStringLiteral(":/kiosk/SALVAR_ANIMAL.png"), [this] { IncluiPet(); });
    addPictureButton(this, QStringLiteral("Image8"), noPainel(7965, 4410, 2745, 675),
                     QStringLiteral(":/kiosk/CANCELAR_ANIMAL.png"), [this] { abandonaPet(); });
    m_cabecalhoDaLista = addPicture(this, QStringLiteral("Image11"), noPainel(11160, 180, 3810, 780),
                                    QStringLiteral(":/kiosk/PETS_CADASTRADOS.png"));
    // The heading, the grid and the advance button stay hidden until IncluiPet lists the first
    // pet.
    m_cabecalhoDaLista->hide();
    m_avanca = addPictureButton(this, QStringLiteral("Image10"), noPainel(11160, 4050, 3720, 1140),
                                QStringLiteral(":/kiosk/AVANCAR.png"), [this] { terminaPasso(); });
    m_avanca->hide();
}

void SignUpPets::buildList()
{
    m_racas = new QListWidget(this);
    m_racas->setObjectName(QStringLiteral("LIST_PET_RACA"));
    m_racas->setGeometry(noPainel(4050, 900, 3700, 3540));
    m_racas->setFont(boldCourier(12));
    m_racas->installEventFilter(this);
    m_racas->hide();
    connect(m_racas, &QListWidget::itemDoubleClicked, this, &SignUpPets::confirmaRaca);

    // Type and birth date ride along out of sight: only breed and name are seen.
    m_grade = new QTableWidget(0, 4, this);
    m_grade->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_grade->setGeometry(noPainel(11160, 900, 3735, 3135));
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionMode(QAbstractItemView::NoSelection);
    m_grade->setFocusPolicy(Qt::NoFocus);
    m_grade->setFont(boldCourier(10));
    m_grade->setWordWrap(false); // a long breed or name is cut short; hovering shows it whole
    m_grade->horizontalHeader()->hide();
    m_grade->verticalHeader()->hide();
    const int larguras[4] = {1, 1500, 2000, 1};
    for (int c = 0; c < 4; ++c)
        m_grade->setColumnWidth(c, twips(larguras[c]));
    m_grade->hide();
}

void SignUpPets::buildEntry()
{
    m_nome = caixaDoPet(this, QStringLiteral("TXT_PET_NOME(0)"), noPainel(7830, 910, 2745, 620));
    setTypingLimit(m_nome, kLimiteDoNome);
    m_nascimento = caixaDoPet(this, QStringLiteral("TXT_PET_NASC(0)"), noPainel(7830, 2330, 2745, 620));
    // Unfilled positions are left out of text(), so an untouched box reads "//", which
    // dataDoCadastro refuses like any unreal date, 31/02/2020 for one.
    m_nascimento->setInputMask(QStringLiteral("99/99/9999;_"));
    refuseKeysOutsideMask(m_nascimento);
}

QList<PetDoCadastro> SignUpPets::pets() const
{
    QList<PetDoCadastro> pets;
    for (int r = 0; r < m_grade->rowCount(); ++r) {
        auto cell = [this, r](int c) { return m_grade->item(r, c) ? m_grade->item(r, c)->text() : QString(); };
        pets << PetDoCadastro{cell(Tipo), cell(Raca), cell(Nome), cell(Nascimento)};
    }
    return pets;
}

// Enter is consumed even when the confirmation refuses the value, so a blank name or a bad date
// just leaves the customer where they are. Other keys pass on to the control. The type test has to
// come before the cast.
bool SignUpPets::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isEnterKey(static_cast<QKeyEvent*>(event)))
        return false;
    if (watched == m_racas)
        confirmaRaca();
    else if (watched == m_nome)
        confirmaNome();
    else if (watched == m_nascimento)
        confirmaNascimento();
    else
        return false;
    return true;
}

// Choosing another type midway replaces the breeds but keeps a name or date already typed. The
// date box is not shown here; confirming the breed or the name brings it up.
void SignUpPets::escolheTipo(int index)
{
    m_petAtual[Tipo] = kTipos[index];
    CarregaRacas(kTipos[index]);
    m_racas->show();
    m_nome->show();
    m_racas->setFocus();
}

void SignUpPets::CarregaRacas(const QString& tipo)
{
    m_racas->clear();
    m_racas->addItems(dbClientes().column(QStringLiteral("SELECT RACA FROM pet_racas WHERE TIPO = ? ORDER BY RACA"), {tipo}));
    // The first breed counts as chosen for IncluiPet even if Enter was never pressed on it. With
    // no breeds the current row stays -1 and confirmaRaca does nothing.
    if (m_racas->count() > 0)
        m_racas->setCurrentRow(0);
}

// The arrows move the choice; they do not confirm it.
void SignUpPets::moveNaLista(int passo)
{
    // The choice stops at both ends: from row 0 a step of -1 gives -1 and is ignored.
    const int linha = m_racas->currentRow() + passo;
    if (linha >= 0 && linha < m_racas->count())
        m_racas->setCurrentRow(linha);
}

void SignUpPets::confirmaRaca()
{
    if (m_racas->currentRow() < 0)
        return;
    m_petAtual[Raca] = m_racas->currentItem()->text();
    m_nome->show();
    m_nascimento->show();
    moveFocusAfterKey(m_nome);
}

void SignUpPets::confirmaNome()
{
    const QString nome = m_nome->text().trimmed().toUpper();
    if (nome.isEmpty())
        return;
    m_nome->setText(nome);
    m_petAtual[Nome] = nome;
    m_nascimento->show();
    moveFocusAfterKey(m_nascimento);
}

void SignUpPets::confirmaNascimento()
{
    // An unreal date is passed over silently here; the message comes from petCompleto when the
    // save picture is pressed.
    if (!dataDoCadastro(m_nascimento->text()).isValid())
        return;
    m_petAtual[Nascimento] = m_nascimento->text();
    IncluiPet();
}

// A pet with a part missing is told and not listed; the box to fill gets the focus.
bool SignUpPets::petCompleto(const QString& raca, const QString& nome)
{
    // The order is the order of entry, and only the first missing part is told. The type has no
    // box to focus, hence the null pointer.
    const struct {
        bool falta;
        const char* mensagem; // UTF-8
        QWidget* campo;
    } faltas[] = {
        {m_petAtual[Tipo].isEmpty(), "ESCOLHA O TIPO DO PET", nullptr},
        {raca.isEmpty(), "ESCOLHA A RAÇA DO PET", m_racas},
        {nome.isEmpty(), "DIGITE O NOME DO PET", m_nome},
        {!dataDoCadastro(m_nascimento->text()).isValid(), "DIGITE A DATA DE NASCIMENTO DO PET", m_nascimento},
    };
    for (const auto& f : faltas) {
        if (!f.falta)
            continue;
        avisaRecusaDoCadastro(QString::fromUtf8(f.mensagem));
        if (f.campo) {
            // The box may still be hidden, as the date is when a name was typed but never
            // confirmed.
            f.campo->show();
            moveFocusAfterKey(f.campo);
        }
        return false;
    }
    return true;
}

// The pet as the boxes stand (what the customer sees), whichever way it is added.
void SignUpPets::IncluiPet()
{
    // reiniciaEntrada hides the list without emptying it, so a hidden list counts as no breed
    // chosen. isHidden looks at the list's own state, not at whether the panel is showing.
    const QString raca = !m_racas->isHidden() && m_racas->currentItem() ? m_racas->currentItem()->text() : QString();
    const QString nome = m_nome->text().trimmed().toUpper();
    if (!petCompleto(raca, nome))
        return;

    // The row count before the insert is the new last row (2 pets listed, so row 2), which keeps
    // the order of entry. The table takes ownership of the items set in it.
    const int linha = m_grade->rowCount();
    m_grade->insertRow(linha);
    const QString celulas[4] = {m_petAtual[Tipo], raca, nome, m_nascimento->text()};
    for (int c = 0; c < 4; ++c)
        m_grade->setItem(linha, c, cellShownWholeOnHover(celulas[c]));
    m_petAtual = {};
    openScreenModal(QStringLiteral("FIDELIDADE_PET_MSGBOX"), window());
    // The entry is cleared before the answer is looked at, so the panel is ready for another pet
    // and holds no leftovers if the step ends.
    reiniciaEntrada();
    m_avanca->show();
    m_grade->show();
    m_cabecalhoDaLista->show();
    // Exactly "SIM" keeps the step open; an empty value or any other text ends it.
    if (Parametro[10].toString() != QLatin1String("SIM"))
        terminaPasso();
}

void SignUpPets::abandonaPet()
{
    // Pets already listed stay in the grid; only the one being entered is dropped.
    m_petAtual = {};
    reiniciaEntrada();
}

// Back to choosing a type: the list and the boxes put away, the boxes emptied.
void SignUpPets::reiniciaEntrada()
{
    for (QWidget* w : {static_cast<QWidget*>(m_racas), static_cast<QWidget*>(m_nome), static_cast<QWidget*>(m_nascimento)}) {
        w->hide();
        w->setEnabled(true);
    }
    m_nome->clear();
    m_nascimento->clear();
}

void SignUpPets::terminaPasso()
{
    // Cleared before the signal, so a slot that reads PetAtual() finds four empty strings, while
    // the listed pets remain available through pets().
    m_petAtual = {};
    emit fimDoPasso();
}

} // namespace faunora
