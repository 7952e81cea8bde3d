// The campaign screen: its six frames, and steps 1 and 2 (the phone list).
#include "promotions/SMS_ENVIO.h"

#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/Outage.h"
#include "platform/FormHelpers.h"
#include "platform/KeepOpen.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "platform/Text1252.h"
#include "platform/VbFormat.h"
#include "platform/Workbook.h"
#include "promotions/CampaignAudience.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>

namespace faunora {

namespace {

const char* const kStepCaptions[6] = {
    "Passo 1 - Definir critérios para lista de Celulares", "Passo 2 - Confirmar Numeros",
    "Passo 3 - Criar Mensagem", "Passo 4 - Confirmar Codigos", "Passo 5 - Agendamento", "Passo 6 - Enviar",
};
// Same order as kStepCaptions: the constructor reads both at step - 1, so a step moved in one
// table must move in the other.
const QRect kFramePlaces[6] = {
    twipsRect(120, 120, 6300, 5400),  twipsRect(120, 5640, 6300, 4800),   twipsRect(6540, 120, 6000, 3300),
    twipsRect(6540, 3540, 6000, 4560), twipsRect(6540, 8220, 6000, 2220), twipsRect(12660, 120, 6240, 10320),
};

QPlainTextEdit* multiLineBox(QWidget* parent, const char* name, const QRect& place)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    // Tab leaves the box for the next field instead of typing a tab character into the list of
    // products or cities.
    box->setTabChangesFocus(true);
    return box;
}

QListWidget* listBox(QWidget* parent, const char* name, const QRect& place)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(place);
    return list;
}

QCheckBox* tickBox(QWidget* parent, const char* name, const char* caption, const QRect& place)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    return box;
}

// What a phone list file may hold: far past any list a campaign sends (a chain's every customer, with
// names), so that the campaign's import reads back every list it saved, and still a bound, since the
// file chosen may be any file. The save writes no list past it.
constexpr TextListBounds kPhoneListBounds{8000000, 256000000};

// A date of a criteria box, or nothing (the box then gets the focus).
std::optional<QDate> dateOf(QLineEdit* box)
{
    const QDateTime moment = parseDateBR(box->text().trimmed());
    if (moment.isValid())
        return moment.date();
    box->setFocus();
    return std::nullopt;
}

} // namespace

// The order matters: the frames come first, since each build method fetches its own from m_frames,
// and the handlers connected on the way use widgets that a later build method makes. The timer is
// only prepared here; IniciaEnvio starts it.
SMS_ENVIO::SMS_ENVIO(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SMS_ENVIO"));
    setWindowTitle(QStringLiteral("Envio de SMS"));
    setFixedSize(twips(19020), twips(10560));
    for (int step = 1; step <= 6; ++step)
        frame(step, kStepCaptions[step - 1], kFramePlaces[step - 1]);
    buildCriteria();
    buildPhoneList();
    buildTemplate();
    buildCodes();
    buildSchedule();
    buildSending();
    // Only step 1 is usable at first. Each arrow button opens the next step through openStep, some
    // after a check of their own.
    for (int step = 2; step <= 6; ++step)
        m_frames[step - 1]->setEnabled(false);
    m_dialog.filter = QStringLiteral("*.XLS");
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // A starting value only: IniciaEnvio puts the interval typed by the clerk in its place before
    // each sending.
    m_timer->setInterval(1000);
    onTick(m_timer, this, QStringLiteral("Campanha de SMS: envio"), [this] { EnviaProximo(); });
    // The condition reads m_sending, which IniciaEnvio sets just before the timer starts and
    // terminaEnvio clears as its last act.
    keepOpenWhile(this, [this] { return m_sending; }, QStringLiteral("Envio das mensagens"),
                  QStringLiteral("a janela pode ser fechada depois do resumo"));
}

QGroupBox* SMS_ENVIO::frame(int step, const char* caption, const QRect& place)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption), this);
    box->setObjectName(QStringLiteral("Frame%1").arg(step));
    box->setGeometry(place);
    // Steps count from 1 and the array from 0: step 3 is kept in m_frames[2], the frame
    // buildTemplate fills.
    m_frames[step - 1] = box;
    return box;
}

