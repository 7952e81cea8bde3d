/*
 * Lets the user find a product, queues labels for it and prints them as barcodes on a sheet of 5
 * columns by 13 rows. A search fills the result grid; the print button checks the picked product,
 * copies it into the fields, adds its labels to the queue grid and goes on through the printer
 * screen and the quantity question to the codbar2 sheet. The parts of the code, the bar colour and
 * the sheet positions travel in the shared barcodeSheet() state, and the printer's answer and the
 * number of copies in slot 19. The queue grid keeps one empty row at its end, which the counting
 * and filling code relies on.
 */
#include "labels/codbar1.h"

#include "core/ProcessContext.h"
#include "core/Version.h"
#include "core/routines/Code39.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/PlacedControls.h"
#include "core/screens/ScreenParts.h"
#include "labels/BarcodeSheet.h"
#include "labels/HandOver.h"
#include "labels/PlacedButtons.h"
#include "labels/codbar2.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>

namespace faunora {

namespace {

const FlexColumn kResultColumns[] = {{"", 1000}, {"", 6400}, {"", 1800}, {"", 1000}}; // whole barcodes
// The order is that of labelRow in queueAndPrint. dropShortCodes reads the full code from column
// 5, so a column put in before it would break that check.
const FlexColumn kQueueColumns[] = {{"Cód", 500},     {"Descri", 5000},  {"DAC", 500}, {"b1", 500},
                                    {"codigo", 1800}, {"codigo2", 1800}, {"", 1000}};
// The length without the check digit; a full code has one character more.
constexpr int kBarcodeLength = 12;
// Each pick queues this many labels whatever quantity is typed later; the quantity only sets the
// number of copies.
constexpr int kLabelsPerPick = 3;

// The colour options of the hidden "Cores" frame: black, red, blue, green.
const struct {
    // The object name of the option, by which eventFilter finds its colour.
    const char* name;
    QColor colour;
} kColourOptions[] = {
    {"Option3", QColor(0, 0, 0)}, {"Option4", QColor(255, 0, 0)}, {"Option5", QColor(0, 0, 255)},
    {"Option6", QColor(0, 200, 0)},
};

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

QLineEdit* placedBoxWithText(QWidget* parent, const char* name, const QRect& place, const QString& text = QString())
{
    QLineEdit* box = makeBox(parent, QString::fromLatin1(name));
    box->setGeometry(place);
    box->setText(text);
    return box;
}

} // namespace

codbar1::codbar1(QWidget* parent) : QDialog(parent)
{
    buildControls();
    // Returning true consumes F10, so the focused control does not see it; other keys go on as
    // usual.
    installKeyPreview(this, [this](QKeyEvent* key) {
        if (key->key() != Qt::Key_F10)
            return false;
        search();
        return true;
    });
}

void codbar1::buildControls()
{
    setObjectName(QStringLiteral("codbar1"));
    setWindowTitle(QStringLiteral("Impressão de Código de Barras  V. ") + kProgramVersion.text());
    setFixedSize(twips(10800), twips(6150));

    QLabel* title = placedLabel(this, "Label7", QStringLiteral("Impressão de Código de Barras"),
                                twipsRect(120, 120, 6000, 375));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(12);
    title->setFont(bold);
    QPushButton* find = makeButton(this, QStringLiteral("filtrar"), QStringLiteral("F10 - &Filtrar / Buscar"));
    find->setGeometry(twipsRect(7200, 90, 2400, 405));
    connect(find, &QPushButton::clicked, this, &codbar1::search);

    m_results = makeFlexGrid(this, QStringLiteral("Flex_Mysql"), kResultColumns, twipsRect(120, 600, 10560, 2160));
    m_queue = makeFlexGrid(this, QStringLiteral("MSFlexGrid1"), kQueueColumns, twipsRect(120, 3300, 7920, 2280));
    m_queue->setRowCount(1); // the empty row after the last label
    buildFields();
    buildOptions();
    buildHiddenControls();

    placeButtons<codbar1>(this, {
        {"Command1", "&Imprimir", twipsRect(8160, 4920, 1215, 495), &codbar1::queueAndPrint},
        {"command_digito", "&DIGITO", twipsRect(9465, 4920, 1215, 495), &codbar1::showInternalCodes},
        {"comsair", "F&echar", twipsRect(8160, 5520, 2520, 495), &codbar1::finish},
    });
}

void codbar1::buildFields()
{
    m_product = placedBoxWithText(this, "Text8", twipsRect(120, 2880, 1000, 345), QStringLiteral("Código"));
    m_description = placedBoxWithText(this, "Text3", twipsRect(1200, 2880, 4800, 345), QString::fromUtf8("Descrição"));
    m_code = placedBoxWithText(this, "Text1", twipsRect(6090, 2880, 1800, 345));
    m_digit = placedBoxWithText(this, "Text2", twipsRect(7970, 2880, 450, 345));
    setTypingLimit(m_digit, 1); // one check digit
    m_price = placedBoxWithText(this, "Text10", twipsRect(8500, 2880, 1200, 345), QStringLiteral("Preco"));
    // The code box holds the barcode's first 12 characters; a new code has no check digit yet.
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Setting the shortened text fires this signal again, this time with 12 characters, so the
        // nesting ends after one more call.
        if (text.size() > kBarcodeLength)
            m_code->setText(text.left(kBarcodeLength));
        // Because any change of the code empties the digit, code that sets both boxes must set the
        // code first.
        m_digit->clear();
    });
}

