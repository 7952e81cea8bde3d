/*
 * Builds the personal-data step of the sign-up and steers the customer through it. A single event
 * filter watches the fields and both sex options: gaining the focus moves the hint, losing it runs
 * the checks of the postal code and the city, and Enter picks the next control. A postal-code
 * look-up fills the address boxes and hidden labels, then sets the focus by its outcome. Since
 * moving the focus itself fires the leaving checks, m_cepDoEnter keeps Enter and the leaving from
 * asking for the same code twice.
 */
#include "kiosk/SignUpPersonalData.h"

#include "core/screens/ScreenParts.h"
#include "kiosk/AddressLookups.h"
#include "kiosk/KioskBusy.h"
#include "kiosk/MaskedTyping.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <utility>

namespace faunora {

namespace {


// A box is governed either by its mask or by its limit: masked rows carry a limit of 0, plain rows
// a null mask.
struct CampoDoPasso1 {
    SignUpPersonalData::Campo campo;
    const char* name;
    const char* caption; // UTF-8
    const char* mask;    // Qt's form of the field's mask; nullptr for a plain box
    int limit;           // most characters typed in a plain box
    const char* inicial;
    QRect box;           // inside the frame
};

constexpr int kAlturaDoCampo = 31;
// The rows must stand in the order of Campo, because moveDica() uses a field's number as the row
// index and enter() takes the number plus one as the next field.
const CampoDoPasso1 kCamposDoPasso1[] = {
    {SignUpPersonalData::Nome, "TXT_NOME", "Nome", nullptr, 80, "", {14, 40, 475, kAlturaDoCampo}},
    {SignUpPersonalData::Nasc, "TXT_NASC", "Nascimento", "99/99/9999;_", 0, "", {540, 40, 145, kAlturaDoCampo}},
    {SignUpPersonalData::Cep, "TXT_CEP", "CEP", "99999-999;_", 0, "", {16, 126, 133, kAlturaDoCampo}},
    {SignUpPersonalData::Endereco, "TXT_ENDERECO", "Endereço", nullptr, 80, "", {168, 126, 543, kAlturaDoCampo}},
    {SignUpPersonalData::Numero, "TXT_NUMERO", "Número", nullptr, 10, "", {726, 126, 145, kAlturaDoCampo}},
    {SignUpPersonalData::Complemento, "TXT_COMPLEMENTO", "Complemento", nullptr, 20, "", {18, 210, 207, kAlturaDoCampo}},
    {SignUpPersonalData::Bairro, "TXT_BAIRRO", "Bairro", nullptr, 20, "", {246, 210, 309, kAlturaDoCampo}},
    {SignUpPersonalData::Cidade, "TXT_CIDADE", "Cidade", nullptr, 30, "", {576, 210, 237, kAlturaDoCampo}},
    {SignUpPersonalData::Uf, "TXT_UF", "UF", nullptr, 2, "SP", {832, 210, 41, kAlturaDoCampo}},
    {SignUpPersonalData::Celular, "TXT_CELULAR", "Celular", "(99)999999999;_", 0, "", {18, 294, 197, kAlturaDoCampo}},
    {SignUpPersonalData::Telefone, "TXT_TELEFONE", "Telefone²", "(99)999999999;_", 0, "", {240, 294, 191, kAlturaDoCampo}},
    {SignUpPersonalData::Email, "TXT_EMAIL", "Email", nullptr, 50, "", {450, 294, 297, kAlturaDoCampo}},
};

// Kept apart from the field numbers, which start at 0, and from -1, campoDe()'s answer for a
// control it does not know.
constexpr int kOpcao = -2; // either option of the sex
// What texto() gives for an untouched postal code: the mask's blanks and hyphen are part of the
// shown text, so an empty box is not an empty string.
const QString kCepVazio = QStringLiteral("_____-___");
const QColor kDestaque(255, 128, 128);
constexpr QPoint kDicaDasOpcoes(201, 168);
constexpr int kDicaAbaixo = 32;       // under the field
constexpr int kDicaAEsquerdaDaUf = 133; // the state's field is too narrow to hold it below

// The font and adjustSize() come before the move, which needs the final height: a label 20 high
// over a field at y = 40 lands at y = 18.
QLabel* legendaDoCampo(QWidget* parent, const QString& name, const QString& text, QPoint bottomLeft)
{
    QLabel* label = makeLabel(parent, text, name);
    label->setFont(boldCourier(12));
    label->adjustSize();
    label->move(bottomLeft.x(), bottomLeft.y() - label->height() - 2);
    return label;
}

} // namespace

SignUpPersonalData::SignUpPersonalData(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame1"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Qt's default tab order follows creation, so the sex options are built between the birth date
    // and the postal code, where they stand on the screen.
    buildField(Nome);
    buildField(Nasc);
    buildOptions();
    for (int spec = Cep; spec < kCampos; ++spec)
        buildField(spec);
    buildHidden();
    m_dica = makeLabel(this, QStringLiteral("[ENTER] para confirmar"), QStringLiteral("lbl_ENTER(0)"));
    m_dica->setFont(boldCourier(9.75));
    m_dica->setStyleSheet(QStringLiteral("color: rgb(255,0,255); background: transparent;"));
    m_dica->adjustSize();
    m_dica->move(18, 72);
}

void SignUpPersonalData::buildField(int spec)
{
    const CampoDoPasso1& f = kCamposDoPasso1[spec];
    QLineEdit* box = makeBox(this, QString::fromLatin1(f.name), f.limit);
    box->setGeometry(f.box);
    box->setFont(boldCourier(15.75));
    if (f.mask) {
        box->setInputMask(QString::fromLatin1(f.mask));
        refuseKeysOutsideMask(box);
    }
    box->setText(QString::fromLatin1(f.inicial));
    if (f.campo == Uf)
        box->setAlignment(Qt::AlignCenter);
    selectAllOnFocus(box);
    // Qt calls the filter installed last first, so this frame sees a key before the mask filter
    // installed above does.
    box->installEventFilter(this);
    // mid(4) drops "TXT_", so TXT_NOME gets the caption lbl_NOME.
    legendaDoCampo(this, QStringLiteral("lbl_") + QString::fromLatin1(f.name).mid(4), QString::fromUtf8(f.caption),
            f.box.topLeft());
    m_campos[f.campo] = box;
}

void SignUpPersonalData::buildOptions()
{
    legendaDoCampo(this, QStringLiteral("lbl_SEXO"), QStringLiteral("Sexo"), QPoint(714, 40));
    auto option = [this](const char* name, const char* text, int left) {
        auto* button = new QRadioButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, 48, 121, 24);
        button->setFont(boldCourier(12));
        button->setBackgroundRole(QPalette::Window); // the frame's white, and the highlight when refused
        button->setAutoFillBackground(true);
        button->installEventFilter(this);
        return button;
    };
    m_masculino = option("OPT_MASCULINO", "MASCULINO", 714);
    m_feminino = option("OPT_FEMININO", "FEMININO", 840);
}