// The name made here, "cmd_passo" and the step, is what findChild looks for when a step opens with
// the focus on its arrow button (cmd_passo2, cmd_passo4). Under another name the step would still
// open, but without moving the focus.
QPushButton* SMS_ENVIO::stepButton(QGroupBox* frame, int step, const QRect& place)
{
    QPushButton* button = makeButton(frame, QStringLiteral("cmd_passo%1").arg(step), QString());
    button->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    button->setGeometry(place);
    return button;
}

QLineEdit* SMS_ENVIO::labelledBox(QWidget* parent, const char* caption, const char* name, const QRect& labelPlace,
                                  const QRect& boxPlace, int limit)
{
    QLabel* label = makeLabel(parent, QString::fromUtf8(caption));
    label->setGeometry(labelPlace);
    // The height decides: the label of TXT_INICIO, 480 twips high, wraps, while the labels 300
    // high stay on one line.
    label->setWordWrap(labelPlace.height() > twips(300)); // a place for two lines
    QLineEdit* box = makeBox(parent, QString::fromLatin1(name), limit);
    box->setGeometry(boxPlace);
    return box;
}

void SMS_ENVIO::buildCriteria()
{
    QGroupBox* f = m_frames[0];
    m_inicio = labelledBox(f, "DATA INICIO DA COMPRA: (OLHANDO CUPOM FISCAL)", "TXT_INICIO",
                           twipsRect(120, 300, 4260, 480), twipsRect(4500, 360, 1560, 300), 10);
    m_final = labelledBox(f, "DATA FINAL:", "TXT_FINAL", twipsRect(120, 840, 4260, 300),
                          twipsRect(4500, 840, 1560, 300), 10);
    m_ultimaCompra = labelledBox(f, "DATA ULTIMA COMPRA DO CLIENTE <=", "TXT_ULTIMACOMPRA",
                                 twipsRect(120, 1200, 4260, 300), twipsRect(4500, 1200, 1560, 300), 10);
    m_cep = labelledBox(f, "CEP:", "TXT_CEP", twipsRect(120, 1560, 4260, 300), twipsRect(4500, 1560, 1560, 300), 9);
    // The defaults go in before the textChanged handlers at the end of this method are connected.
    // Those handlers clear m_phones, which does not exist until buildPhoneList has run, so a text
    // set after them would use an unset pointer.
    m_inicio->setText(QStringLiteral("01/01/2000"));
    m_final->setText(QStringLiteral("01/01/2029"));
    m_ultimaCompra->setText(QStringLiteral("01/01/2029"));
    selectAllOnFocus(m_inicio);
    selectAllOnFocus(m_final);

    makeLabel(f, QStringLiteral("CODIGO DOS PRODUTOS:"))->setGeometry(twipsRect(120, 1980, 2460, 300));
    makeLabel(f, QStringLiteral("(separados por virgulas)"))->setGeometry(twipsRect(120, 2250, 2460, 300));
    m_codigo = multiLineBox(f, "TXT_CODIGO", twipsRect(2640, 1920, 3000, 780));
    makeLabel(f, QStringLiteral("CIDADE DOS CLIENTES:"))->setGeometry(twipsRect(120, 2880, 2460, 300));
    makeLabel(f, QStringLiteral("(separadas por virgulas)"))->setGeometry(twipsRect(120, 3150, 2460, 300));
    m_cidade = multiLineBox(f, "TXT_CIDADE", twipsRect(2640, 2820, 3420, 780));
    m_semPerfil = tickBox(f, "CHK_SEMPERFIL", "SEM PERFIL DE COMPRA", twipsRect(120, 3720, 4000, 300));
    m_nomes = tickBox(f, "CHK_NOME_CLIENTE", "INCLUI NOME DO CLIENTE", twipsRect(120, 4020, 4000, 300));
    m_nomes->setChecked(true);
    QPushButton* filtrar = makeButton(f, QStringLiteral("TXT_FILTRAR"), QStringLiteral("FILTRAR CELULARES"));
    filtrar->setGeometry(twipsRect(120, 4560, 3600, 600));
    connect(filtrar, &QPushButton::clicked, this, &SMS_ENVIO::Filtrar);
    // The button is looked up at the click, not now, because buildPhoneList makes cmd_passo2 only
    // after this method has ended.
    connect(stepButton(f, 1, twipsRect(5340, 4560, 720, 600)), &QPushButton::clicked, this,
            [this] { openStep(2, findChild<QWidget*>(QStringLiteral("cmd_passo2"))); });

    // The product search stands outside the frames: always usable.
    QPushButton* busca = makeButton(this, QStringLiteral("CMD_BUSCA"), QStringLiteral("..."));
    // The place is counted from the dialog, not from Frame1, and falls inside that frame (120 to
    // 6420 across, 120 to 5520 down), just right of TXT_CODIGO. Being the frame's sibling, the
    // button has to lie above it, and disabling Frame1 does not disable it: lockedWhileSending
    // names it separately.
    busca->setGeometry(twipsRect(5820, 2040, 480, 300));
    busca->raise();
    connect(busca, &QPushButton::clicked, this, &SMS_ENVIO::BuscaProduto);

    // A change of the criteria makes the list out of date.
    for (QPlainTextEdit* box : {m_codigo, m_cidade})
        connect(box, &QPlainTextEdit::textChanged, this, [this] {
            // A text set by the program counts as a change too: BuscaProduto, and Filtrar when it
            // rewrites the products or the cities, empty the phone list through this handler.
            m_phones->clear();
            phoneListChanged();
        });
    for (QLineEdit* box : {m_inicio, m_final, m_ultimaCompra})
        connect(box, &QLineEdit::textChanged, this, [this] {
            m_phones->clear();
            phoneListChanged();
        });
}