void codbar1::buildOptions()
{
    auto* frame = new QGroupBox(QString::fromUtf8("Opções"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    frame->setGeometry(twipsRect(8160, 3300, 2520, 1500));
    m_printPrice = placedOption(frame, "Option7", QStringLiteral("Imprimir Preco"), twipsRect(120, 270, 2280, 285));
    m_printExpiry = placedOption(frame, "Option8", QStringLiteral("Imprimir Validade"), twipsRect(120, 570, 2280, 285));
    QRadioButton* none = placedOption(frame, "Option9", QString::fromUtf8("Não Imprimir"), twipsRect(120, 870, 2280, 285));
    none->setChecked(true);
    // The caption's two words stand on either side of the box ("Prazo: [24] (Meses)"), neither under it.
    m_monthsCaption = placedLabel(frame, "lbl_val", QStringLiteral("Prazo:"), twipsRect(120, 1170, 600, 255));
    m_months = placedBoxWithText(frame, "txt_val", twipsRect(720, 1170, 600, 300), QStringLiteral("24"));
    setTypingLimit(m_months, 3); // months
    m_monthsUnit = placedLabel(frame, "lbl_val_meses", QStringLiteral("(Meses)"), twipsRect(1380, 1170, 1000, 255));
    // Hidden at the start to agree with "Não Imprimir" being checked; showMonths brings them back
    // when the expiry option is chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{m_monthsCaption, m_months, m_monthsUnit})
        w->setVisible(false);
    // The clicked signal comes from the user's action, not from setChecked, so the default chosen
    // above does not call showMonths.
    for (QRadioButton* choice : {m_printPrice, m_printExpiry, none})
        connect(choice, &QRadioButton::clicked, this, &codbar1::showMonths);
}

// Controls of the design that nothing shows: the start column and row (both "1"), the bar colours and
// the end and quantity boxes that nothing reads.
void codbar1::buildHiddenControls()
{
    QPushButton* print = makeButton(this, QStringLiteral("Command3"), QStringLiteral("&Imprimir"));
    connect(print, &QPushButton::clicked, this, &codbar1::printStep);
    // Although hidden, these two boxes are read: PreparaImpressao takes the first sheet position
    // from them. With "1" and "1" printing starts at column 1, row 1.
    m_startColumn = placedBoxWithText(this, "Text4", twipsRect(120, 5700, 500, 315), QStringLiteral("1"));
    m_startRow = placedBoxWithText(this, "Text5", twipsRect(720, 5700, 500, 315), QStringLiteral("1"));
    QLineEdit* endRow = placedBoxWithText(this, "Text6", twipsRect(1320, 5700, 500, 315), QStringLiteral("1"));
    QLineEdit* endColumn = placedBoxWithText(this, "Text7", twipsRect(1920, 5700, 500, 315), QStringLiteral("1"));
    QLineEdit* count = placedBoxWithText(this, "Text9", twipsRect(2520, 5700, 500, 315), QStringLiteral("1"));
    QRadioButton* coordinates =
        placedOption(this, "Option1", QStringLiteral("Coordenadas"), twipsRect(3120, 5700, 1100, 285));
    QRadioButton* quantity = placedOption(this, "Option2", QStringLiteral("Quantidade"), twipsRect(4260, 5700, 1100, 285));
    // textEdited is sent for typing and not for setText, so filling a box from code does not
    // change the chosen option.
    connect(endRow, &QLineEdit::textEdited, coordinates, [coordinates] { coordinates->setChecked(true); });
    connect(endColumn, &QLineEdit::textEdited, coordinates, [coordinates] { coordinates->setChecked(true); });
    connect(count, &QLineEdit::textEdited, quantity, [quantity] { quantity->setChecked(true); });
    const struct {
        const char* name;
        const char* text;
    } captions[] = {{"Label1", "Coluna Inicial"}, {"Label2", "Linha Inicial"}, {"Label3", "Linha Final"},
                    {"Label4", "Coluna Final"},   {"Label5", "Qtd"}};
    QList<QWidget*> hidden{print, m_startColumn, m_startRow, endRow, endColumn, count, coordinates, quantity};
    for (const auto& c : captions)
        hidden << placedLabel(this, c.name, QString::fromUtf8(c.text), QRect());

    auto* colours = new QGroupBox(QStringLiteral("Cores"), this);
    colours->setObjectName(QStringLiteral("Frame1"));
    colours->setGeometry(twipsRect(5400, 5640, 2640, 480));
    int left = 120;
    for (const auto& c : kColourOptions) {
        QRadioButton* choice = placedOption(colours, c.name, QStringLiteral("*"), twipsRect(left, 180, 600, 255));
        // The filter lets eventFilter see when an option loses the focus, which is when its colour
        // is taken over.
        choice->installEventFilter(this);
        left += 630;
    }
    // This marks black as chosen but does not write corBarra; only eventFilter does that in this
    // class.
    colours->findChild<QRadioButton*>(QStringLiteral("Option3"))->setChecked(true);
    hidden << colours;
    for (QWidget* w : hidden)
        w->setVisible(false);
}

// A colour takes effect when its option loses the focus, not when it is clicked. The event is
// still passed on to the base class, so the option behaves as usual.
bool codbar1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        for (const auto& c : kColourOptions)
            if (watched->objectName() == QLatin1String(c.name))
                barcodeSheet().corBarra = c.colour;
    return QDialog::eventFilter(watched, event);
}

// All three parts of "Prazo: [24] (Meses)" follow the expiry option, so the number is never shown
// without its caption and unit.
void codbar1::showMonths()
{
    m_monthsCaption->setVisible(m_printExpiry->isChecked());
    m_monthsUnit->setVisible(m_printExpiry->isChecked());
    m_months->setVisible(m_printExpiry->isChecked());
}

// The line printed under the barcode follows the three options; with neither price nor expiry
// checked it is left out.
PriceLine codbar1::priceLine() const
{
    if (m_printPrice->isChecked())
        return PriceLine::Price;
    return m_printExpiry->isChecked() ? PriceLine::Expiry : PriceLine::None;
}

// The last row of the grid is the empty one, so it is not counted.
int codbar1::queuedLabels() const { return m_queue->rowCount() - 1; }

void codbar1::search()
{
    // The old pick is cleared before the question appears, so the fields and results of an earlier
    // search do not stay beside the new one.
    for (QLineEdit* field : {m_code, m_product, m_description, m_digit, m_price})
        field->clear();
    m_results->setRowCount(0);
    const QString typed = InputBox(QStringLiteral("Digite o produto ou suas iniciais"), QStringLiteral("Buscar"));
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, DESCR, COD_ALT, PRECO FROM produtos WHERE descr LIKE ?"
                                          " ORDER BY descr"),
                           {likeStartsWith(typed.toUpper())});
    while (q.next()) {
        const int row = m_results->rowCount();
        m_results->insertRow(row);
        // A product with no price stays blank instead of showing a zero price.
        const QString price = q.value(3).isNull() ? QString() : Format(q.value(3).toDouble(), QStringLiteral("0.00"));
        // queueAndPrint reads these cells by position: 0 code, 1 description, 2 barcode, 3 price.
        const QString cells[] = {textOf(q.value(0)), textOf(q.value(1)), textOf(q.value(2)), price};
        for (int c = 0; c < 4; ++c)
            m_results->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
}