void SignUpPersonalData::buildHidden()
{
    m_cpf = makeBox(this, QStringLiteral("TXT_CPF"));
    m_cpf->setInputMask(QStringLiteral("999.999.999-99;_"));
    m_cpf->setGeometry(500, 0, 180, kAlturaDoCampo);
    m_cpf->hide();
    makeLabel(this, QStringLiteral("CPF"), QStringLiteral("lbl_CPF"))->hide();
    // Differs by case alone from the caption lbl_CEP. It holds the code the look-up answered with,
    // which saiuDoCep() compares to skip a repeated request.
    m_lblCep = makeLabel(this, QString(), QStringLiteral("lbl_cep"));
    m_lblCep->hide();
    m_lblIbge = makeLabel(this, QString(), QStringLiteral("LBL_IBGE"));
    m_lblIbge->hide();
}

// displayText() keeps the mask's blanks, as in "12345-___", where text() would drop them; the
// tests for an underscore depend on it.
QString SignUpPersonalData::texto(Campo c) const { return m_campos[c]->displayText(); }

// Both roles are set because a line edit paints its background with Base, while the options were
// given Window in buildOptions().
void SignUpPersonalData::destaca(QWidget* control)
{
    QPalette highlighted = control->palette();
    highlighted.setColor(QPalette::Base, kDestaque);
    highlighted.setColor(QPalette::Window, kDestaque);
    control->setPalette(highlighted);
}