void SMS_ENVIO::buildPhoneList()
{
    QGroupBox* f = m_frames[1];
    m_phonesLabel = makeLabel(f, QStringLiteral("Lista de Celulares"), QStringLiteral("lbl_lista_celular"));
    m_phonesLabel->setGeometry(twipsRect(120, 360, 3800, 300));
    m_phones = listBox(f, "List1", twipsRect(120, 700, 3800, 3900));
    // One row per button: object name, caption, the method its click runs, and its place. A
    // further source of phones needs only a row here and a method without parameters.
    const struct {
        const char* name;
        const char* caption;
        void (SMS_ENVIO::*action)();
        QRect place;
    } buttons[] = {
        {"Command1", "Importar de uma\nLista em Excel (XLS)", &SMS_ENVIO::ImportaPlanilha, twipsRect(4080, 700, 2040, 780)},
        {"CMD_IMPORTA_CEL", "IMPORTA", &SMS_ENVIO::ImportaCelulares, twipsRect(4080, 1620, 2040, 450)},
        {"CMD_INSERIR", "MANUAL", &SMS_ENVIO::InsereCelular, twipsRect(4080, 2160, 2040, 450)},
        {"CMD_EXPORTA_CEL", "XLS", &SMS_ENVIO::ExportaCelulares, twipsRect(4080, 2700, 2040, 450)},
    };
    for (const auto& b : buttons) {
        QPushButton* button = makeButton(f, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
        button->setGeometry(b.place);
        connect(button, &QPushButton::clicked, this, b.action);
    }
    connect(stepButton(f, 2, twipsRect(5400, 3960, 720, 600)), &QPushButton::clicked, this,
            [this] { openStep(3, m_msg); });
}

// Enables the frame before moving the focus, since a disabled widget does not take it. A null
// `focus` opens the step and leaves the focus where it was.
void SMS_ENVIO::openStep(int step, QWidget* focus)
{
    m_frames[step - 1]->setEnabled(true);
    if (focus)
        focus->setFocus();
}

// Top to bottom, as shown. The order counts, because phones and codes are two separate lists
// handed side by side to buildSmsRows.
QStringList SMS_ENVIO::entries(const QListWidget* list) const
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text();
    return all;
}

// The list widget does not call this by itself: whoever adds or clears phones calls it afterwards,
// or the caption keeps the old count.
void SMS_ENVIO::phoneListChanged()
{
    m_phonesLabel->setText(QStringLiteral("Celulares (%1)").arg(m_phones->count()));
}