// Does the whole job of the print button: checks the picked result, shows it in the fields, queues
// its labels and starts printing. With no search results it does nothing.
void codbar1::queueAndPrint()
{
    if (m_results->rowCount() == 0)
        return;
    // With no row selected currentRow is -1, and the first result is taken.
    const int row = qMax(0, m_results->currentRow());
    const auto cell = [&](int column) {
        const QTableWidgetItem* item = m_results->item(row, column);
        return item ? item->text() : QString();
    };
    // The check comes before any field or queue row is touched, so a refused product leaves the
    // screen as it was.
    if (!checkDigitAgrees(cell(2), cell(0)))
        return;
    // The code goes in before the digit, because its textChanged handler cuts it to 12 characters
    // and clears the digit. The digit is then computed from the box, that is, from the shortened
    // code.
    m_code->setText(cell(2));
    m_product->setText(cell(0));
    m_description->setText(cell(1));
    // Needed when the same product is picked again: an unchanged text sends no signal, so the
    // handler would not clear the digit.
    m_digit->clear();
    m_price->setText(cell(3));
    m_digit->setText(QString::number(CalculaDigito(m_code->text())));

    // The parts of the code come from the shared state, so they are read only after CalculaDigito
    // has run on this very code.
    const BarcodeSheetState& s = barcodeSheet();
    const QString labelRow[] = {m_product->text(),   m_description->text(), m_digit->text(), s.primeiroDigito,
                                s.codigoSemPrimeiro, s.codigoCompleto,      m_price->text()};
    // Each turn fills the empty last row and adds a new empty one, so the grid ends with its spare
    // row again. From an empty queue, three turns give three labels and four rows.
    for (int copy = 0; copy < kLabelsPerPick; ++copy) {
        const int last = m_queue->rowCount() - 1;
        for (int c = 0; c < int(std::size(labelRow)); ++c)
            m_queue->setItem(last, c, cellShownWholeOnHover(labelRow[c])); // the columns are fixed and narrow
        m_queue->insertRow(last + 1);
    }
    printStep();
}

