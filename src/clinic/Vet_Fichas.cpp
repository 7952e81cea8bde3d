/*
 * Builds a payment guide for one pet by drawing chosen items on a sheet and marking each as billed
 * in the database. The list on the right mirrors m_items row for row, and a double click or the
 * add-all button leads through billItem, which marks, draws and counts in that order. m_row,
 * m_total and m_count move forward together and hold the state of the guide. Totalling draws the
 * sum at the next free row, narrows the window to the guide and prints it; billing marks stay
 * whether or not it is printed.
 */
#include "clinic/Vet_Fichas.h"

#include "clinic/ClinicPrinting.h"
#include "clinic/ClinicRecords.h"
#include "clinic/ClinicWidgets.h"
#include "clinic/GuideSheet.h"
#include "clinic/ItemLedger.h"
#include "clinic/PetSummary.h"
#include "core/ProcessContext.h"
#include "core/routines/Code39.h"
#include "core/screens/ScreenParts.h"
#include "platform/DbError.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QEvent>
#include <cmath>
#include <tuple>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>

namespace faunora {

namespace {

// The narrow width ends just past the dividing line drawn at 7800 twips, which leaves the list and
// buttons out of the printed window.
constexpr int kWideWidth = twips(13335), kNarrowWidth = twips(7875);
const QString kAtencao = QStringLiteral("Atenção");

// A fixed-pitch font; the style hint asks for another monospaced one where Courier New is not
// installed.
QFont courier(double pointSize, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Text with its top-left corner at (x, y), as the form printed it.
void textAt(QPainter& p, int x, int y, const QString& text)
{
    // TextDontClip lets a text run past the rectangle, so its size only anchors the corner and
    // sets no limit on length.
    p.drawText(QRect(x, y, 2000, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

} // namespace

Vet_Fichas::Vet_Fichas(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Vet_Fichas"));
    setWindowTitle(QStringLiteral("Guia de Pagamento - Caixa"));
    // Read once: a later change of Parametro does not move an open guide to another pet.
    m_pet = petCodeOf(Parametro[0].toString());
    setFixedSize(kWideWidth, twips(10770));
    m_sheet = new GuideSheet(this);
    m_sheet->setObjectName(QStringLiteral("GuideSheet"));
    m_sheet->setGeometry(0, 0, kWideWidth, twips(10770));
    // The sheet fills the whole window, so it goes beneath the labels, list and buttons placed
    // over it.
    m_sheet->lower();
    // The order matters: loadItems reads the option button made in buildControls, and showPet
    // writes to the labels registered by buildHeader.
    buildHeader();
    buildControls();
    loadItems();
    showPet();
}

// ---- building -----------------------------------------------------------------------------------

QLabel* Vet_Fichas::headerLabel(const QString& name, const QString& text, const QRect& place, double pointSize)
{
    QLabel* label = makeLabel(this, text, name);
    label->setGeometry(place);
    label->setFont(courier(pointSize, true));
    // The name is the key by which showPet finds the label again.
    m_labels.insert(name, label);
    return label;
}

void Vet_Fichas::buildHeader()
{
    m_sheet->draw([](QPainter& p) {
        p.setPen(Qt::black);
        p.drawLine(twips(7800), 0, twips(7800), twips(10770));
        p.drawRoundedRect(twipsRect(3480, 0, 3975, 1455), 8, 8);
        p.drawRect(twipsRect(120, 1680, 7335, 975));
    });
    QLabel* title = headerLabel(QStringLiteral("lbl_TITULO"), QStringLiteral("DESCRITIVO DE SERVIÇOS VETERINÁRIA"),
                                twipsRect(3600, 120, 3855, 855), 14.25);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    for (const auto& [name, text, place, size, italic] :
         {std::tuple{"lbl_USUARIO", "", twipsRect(3480, 840, 3975, 255), 9.75, false},
          std::tuple{"lbl_INSTRUCAO", "APRESENTE AO CAIXA PARA PAGAMENTO", twipsRect(3480, 1200, 3975, 255), 8.25, true}}) {
        QLabel* line = headerLabel(QString::fromLatin1(name), QString::fromLatin1(text), place, size);
        line->setAlignment(Qt::AlignCenter);
        paintBackground(line, kClinicPanelGrey);
        // Starts from the label's own font, so the size and bold set by headerLabel are kept and
        // only the italic changes.
        QFont font = line->font();
        font.setItalic(italic);
        line->setFont(font);
    }
    struct Pair {
        const char* caption;
        QPoint captionAt;
        const char* name;
        QRect valueAt;
    };
    const Pair pairs[] = {
        {"Nome:", {240, 1800}, "lbl_PET_NOME", {840, 1800, 2475, 240}},
        {"Raça:", {3360, 1800}, "lbl_PET_RACA", {3960, 1800, 1905, 240}},
        {"Peso(kg):", {5880, 1800}, "lbl_PET_PESO", {6960, 1800, 585, 240}},
        {"Proprietário:", {240, 2040}, "lbl_CL_NOME", {1800, 2040, 5265, 240}},
        {"CPF:", {240, 2280}, "lbl_CL_CPF", {720, 2280, 3345, 240}},
        {"RG:", {4200, 2280}, "lbl_CL_RG", {4560, 2280, 2865, 240}},
    };
    for (const Pair& pair : pairs) {
        // Captions such as "Raça:" carry accents and need fromUtf8; the object names are plain
        // ASCII.
        QLabel* caption = makeLabel(this, QString::fromUtf8(pair.caption));
        caption->setFont(courier(9.75, true));
        caption->adjustSize();
        caption->move(twips(pair.captionAt.x()), twips(pair.captionAt.y()));
        const QRect v = pair.valueAt;
        // The "." stands until showPet has a value to put there, and remains for a weight, CPF or
        // RG that is empty.
        headerLabel(QString::fromLatin1(pair.name), QStringLiteral("."), twipsRect(v.x(), v.y(), v.width(), v.height()));
    }
    // Kept off the guide but still registered, because showPet writes the pet's code to it.
    headerLabel(QStringLiteral("lbl_PET_CODIGO"), QStringLiteral("."), twipsRect(7080, 2040, 300, 240))->hide();
}

void Vet_Fichas::buildControls()
{
    const int left = twips(7800) + 8, width = kWideWidth - left - 8;
    QLabel* hint = makeLabel(this, QStringLiteral("CLIQUE DUAS VEZES NO ITEM PARA ADICIONA-LO A COBRANÇA"), QStringLiteral("Label10"));
    hint->setFont(courier(14.25, true));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: white; background-color: green;"));
    hint->setGeometry(left, 8, width, 90);

    m_model = new QStandardItemModel(0, 3, this);
    const char* const headers[] = {"DATA", "DESCRIÇÃO", "FATURADO"};
    for (int c = 0; c < 3; ++c)
        m_model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(headers[c]));
    m_grid = makeClinicGrid(this, m_model, QStringLiteral("grid_VACINAS"));
    m_grid->setGeometry(left, 106, width, 420);
    m_grid->setColumnWidth(0, 80);
    m_grid->setColumnWidth(1, 190);
    // The row number is passed on as an index into m_items, so the view must keep the order of
    // that list.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { AdicionaItem(index.row()); });

    auto* open = new QRadioButton(QStringLiteral("EXIBIR APENAS \"ABERTOS\""), this);
    open->setObjectName(QStringLiteral("opt_ABERTOS"));
    m_all = new QRadioButton(QStringLiteral("EXIBIR TODOS"), this);
    m_all->setObjectName(QStringLiteral("opt_TODOS"));
    open->setChecked(true);
    for (QRadioButton* option : {open, m_all}) {
        option->setFont(courier(8.25, true));
        // The clicked signal comes only from the user, once per click; toggled would fire for both
        // buttons at each change and load the list twice.
        connect(option, &QRadioButton::clicked, this, &Vet_Fichas::loadItems);
    }
    // The first option takes 20 pixels more than half the width; the second starts 4 pixels after
    // it and ends level with the list.
    open->setGeometry(left, 534, width / 2 + 20, 24);
    m_all->setGeometry(left + width / 2 + 24, 534, width / 2 - 24, 24);

    const struct {
        const char* name;
        const char* caption;
        void (Vet_Fichas::*action)();
    } buttons[] = {
        {"cmd_ADICIONAR_TODOS", "ADICIONAR TODOS OS ITENS", &Vet_Fichas::AdicionaTodos},
        {"cmd_TOTALIZAR", "TOTALIZAR / IMPRIMIR", &Vet_Fichas::totalizar},
        {"cmd_FECHAR", "FECHAR SEM IMPRIMIR", &Vet_Fichas::fecharSemImprimir},
    };
    int top = 570;
    for (const auto& b : buttons) {
        // These captions are read as Latin-1 and are plain ASCII; an accented one would need
        // fromUtf8, as in buildHeader.
        QPushButton* button = makeButton(this, QString::fromLatin1(b.name), QString::fromLatin1(b.caption));
        button->setFont(courier(9.75, true));
        button->setGeometry(left, top, width, 40);
        connect(button, &QPushButton::clicked, this, b.action);
        // Each button is 40 high with a gap of 6, so the three start at 570, 616 and 662.
        top += 46;
    }
}

// ---- the items and the pet ----------------------------------------------------------------------

void Vet_Fichas::loadItems()
{
    // Replaces m_items as a whole: references and row numbers taken before this call no longer
    // hold.
    m_items = guideItems(m_pet, m_all->isChecked());
    // Going through zero rows discards the old cells before the new ones are made.
    m_model->setRowCount(0);
    m_model->setRowCount(m_items.size());
    for (int r = 0; r < m_items.size(); ++r) {
        const GuideItem& item = m_items[r];
        const QString cells[] = {item.day, item.description, item.billed ? QStringLiteral("SIM") : QStringLiteral("NÃO")};
        for (int c = 0; c < 3; ++c)
            m_model->setItem(r, c, new QStandardItem(cells[c]));
    }
}

void Vet_Fichas::showPet()
{
    const std::optional<PetHeader> pet = petHeader(m_pet);
    // The name must be one registered through headerLabel: value() returns a null pointer for an
    // unknown one, and it is used at once. With onlyWhenSet, an empty value leaves the text
    // already there.
    auto put = [this](const char* name, const QString& value, bool onlyWhenSet = false) {
        if (!onlyWhenSet || !value.isEmpty())
            m_labels.value(QString::fromLatin1(name))->setText(value);
    };
    if (pet) {
        put("lbl_PET_CODIGO", QString::number(pet->code));
        put("lbl_PET_NOME", pet->name);
        put("lbl_PET_RACA", pet->breed);
        put("lbl_PET_PESO", pet->weight, true);
        put("lbl_CL_NOME", pet->owner);
        put("lbl_CL_CPF", pet->ownerCpf, true);
        put("lbl_CL_RG", pet->ownerRg, true);
    }
    // Written even when no pet was found, and cut to 31 characters.
    put("lbl_USUARIO", Acesso[3].toString().left(31));
}

// Every time the guide becomes the active window (after the printer chooser too).
void Vet_Fichas::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange also arrives when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showPet();
}

// ---- drawing and billing ------------------------------------------------------------------------

bool Vet_Fichas::guideIsFull()
{
    // The count only rises, in billItem, so a full guide stays full until the window is closed.
    if (m_count < kGuideMaxItems)
        return false;
    MsgBox(QStringLiteral("Numero Maximo de Itens Adicionados.\r\nUtilize um novo formulário para os próximos itens"),
           vbCritical, kAtencao);
    return true;
}

void Vet_Fichas::drawItem(const GuideItem& item)
{
    const int y = m_row;
    // Rounded to cents before it is added, so the total is the sum of the rounded lines: two items
    // of 3.333 give 3.33 + 3.33 = 6.66, not 6.67.
    const double subtotal = std::round(item.total * 100) / 100;
    m_sheet->draw([&item, y, subtotal](QPainter& p) {
        p.setPen(Qt::black);
        DesenhaCodigo39(item.code, short(y), 1, p);
        p.setFont(courier(11, false, true));
        textAt(p, 100, y, item.description);
        p.setFont(courier(11));
        // The second line of the item sits 13 below the description, with the subtotal on the same
        // line at x 330; a quantity of 2 is written as 02.
        textAt(p, 150, y + 13,
               Format(item.quantity, QStringLiteral("00")) + QStringLiteral(" x R$ ") + Format(item.value, QStringLiteral("0.00")));
        p.setFont(courier(11, true));
        textAt(p, 330, y + 13, guideSubtotal(subtotal));
    });
    m_total += subtotal;
    // The next item, or the total line, starts here.
    m_row = short(m_row + kGuideRowStep);
}

// Drawn items are billed at once, printed or not. The mark comes first: an item the file did not
// mark stays off the guide and out of its total. One that is no longer the row listed (changed, or
// deleted and its key given to another item) is said so, and the list shows the items as they stand.
bool Vet_Fichas::billItem(int listRow)
{
    GuideItem& item = m_items[listRow];
    try {
        if (!markItemBilled(item.shown)) {
            MsgBox(QStringLiteral("O item \"%1\" não existe mais: ele foi alterado ou excluído em outro computador e não "
                                  "entrou na guia. Confira a lista atualizada.")
                       .arg(item.description),
                   vbExclamation, kAtencao);
            // The reload replaces m_items and leaves the reference item dangling, so the function
            // returns without touching it again.
            loadItems();
            return false;
        }
    } catch (const DbError&) {
        MsgBox(QStringLiteral("Não foi possível marcar o item \"%1\" como cobrado: ele não entrou na guia.").arg(item.description),
               vbCritical, kAtencao);
        return false;
    }
    drawItem(item);
    // The flag and the cell are updated without a reload, so the item stays listed even under
    // "ABERTOS", and a second double click asks before billing it again.
    item.billed = true;
    m_model->item(listRow, 2)->setText(QStringLiteral("SIM"));
    ++m_count;
    return true;
}

void Vet_Fichas::AdicionaItem(int listRow)
{
    if (guideIsFull())
        return;
    // An item with no code is passed over silently; the code is what the barcode is drawn from.
    if (listRow < 0 || listRow >= m_items.size() || m_items[listRow].code.isEmpty())
        return;
    if (m_items[listRow].billed
        && MsgBox(QStringLiteral("O Item já consta como cobrado.\r\nAdiciona novamente ?"), vbQuestion | vbYesNo, kAtencao)
            != vbYes)
        return;
    billItem(listRow);
}

void Vet_Fichas::AdicionaTodos()
{
    for (int r = 0; r < m_items.size(); ++r) {
        // Checked before each item: with ten listed and an empty guide, eight are billed and the
        // ninth brings the message.
        if (guideIsFull())
            return;
        // Stops at the first item not billed; billItem may have reloaded the list, and r would
        // then point into different items.
        if (!billItem(r))
            return;
    }
}

// ---- total, print and close ---------------------------------------------------------------------

// A guide not printed (the chooser cancelled, or a print that failed) is back as it was: its total
// taken off and its list shown, to add items and print again.
void Vet_Fichas::totalizar()
{
    setFixedWidth(kNarrowWidth);
    // m_row and m_total are only read here, so after a cancelled print the next item takes the row
    // where the total had been.
    const int y = m_row;
    const double total = m_total;
    m_sheet->draw([y, total](QPainter& p) {
        p.setPen(Qt::black);
        p.drawLine(10, y, 500, y);
        p.setFont(courier(11, true));
        textAt(p, 300, y, QStringLiteral("TOTAL"));
        textAt(p, 400, y, QStringLiteral(" R$ ") + Format(total, QStringLiteral("0.00")));
    });
    // Takes back the last drawing, which must still be the total: nothing else may be drawn on the
    // sheet until the guard is dismissed.
    auto notPrinted = qScopeGuard([this] {
        m_sheet->takeBackLast();
        setFixedWidth(kWideWidth);
    });
    if (!chooseClinicPrinter(this)) {
        MsgBox(QStringLiteral("Impressão Cancelada pelo Usuario"), vbCritical, QStringLiteral("Impressão"));
        return;
    }
    // Refreshes the header labels right before the window is printed.
    showPet();
    printClinicWindow(this, QStringLiteral("Guia de Pagamento"), chosenCopies());
    // Reached only when printing returned normally; an exception from it leaves the guard active
    // and the guide is restored.
    notPrinted.dismiss();
    MsgBox(QStringLiteral("FECHAMENTO DE CONTA REALIZADO COM SUCESSO. AGUARDE IMPRESSÃO"), vbOKOnly, QStringLiteral("FECHAMENTO"));
    accept();
}

void Vet_Fichas::fecharSemImprimir()
{
    // Asks only when the total is not zero. Closing undoes no billing: items already drawn stay
    // marked.
    if (m_total != 0
        && MsgBox(QStringLiteral("Confirma fechamento da ficha sem imprimir ?"), vbQuestion | vbYesNo, kAtencao) != vbYes)
        return;
    accept();
}

} // namespace faunora