int SignUpPersonalData::campoDe(const QObject* control) const
{
    if (control == m_masculino || control == m_feminino)
        return kOpcao;
    const auto found = std::find(m_campos.cbegin(), m_campos.cend(), control);
    return found == m_campos.cend() ? -1 : int(found - m_campos.cbegin());
}

// Focus events are just observed and go on to the control. Enter is the one event consumed here,
// as enter() answers true for each field.
bool SignUpPersonalData::eventFilter(QObject* watched, QEvent* event)
{
    const int campo = campoDe(watched);
    if (campo == -1)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        entrou(static_cast<QWidget*>(watched));
        return false;
    case QEvent::FocusOut: {
        // Only a move to another control of the screen leaves a field: another window taking the
        // activation (a message box) or the step being put away does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            saiu(campo);
        return false;
    }
    case QEvent::KeyPress:
        return isEnterKey(static_cast<QKeyEvent*>(event)) && enter(campo);
    default:
        return false;
    }
}

// The hint follows the focus; an option takes the choice with the focus.
void SignUpPersonalData::entrou(QWidget* control)
{
    const int campo = campoDe(control);
    if (campo == kOpcao) {
        // Radio buttons under one parent exclude each other, so checking this one clears the
        // other.
        if (auto* option = static_cast<QRadioButton*>(control); !option->isChecked())
            option->setChecked(true);
        m_dica->move(kDicaDasOpcoes);
        return;
    }
    moveDica(Campo(campo));
}

void SignUpPersonalData::moveDica(Campo campo)
{
    const QRect box = kCamposDoPasso1[campo].box;
    // The name's hint lands at (14, 72), below its box; the state's at (699, 242), since 832 - 133
    // = 699.
    m_dica->move(campo == Uf ? box.left() - kDicaAEsquerdaDaUf : box.left(), box.top() + kDicaAbaixo);
    m_dica->raise();
}

// The answer of buscaCidade() is not needed: on a miss it has already shown its message and sent
// the focus back.
void SignUpPersonalData::saiu(int campo)
{
    if (campo == Cep)
        saiuDoCep();
    else if (campo == Cidade)
        buscaCidade();
}

// Where Enter leads from each field; nothing is typed.
bool SignUpPersonalData::enter(int campo)
{
    auto go = [this](Campo c) { moveFocusAfterKey(m_campos[c]); };
    switch (campo) {
    case kOpcao: go(Cep); break;
    case Nome: go(Nasc); break;
    case Nasc: moveFocusAfterKey(m_masculino); break;
    case Cep: enterNoCep(); break;
    case Complemento: {
        // A postal code that was found has filled these three, and Enter then skips them. The
        // state starts as "SP", so it counts as filled from the outset unless it is emptied.
        const bool preenchidos = !texto(Bairro).isEmpty() && !texto(Cidade).isEmpty() && !texto(Uf).isEmpty();
        go(preenchidos ? Celular : Bairro);
        break;
    }
    case Uf: go(Celular); break;
    case Email: emit enterNoEmail(); break;
    default: go(Campo(campo + 1)); break; // street, number, district, city, mobile, phone: the next field
    }
    return true;
}

void SignUpPersonalData::enterNoCep()
{
    const QString cep = texto(Cep);
    // Enter on an empty postal code leaves the focus where it is.
    if (cep == kCepVazio)
        return;
    // Must be set before the look-up: procuraCep() moves the focus, which calls saiuDoCep(), and
    // without the mark that would ask for the same code again.
    m_cepDoEnter = cep;
    procuraCep(cep);
}