// The printer screen answers through slot 19: "OK" goes on to the quantity, anything else cancels.
// A cancel also empties the queue, so the labels just added do not come out with the next pick.
void codbar1::printStep()
{
    openScreenModal(QStringLiteral("Impressora"), this);
    if (slotText(19) == QLatin1String("OK")) {
        PreparaImpressao();
        return;
    }
    clearQueueAndFields();
    MsgBox(QStringLiteral("Impressão Cancelada pelo Usuario"), vbOKOnly | vbCritical, QStringLiteral("Impressão"));
}

// Returns 0 for an answer it refuses, after telling the user, so the caller needs no message of
// its own. Whole numbers from 1 to 30000 pass: "3" gives 3, while "2,5" and "30001" give 0.
int codbar1::quantity(const QString& answer)
{
    double number = 0;
    if (parseNumberBR(answer, &number) && number >= 1 && number == std::floor(number) && number <= 30000)
        return int(number);
    MsgBox(QString::fromUtf8("Quantidade inválida: digite um número inteiro de etiquetas, a partir de 1."),
           vbOKOnly | vbExclamation, QStringLiteral("Imprimir"));
    return 0;
}

void codbar1::PreparaImpressao()
{
    const QString answer =
        InputBox(QStringLiteral("Digite a quantidade de etiquetas:"), QStringLiteral("Imprimir"), QStringLiteral("3"));
    double number = 0;
    // An empty answer or a zero ends the step quietly; passed on to quantity, either would bring
    // up the warning about an invalid number.
    if (answer.isEmpty() || (parseNumberBR(answer, &number) && number == 0))
        return;
    const int labels = quantity(answer);
    if (labels == 0)
        return;
    // Slot 19 held the printer screen's "OK" until now and from here carries the number of copies,
    // so the answer has to be tested before this point.
    Parametro[19] = copiesForQuantity(labels);
    // An emptied start box counts as 1; without this Val would give 0 and the range test below
    // would refuse it.
    for (QLineEdit* start : {m_startColumn, m_startRow})
        if (start->text().isEmpty())
            start->setText(QStringLiteral("1"));
    if (queuedLabels() == 0) {
        MsgBox(QStringLiteral("Adicione pelo menos 1 item."));
        return;
    }
    // The faulty labels are already out of the queue when the message appears, and this run stops
    // even if good labels remain.
    if (dropShortCodes()) {
        MsgBox(QString::fromUtf8("Código de Barras Incorreto. Deve conter minimo de 12 caracteres"));
        return;
    }
    const int column = int(Val(m_startColumn->text())), row = int(Val(m_startRow->text()));
    if (column > 5 || row > 13 || column < 1 || row < 1) {
        MsgBox(QStringLiteral("Valor Maximo: Coluna (5) - Linha (13). Verifique"));
        return;
    }
    // The table must be built before it is read on the next lines. It is indexed by column first,
    // then row, both counted from 1.
    MontaPosicoes();
    BarcodeSheetState& s = barcodeSheet();
    s.posicaoInicial = s.tabelaPosicoes[column][row];
    // The sheet has 5 times 13 places, the same limits as in the test above.
    s.posicaoLimite = 65;
    // The last label's place counts the first one too: three labels starting at position 1 end at
    // position 3.
    s.posicaoFinal = s.posicaoInicial + queuedLabels() - 1;

    QList<QStringList> rows;
    // Copies the texts out of the grid without its empty last row. A cell with no item becomes an
    // empty text, so each row keeps its seven columns.
    for (int r = 0; r < queuedLabels(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_queue->columnCount(); ++c)
            cells << (m_queue->item(r, c) ? m_queue->item(r, c)->text() : QString());
        rows << cells;
    }
    codbar2 sheet(this, rows, priceLine(), m_months->text());
    showModal(&sheet);
    // The queue is emptied after the sheet window closes, so the next pick starts afresh.
    clearQueueAndFields();
}