// Tidies the typed products and cities in their boxes, reads the criteria back from there, and
// replaces the phone list with the audience found. A wrong date or product code ends it before the
// query; by then the rewriting of a filled box has already emptied the list.
void SMS_ENVIO::Filtrar()
{
    if (!m_cidade->toPlainText().isEmpty())
        m_cidade->setPlainText(quoteCityList(m_cidade->toPlainText()));
    if (!m_codigo->toPlainText().isEmpty())
        m_codigo->setPlainText(normaliseProductList(m_codigo->toPlainText()));
    AudienceCriteria c;
    // Each date is read only if the one before it was good, so the focus lands on the first wrong
    // box. With a bad TXT_INICIO, both `final` and `ultima` stay empty without their boxes being
    // looked at, and testing `ultima` alone covers all three.
    const std::optional<QDate> inicio = dateOf(m_inicio);
    const std::optional<QDate> final = inicio ? dateOf(m_final) : std::nullopt;
    const std::optional<QDate> ultima = final ? dateOf(m_ultimaCompra) : std::nullopt;
    if (!ultima)
        return;
    QString bad;
    // An empty result means a code that could not be read, with `bad` holding the text to show;
    // the focus then goes back to the products.
    const std::optional<QList<int>> produtos = productCodes(m_codigo->toPlainText(), &bad);
    if (!produtos) {
        MsgBox(QStringLiteral("Código de produto inválido: \"%1\".").arg(bad), vbOKOnly + vbExclamation);
        m_codigo->setFocus();
        return;
    }
    c.inicio = *inicio;
    c.final = *final;
    c.ultimaCompra = *ultima;
    c.cep = m_cep->text();
    c.produtos = *produtos;
    if (!m_cidade->toPlainText().isEmpty())
        c.cidades = cityNames(m_cidade->toPlainText());
    c.semPerfil = m_semPerfil->isChecked();

    // Puts the query's text on the clipboard before it runs, so it is there even when the query
    // fails. Whatever had been copied before is lost.
    QApplication::clipboard()->setText(audienceStatement(c).shown());
    const QList<AudienceRow> rows = findAudience(c);
    // A filter that finds nothing leaves no earlier audience behind.
    m_phones->clear();
    int longest = 0;
    for (const AudienceRow& row : rows) {
        const QString entry = audienceEntry(row, m_nomes->isChecked());
        m_phones->addItem(entry);
        // Measures the name as splitPhoneEntry takes it out of the finished entry, not as the
        // customer's row has it, so the limit rests on what the list really holds. With names of
        // 5, 12 and 9 characters `longest` ends at 12; with no rows it stays 0.
        longest = std::max(longest, int(splitPhoneEntry(entry).nome.size()));
    }
    phoneListChanged();
    // Without names the limit is left as it stands, 160 on a new screen.
    if (m_nomes->isChecked())
        setMessageLimit(messageLimitForNames(longest));
}

void SMS_ENVIO::BuscaProduto()
{
    // A negative result or an empty Parametro[0] leaves the products as they are. Otherwise the
    // choice replaces the whole text of the box, including codes typed earlier.
    if (openScreenModal(QStringLiteral("Pesquisa_Produto"), this) < 0 || Parametro[0].toString().isEmpty())
        return;
    m_codigo->setPlainText(Parametro[0].toString());
}

void SMS_ENVIO::writeList(const QString& path, const QStringList& lines)
{
    QString error;
    if (!writeTextFile(path, lines, &error))
        MsgBox(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(path), error),
               vbOKOnly + vbCritical);
}

QString SMS_ENVIO::askFile(bool save)
{
    m_dialog.save = save;
    // The dialog's default extension, not its filter's: a name typed without one gets it.
    const QString path = save ? chooseSaveFile(this, m_dialog, m_extension) : chooseOpenFile(this, m_dialog);
    // The name just chosen is proposed at the next dialog, unless the caller sets another first,
    // as the exports do. A cancelled dialog returns an empty path and leaves the proposed name
    // alone.
    if (!path.isEmpty())
        m_dialog.proposedName = QFileInfo(path).fileName();
    return path;
}