// A code left incomplete is cleared; a new complete one is looked up, and the focus follows the
// answer wherever the customer was going. Enter's own move on does not ask a second time.
void SignUpPersonalData::saiuDoCep()
{
    // Read and emptied in one step, so the mark covers a single leaving of the field and a later
    // visit is judged afresh.
    const QString doEnter = std::exchange(m_cepDoEnter, QString());
    if (texto(Cep).contains(QLatin1Char('_')))
        m_campos[Cep]->clear();
    // Read again because the box may just have been cleared; "12345-___" has become the empty form
    // and ends here without a look-up.
    const QString cep = texto(Cep);
    if (cep == kCepVazio || cep == m_lblCep->text() || cep == doEnter)
        return;
    procuraCep(cep);
}

void SignUpPersonalData::procuraCep(const QString& texto)
{
    // The look-up takes bare digits, "12345-678" as "12345678". A complete answer leaves the house
    // number to type; otherwise the customer goes on by typing the street.
    const bool achou = BuscaCEP(QString(texto).remove(QLatin1Char('-')));
    moveFocusAfterKey(m_campos[achou ? Numero : Endereco]);
}

bool SignUpPersonalData::BuscaCEP(const QString& cep)
{
    // Enter can arrive here with an incomplete code. It counts as not found and the service is not
    // asked.
    if (cep.contains(QLatin1Char('_')))
        return false;
    const RespostaCep resposta = perguntaAoServico(cep);
    // The setters stand in the order of resposta.valores and are paired by position, so the answer
    // may hold six values at most. A shorter one fills the leading fields and leaves the others as
    // they were.
    const std::function<void(const QString&)> preenche[] = {
        [this](const QString& t) { m_lblCep->setText(t); },
        [this](const QString& t) { m_campos[Endereco]->setText(t); },
        [this](const QString& t) { m_campos[Bairro]->setText(t); },
        [this](const QString& t) { m_campos[Cidade]->setText(t); },
        [this](const QString& t) { m_campos[Uf]->setText(t); },
        [this](const QString& t) { m_lblIbge->setText(t); },
    };
    for (int i = 0; i < resposta.valores.size(); ++i)
        preenche[i](resposta.valores.at(i));
    return resposta.completa();
}

// The service may take its whole time-out: meanwhile the hint under the postal code says to wait, and
// the screen goes on being drawn.
RespostaCep SignUpPersonalData::perguntaAoServico(const QString& cep)
{
    // Text and place are both kept, since the hint may already stand at another field when the
    // look-up starts from leaving the postal code.
    const QString dica = m_dica->text();
    const QPoint lugar = m_dica->pos();
    m_dica->setText(QStringLiteral("Aguarde…"));
    moveDica(Cep);
    RespostaCep resposta;
    // The answer is written through a reference to a local, so this call has to last until the
    // work is done; the postal code is captured by value.
    workWithoutFreezing([&resposta, cep] { resposta = consultaCep(cep); });
    m_dica->setText(dica);
    m_dica->move(lugar);
    return resposta;
}

// True for an empty city, which leaves LBL_IBGE untouched, and for a known one, whose code is
// stored there.
bool SignUpPersonalData::buscaCidade()
{
    QLineEdit* cidade = m_campos[Cidade];
    if (cidade->text().isEmpty())
        return true;
    if (const std::optional<QString> codigo = codigoIbgeDaCidade(cidade->text())) {
        m_lblIbge->setText(*codigo);
        return true;
    }
    MsgBox(QStringLiteral("Verifique o nome da Cidade e tente novamete"), vbCritical + vbOKOnly,
           QStringLiteral("Cidade não encontrada"));
    // Clearing the box before the focus returns lets the customer leave it again: an empty city
    // passes, while the refused name would bring the message back each time.
    cidade->clear();
    moveFocusAfterKey(cidade);
    return false;
}

} // namespace faunora