// A stored 13-digit barcode whose check digit is wrong would print the code of another product (the
// label carries the digit computed from the first 12): the pick is refused and the product named.
bool codbar1::checkDigitAgrees(const QString& barcode, const QString& product)
{
    static const QRegularExpression thirteenDigits(QStringLiteral("^[0-9]{13}$"));
    // Only codes of exactly 13 digits carry a check digit to compare. Others pass here, and the
    // ones too short for a symbol are taken out later by dropShortCodes.
    if (!thirteenDigits.match(barcode).hasMatch())
        return true;
    const int digit = CalculaDigito(barcode.left(kBarcodeLength));
    // Index 12 is the thirteenth character. For 789123456789 the digit is 5, so 7891234567895
    // passes and 7891234567890 is refused.
    if (barcode.at(kBarcodeLength).digitValue() == digit)
        return true;
    MsgBox(QString::fromUtf8("O código de barras %1 do produto %2 tem o dígito verificador errado: o certo é %3 (%4), "
                             "que pode ser de outro produto. Corrija o cadastro do produto; nada foi impresso.")
               .arg(barcode, product, QString::number(digit), barcode.left(kBarcodeLength) + QString::number(digit)),
           vbOKOnly | vbExclamation, QString::fromUtf8("Código de Barras"));
    return false;
}