void SMS_ENVIO::setCsvDialog()
{
    // Call it before askFile, which uses the folder, filter and extension found in the shared
    // settings.
    m_dialog.folder = programFolder();
    m_dialog.filter = QStringLiteral("*.CSV");
    m_extension = QStringLiteral("CSV");
}

// Adds to both lists at once from the sheet "Plan1": the first column holds the phone, the second
// its code. What the lists held before stays above the new rows.
void SMS_ENVIO::ImportaPlanilha()
{
    const QString path = askFile(false);
    if (path.isEmpty())
        return;
    try {
        const Workbook book = Workbook::open(path);
        const WorkbookSheet& sheet = book.sheet(QStringLiteral("Plan1"));
        // Stops at the first row with an empty first column, even if more rows follow. A phone
        // without a code still adds an empty entry to the codes, which keeps the two columns
        // level: ten rows read give ten entries in each list.
        for (int row = 0; row < sheet.rowCount() && !sheet.text(row, 0).isEmpty(); ++row) {
            m_phones->addItem(sheet.text(row, 0));
            m_codes->addItem(sheet.text(row, 1));
        }
    } catch (const WorkbookError& e) {
        MsgBox(e.text(), vbOKOnly + vbExclamation);
    }
    phoneListChanged();
}

// Adds the file's lines below those already in `list`, or none at all when the file cannot be read
// or passes the bounds. Only the phone list gets the wide bounds; the codes are read with the
// defaults of TextListBounds.
void SMS_ENVIO::appendLines(QListWidget* list, const QString& path)
{
    bool ok = false;
    QString tooLarge;
    const QStringList lines = readTextFileLines(path, &ok, &tooLarge, list == m_phones ? kPhoneListBounds : TextListBounds{});
    if (!ok) {
        // `tooLarge` is filled when the size was the reason, and is shown as it comes; left empty,
        // the file could not be opened.
        MsgBox(tooLarge.isEmpty() ? QStringLiteral("Não foi possível abrir o arquivo %1.").arg(path) : tooLarge, vbOKOnly + vbCritical);
        return;
    }
    list->addItems(lines);
    // Both captions are refreshed whichever list grew; counting the other one again changes
    // nothing.
    phoneListChanged();
    codeListChanged();
    MsgBox(QStringLiteral("Arquivo texto importado com sucesso !! "), vbOKOnly);
}

void SMS_ENVIO::ImportaCelulares()
{
    setCsvDialog();
    const QString path = askFile(false);
    if (!path.isEmpty())
        appendLines(m_phones, path);
}

void SMS_ENVIO::InsereCelular()
{
    const QString typed = InputBox(QStringLiteral("Numero de Celular com DDD"), QStringLiteral("Incluir Celular"));
    if (typed.isEmpty())
        return;
    // The entry goes in exactly as typed, with no check of its digits or length.
    m_phones->addItem(typed);
    phoneListChanged();
}

void SMS_ENVIO::ExportaCelulares()
{
    setCsvDialog();
    m_dialog.proposedName = QStringLiteral("CELULARES.CSV");
    const QString path = askFile(true);
    if (path.isEmpty())
        return;
    const QStringList phones = entries(m_phones);
    // Only a list its own import takes back whole is written.
    if (!withinTextListBounds(phones, kPhoneListBounds)) {
        MsgBox(QStringLiteral("A lista de celulares passa de %1 linhas ou de %2 caracteres, o que \"IMPORTA\" lê de volta: "
                              "nada foi gravado em %3. Grave uma lista menor.")
                   .arg(FormatNumberBR(double(kPhoneListBounds.lines), 0),
                        FormatNumberBR(double(kPhoneListBounds.characters), 0), QDir::toNativeSeparators(path)),
               vbOKOnly + vbCritical);
        return;
    }
    writeList(path, phones);
    // Moves the selection to the last phone; an empty list has no row to select, though its file
    // is written all the same.
    if (m_phones->count() > 0)
        m_phones->setCurrentRow(m_phones->count() - 1);
}

} // namespace faunora