// Takes out of the queue every label whose code is too short to make a symbol (its full code is not 13
// characters), so a refused pick does not print with the next one; true when there was any.
bool codbar1::dropShortCodes()
{
    bool dropped = false;
    // Goes from the last label up, because removing a row shifts the ones below it; going down
    // would skip the row after each removal.
    for (int r = queuedLabels() - 1; r >= 0; --r) {
        const QTableWidgetItem* full = m_queue->item(r, 5);
        // A row with no item in this column counts as too short as well.
        if (!full || full->text().size() != kBarcodeLength + 1) {
            m_queue->removeRow(r);
            dropped = true;
        }
    }
    return dropped;
}

// Going through 0 rows discards every label, and the single row added back is the empty last row
// that queuedLabels and queueAndPrint expect.
void codbar1::clearQueueAndFields()
{
    m_queue->setRowCount(0);
    m_queue->setRowCount(1);
    for (QLineEdit* field : {m_code, m_product, m_description, m_digit, m_price})
        field->clear();
}

void codbar1::showInternalCodes() { openScreenModal(QStringLiteral("digito"), this); }
void codbar1::finish() { close(); }

void codbar1::showGroomingDetail() { openScreenModal(QStringLiteral("Form3"), this); }

// A Code 39 sample of "9999" on the screen's own surface: modules of 30 twips, bars from 1200 to 1900.
void codbar1::sampleCode39()
{
    m_sample = QImage(size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before anything is drawn.
    m_sample.fill(Qt::white);
    QPainter painter(&m_sample);
    DesenhaBarrasCodigo39(QStringLiteral("9999"), twips(450), twips(1200), twips(700), 2, painter);
    // This overwrites a part of the shared state that queueAndPrint also reads, which is one more
    // reason why it runs CalculaDigito first.
    barcodeSheet().codigoSemPrimeiro = QStringLiteral("9999");
}

// An EAN-13 sample of the last code on the screen's own surface, with its digit line and description.
void codbar1::sampleEan13()
{
    BarcodeSheetState& s = barcodeSheet();
    const QString description = QStringLiteral("COMEDOURO ALUM.SUPORTE REGULAVEL PEQUENO");
    // Splits the 13 digits into groups of one, six and six: 7891234567895 becomes "7   891234
    // 567895".
    const QString digits = Format(s.codigoCompleto, QStringLiteral("#   ######   ######"));
    // These two labels are captions made in buildHiddenControls and found by name. If they were
    // removed or renamed there, findChild would return null and this call would fail.
    findChild<QLabel*>(QStringLiteral("Label2"))->setText(digits);
    findChild<QLabel*>(QStringLiteral("Label3"))->setText(description);
    // The canvas has the same measure in twips as the window itself.
    LabelCanvas surface(QSize(10800, 6150), {});
    // The bar positions and the description are set in the shared state before DesenhaEtiqueta is
    // called, and they stay there afterwards.
    s.barraTopo = 100;
    s.barraBase = 600;
    s.barraX = 180;
    s.descricaoEtiqueta = description;
    DesenhaEtiqueta(surface, QString(), 0, false, PriceLine::None, QString());
    m_sample = renderLabelImage(surface, 96);
}

} // namespace faunora
