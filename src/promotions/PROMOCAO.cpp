/*
 * Keeps the promotion register's screen: a list on top of one record whose boxes are locked until
 * NOVO or a double-click on a row opens them. The window title is the state, so Novo and
 * CarregaLinha write the titles that state() reads back, and Salvar inserts or updates by it. What
 * is typed leaves through fields(), and refuse() shows the outcomes that stop an insert, an update
 * or a poster mark. A hidden id box names the stored promotion that update, delete and poster mark
 * work on. The type box drives the argument boxes through AplicaTipo, which also brings in prices
 * from the product search.
 */
#include "promotions/PROMOCAO.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/SaveKey.h"
#include "core/Version.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "promotions/PromotionImport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

namespace faunora {

namespace {

// These two titles are written by Novo and CarregaLinha and compared letter by letter in state();
// a title for another purpose must differ from both, or SALVAR would insert or update by it.
const QString kNova = QStringLiteral("NOVA PROMOÇÃO");
const QString kEdita = QStringLiteral("EDITA PROMOÇÃO");
const QString kTitulo = QStringLiteral("PROMOÇÃO");
const QColor kYellow(255, 255, 0);

// The widths of the original, with room for whole dates, types and prices in today's font (the
// description gives up the room, so the list still fits the grid's width); IMAGEM was one pixel wide
// and stays out of sight.
const FlexColumn kColumns[] = {
    {"ID", 550},    {"COD", 650},          {"DESCRICAO", 3900},  {"TIPO", 1300}, {"ARG1", 1000}, {"ARG2", 1000},
    {"ARG3", 1000}, {"DATA INICIO", 1300}, {"DATA FINAL", 1300}, {"EXIBE", 650}, {"IMAGEM", 0}, {"LOJAS", 2500},
};

// Positions are in twips. A caption ends at 120 + 2400 = 2520, which leaves 120 before the boxes
// at 2640; rows 330 apart with boxes 300 high leave 30 between them.
constexpr int kLabelLeft = 120, kLabelWidth = 2400, kBoxLeft = 2640, kRowHeight = 330;
constexpr int kStoreLeft = 7920, kStoreWidth = 2460;

// A line box turns read-only instead of disabled, so its text can still be selected and copied
// while the record is locked; combo, check boxes and buttons are disabled.
void setLocked(QWidget* w, bool locked)
{
    if (auto* box = qobject_cast<QLineEdit*>(w))
        box->setReadOnly(locked);
    else
        w->setEnabled(!locked);
}

// The promotional price: the sale price times the factor, when both are numbers.
std::optional<QString> promotionalPrice(const QString& preco, const QString& fator)
{
    // If either text is no number there is no price, and the caller leaves ARG2 as it was. A sale
    // price of 10 with a factor of 0.5 gives 5 before priceText words it.
    const std::optional<DecimalText> p = readNumberBR(preco), f = readNumberBR(fator);
    if (!p || !f)
        return std::nullopt;
    return priceText(p->value * f->value);
}

} // namespace

PROMOCAO::PROMOCAO(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PROMOCAO"));
    setFixedSize(twips(15500), twips(10260));
    buildRecordFields();
    buildStoreBoxes();
    buildActions();
    m_list = makeFlexGrid(this, QStringLiteral("Flex1"), kColumns, twipsRect(120, 4620, 15260, 5520));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &PROMOCAO::CarregaLinha);
    // The list, both filters and the type box must exist by now, since Atualiza reads or fills
    // them; the record then starts locked because nothing is loaded yet.
    Atualiza();
    lockRecord(true);
}

// Places the caption by the box: its left edge is the box's left minus the caption's width and a
// gap of 120. FINAL, at 6180 with a caption of 1200, has its caption from 4860 to 6060, clear of
// the INICIO box that ends at 4140.
QLineEdit* PROMOCAO::field(const char* caption, const char* name, int top, int left, int width, int limit,
                           int labelWidth)
{
    QLabel* label = makeLabel(this, QString::fromUtf8(caption));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(twipsRect(left - labelWidth - 120, top, labelWidth, 300));
    QLineEdit* box = makeBox(this, QString::fromLatin1(name), limit);
    box->setGeometry(twipsRect(left, top, width, 300));
    selectAllOnFocus(box);
    return box;
}

void PROMOCAO::buildRecordFields()
{
    m_codigo = field("CODIGO DO PRODUTO:", "TXT_CODIGO", 120, kBoxLeft, 4440, 0);
    m_pesquisa = makeButton(this, QStringLiteral("Command1"), QStringLiteral("..."));
    m_pesquisa->setGeometry(twipsRect(7140, 120, 540, 300));
    connect(m_pesquisa, &QPushButton::clicked, this, &PROMOCAO::EscolheProduto);
    m_descricao = field("DESCRIÇÃO:", "TXT_DESCRICAO", 120 + kRowHeight * 1, kBoxLeft, 5040, 120);

    QLabel* tipo = makeLabel(this, QStringLiteral("TIPO PROMOÇÃO:"));
    tipo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tipo->setGeometry(twipsRect(kLabelLeft, 120 + kRowHeight * 2, kLabelWidth, 300));
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("Combo1"));
    m_tipo->setEditable(true);
    // Enter on a typed text must not add it to the list, which holds just the codes from
    // promotionTypes().
    m_tipo->setInsertPolicy(QComboBox::NoInsert);
    // Tipo holds 20 characters.
    setTypingLimit(m_tipo->lineEdit(), 20);
    m_tipo->setGeometry(twipsRect(kBoxLeft, 120 + kRowHeight * 2, 2040, 300));
    // This signal comes for typing, for a choice from the list and for changes made by code alike;
    // code that fills the box blocks it and calls AplicaTipo itself where it is wanted.
    connect(m_tipo, &QComboBox::currentTextChanged, this, &PROMOCAO::AplicaTipo);
    // The type's wording takes two lines where it needs them, beside the short argument boxes.
    m_template = makeLabel(this, QStringLiteral(" "), QStringLiteral("LBL_PROMOCAO"));
    m_template->setGeometry(twipsRect(4800, 120 + kRowHeight * 2, 2940, 300 + kRowHeight));
    m_template->setWordWrap(true);
    m_template->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const char* const argNames[] = {"TXT_ARG1", "TXT_ARG2", "TXT_ARG3"};
    const int argWidths[] = {1500, 1500, 3000};
    for (int i = 0; i < 3; ++i) {
        const int top = 120 + kRowHeight * (3 + i);
        m_argCaptions[i] = makeLabel(this, QString(), QStringLiteral("LBL_ARG%1").arg(i + 1));
        m_argCaptions[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_argCaptions[i]->setGeometry(twipsRect(kLabelLeft, top, kLabelWidth, 300));
        m_args[i] = makeBox(this, QString::fromLatin1(argNames[i]), 60);
        m_args[i]->setGeometry(twipsRect(kBoxLeft, top, argWidths[i], 300));
        selectAllOnFocus(m_args[i]);
    }
    m_inicio = field("INICIO:", "TXT_INICIO", 120 + kRowHeight * 6, kBoxLeft, 1500, 10);
    m_final = field("FINAL:", "TXT_FINAL", 120 + kRowHeight * 6, 6180, 1500, 10, 1200);
    m_exibe = new QCheckBox(QStringLiteral("Exibe na Tela"), this);
    m_exibe->setObjectName(QStringLiteral("chk_EXIBE"));
    m_exibe->setGeometry(twipsRect(kBoxLeft, 120 + kRowHeight * 7, 2000, 300));
    // The sale price comes from the product search. lockRecord leaves this box out, so unlocking
    // the record does not make it open to typing.
    m_preco = field("VENDA:", "TXT_PRECO", 120 + kRowHeight * 8, kBoxLeft, 1500, 12);
    m_preco->setReadOnly(true);
    m_fator = field("FATOR:", "TXT_FATOR", 120 + kRowHeight * 8, 6180, 1500, 10, 1200);
    // With a factor of 1 the promotional price starts out equal to the sale price.
    m_fator->setText(QStringLiteral("1"));
    // A new factor only reprices the promotional price: the other arguments stay as typed.
    connect(m_fator, &QLineEdit::textEdited, this, &PROMOCAO::fillPromotionalPrice);

    // Two hidden boxes carry the screen's memory: the id of the loaded promotion, and the list row
    // it was opened from, which RegistraCartaz paints.
    m_id = makeBox(this, QStringLiteral("txt_id"));
    m_row = makeBox(this, QStringLiteral("txt_row"));
    m_id->hide();
    m_row->hide();
}

void PROMOCAO::buildStoreBoxes()
{
    for (int n = 0; n < kRegisterStores; ++n) {
        m_lojas[n] = new QCheckBox(registerStoreCaption(n), this);
        m_lojas[n]->setObjectName(QStringLiteral("CHK_LOJA(%1)").arg(n));
        // Stores run down the columns, eight to a column: store 10 goes to column 1, row 2, at
        // left 7920 + 2460 = 10380 and top 120 + 660 = 780. The index n is also the store's place
        // in PromotionFields and in the stored store list.
        m_lojas[n]->setGeometry(twipsRect(kStoreLeft + (n / 8) * kStoreWidth, 120 + (n % 8) * kRowHeight, kStoreWidth - 60, 300));
    }
}

void PROMOCAO::buildActions()
{
    const struct {
        const char* name;
        const char* caption;
        void (PROMOCAO::*action)();
    } buttons[] = {
        {"CMD_NOVO", "NOVO", &PROMOCAO::Novo},
        {"CMD_SALVAR", "SALVAR", &PROMOCAO::Salvar},
        {"CMD_EXCLUIR", "EXCLUIR", &PROMOCAO::Excluir},
        {"CMD_CARTAZ", "CARTAZ FEITO", &PROMOCAO::RegistraCartaz},
        {"cmd_SMS", "SMS", nullptr},
        {"CMD_IMPORTAR", "IMPORTAR PLANILHA", &PROMOCAO::ImportaPlanilha},
        {"CMD_DOWNLOAD", "MODELO DA PLANILHA", &PROMOCAO::BaixaModelo},
    };
    for (int i = 0; i < int(std::size(buttons)); ++i) {
        QPushButton* b = makeButton(this, QString::fromLatin1(buttons[i].name), QString::fromUtf8(buttons[i].caption));
        // Buttons stand 2180 apart and are 2100 wide; the seventh starts at 13200 and ends at
        // 15300, inside the window's 15500, so an eighth would not fit this row.
        b->setGeometry(twipsRect(120 + i * 2180, 3240, 2100, 480));
        // An entry without a method is the one that opens another screen, so it gets a lambda in
        // place of a member pointer.
        if (buttons[i].action)
            connect(b, &QPushButton::clicked, this, buttons[i].action);
        else
            connect(b, &QPushButton::clicked, this, [this] { openScreenModal(QStringLiteral("SMS_ENVIO"), this); });
    }
    m_ativa = new QCheckBox(QStringLiteral("Apenas Promoções Ativas"), this);
    m_ativa->setObjectName(QStringLiteral("chk_ativa"));
    m_ativa->setGeometry(twipsRect(120, 4200, 3600, 300));
    m_data = new QCheckBox(QStringLiteral("Ordena por Data Inicio"), this);
    m_data->setObjectName(QStringLiteral("chk_data"));
    m_data->setGeometry(twipsRect(3900, 4200, 3600, 300));
    // clicked comes from the user's hand and not from setChecked, so ticking a filter in code
    // would need its own call to Atualiza.
    for (QCheckBox* filter : {m_ativa, m_data})
        connect(filter, &QCheckBox::clicked, this, &PROMOCAO::Atualiza);
}

// Any other title counts as Browse, among them the one with the version from Atualiza and the one
// afterSave leaves.
PROMOCAO::State PROMOCAO::state() const
{
    if (windowTitle() == kNova)
        return State::New;
    if (windowTitle() == kEdita)
        return State::Edit;
    return State::Browse;
}

// Reloads the list and empties the type box. The new title also ends New or Edit, so callers that
// want another title must set it after this call.
void PROMOCAO::Atualiza()
{
    setWindowTitle(nomeLive + QStringLiteral(" - Versão: ") + kProgramVersion.text() + QStringLiteral("  -  Promoções "));
    const QList<RegisterRow> rows = listRegisterPromotions(m_ativa->isChecked(), m_data->isChecked(), Hoje());
    // Going through zero rows deletes the old items with their colours; otherwise a cell that the
    // new row does not fill would keep its former text.
    m_list->setRowCount(0);
    m_list->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].cells.size(); ++c)
            m_list->setItem(r, c, new QTableWidgetItem(rows[r].cells[c]));
        // Posters already made are marked just in the list of active promotions; with the filter
        // off the rows stay plain.
        if (m_ativa->isChecked() && rows[r].cartaz)
            paintRow(r);
    }
    // Clearing and refilling would fire currentTextChanged, as the first item added to an empty
    // combo becomes the current one, and AplicaTipo could then put prices into the arguments. As
    // it does not run here, the wording is blanked by hand below.
    const QSignalBlocker quiet(m_tipo);
    m_tipo->clear();
    for (const PromotionType& t : promotionTypes())
        m_tipo->addItem(QLatin1String(t.code));
    m_tipo->setCurrentIndex(-1);
    m_tipo->clearEditText();
    m_template->setText(QStringLiteral(" "));
}

// Colours the items present in the row; the colour lives in them, so the next Atualiza drops it
// unless the reloaded row earns it again.
void PROMOCAO::paintRow(int row)
{
    for (int c = 0; c < m_list->columnCount(); ++c) {
        if (QTableWidgetItem* item = m_list->item(row, c))
            item->setBackground(kYellow);
    }
}

void PROMOCAO::lockRecord(bool locked)
{
    // Sale price and factor are not in this list and keep their own state. The element type is
    // spelled out because the pointers are of different widget classes.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pesquisa, m_tipo, m_id, m_codigo, m_descricao, m_args[0],
                                                      m_args[1], m_args[2], m_inicio, m_final, m_exibe})
        setLocked(w, locked);
    for (QCheckBox* loja : m_lojas)
        setLocked(loja, locked);
}

void PROMOCAO::Novo()
{
    setWindowTitle(kNova);
    // The key is made once per NOVO and not in Salvar, so pressing SALVAR again after a refusal or
    // a failure sends the same key with the same record.
    m_chaveGravacao = newSaveKey();
    // With no id in the box, EXCLUIR and CARTAZ FEITO have no stored promotion to act on while a
    // new one is typed. Arguments and dates are not touched here and keep what they held.
    m_id->clear();
    m_codigo->clear();
    m_descricao->clear();
    lockRecord(false);
    for (QCheckBox* loja : m_lojas)
        loja->setChecked(true);
    m_exibe->setChecked(true);
    m_codigo->setFocus();
}

void PROMOCAO::setType(const QString& tipo)
{
    {
        // With the signal blocked AplicaTipo runs exactly once, by the call below. Left to the
        // signal it would not run at all when the text is the one already shown, and with both it
        // would run twice.
        const QSignalBlocker quiet(m_tipo);
        m_tipo->setCurrentText(tipo);
    }
    AplicaTipo();
}

// Fits the argument boxes to the chosen type. A text that matches no type, as while typing, blanks
// the wording and leaves captions and boxes as the last known type set them.
void PROMOCAO::AplicaTipo()
{
    m_template->setText(QStringLiteral(" "));
    const PromotionType* type = findPromotionType(m_tipo->currentText());
    if (!type)
        return;
    m_template->setText(QString::fromUtf8(type->caption));
    for (int i = 0; i < 3; ++i) {
        // An argument without a caption is one the type does not use. Hiding its box does not
        // empty it, and fields() still reads its text.
        const bool shown = type->arguments[i] != nullptr;
        m_argCaptions[i]->setText(shown ? QString::fromUtf8(type->arguments[i]) : QString());
        m_argCaptions[i]->setVisible(shown);
        m_args[i]->setVisible(shown);
    }
    // This fill has no check for Edit, so code that loads a stored promotion must set the
    // arguments after the type.
    if (type->fill == PromotionFill::SaleAndPromotional)
        m_args[0]->setText(shownPrice(m_preco->text()));
    fillPromotionalPrice();
}

// The sale price times the factor into ARG2, for the types that take it, outside the Edit state.
void PROMOCAO::fillPromotionalPrice()
{
    const PromotionType* type = findPromotionType(m_tipo->currentText());
    // In Edit the stored ARG2 must survive a change of type or factor, so repricing stands down
    // there.
    if (!type || type->fill == PromotionFill::Nothing || state() == State::Edit)
        return;
    if (const std::optional<QString> price = promotionalPrice(m_preco->text(), m_fator->text()))
        m_args[1]->setText(*price);
}

void PROMOCAO::EscolheProduto()
{
    // A negative result or an empty first slot means no product was chosen, and the record stays
    // as it was. The search hands over its choice in the shared Parametro slots: code, description
    // and, in slot 3, the price.
    if (openScreenModal(QStringLiteral("Pesquisa_Produto"), this) < 0 || Parametro[0].toString().isEmpty())
        return;
    m_codigo->setText(Parametro[0].toString());
    m_descricao->setText(Parametro[1].toString());
    m_preco->setText(shownPrice(Parametro[3]));
    m_descricao->setFocus();
    // Comes after the price is in its box, since AplicaTipo and the repricing it ends with read it
    // from there.
    AplicaTipo();
}

PromotionFields PROMOCAO::fields() const
{
    // The values go in by position and must follow the order of PromotionFields; most are strings,
    // so two swapped ones would still compile. The empty braces are the stores, filled by the
    // loop.
    PromotionFields f{m_codigo->text(), m_descricao->text(), m_tipo->currentText(), m_args[0]->text(),
                      m_args[1]->text(), m_args[2]->text(), m_inicio->text(), m_final->text(),
                      m_exibe->isChecked(), {}, m_chaveGravacao};
    for (int n = 0; n < kRegisterStores; ++n)
        f.lojas[n] = m_lojas[n]->isChecked();
    return f;
}

// True means stop: the message has been shown and the caller returns at once, with state and typed
// text kept so that the user can correct and save again.
bool PROMOCAO::refuse(const RegisterOutcome& outcome)
{
    if (!outcome.ok)
        MsgBox(outcome.message, vbOKOnly + vbExclamation, kTitulo);
    return !outcome.ok;
}

void PROMOCAO::Salvar()
{
    const State now = state();
    if (now == State::New) {
        // The normalised codes are put back into the box first, because fields() reads the box;
        // the user also sees the text that is saved.
        m_codigo->setText(normaliseCodeText(m_codigo->text()));
        const RegisterOutcome outcome = insertPromotions(fields());
        if (refuse(outcome))
            return;
        // An outcome that is ok may still carry a text of its own, which then takes the place of
        // the standard one.
        MsgBox(outcome.message.isEmpty() ? QStringLiteral("PROMOÇÃO INCLUIDA COM SUCESSO!") : outcome.message,
               vbOKOnly + vbInformation, kTitulo);
    } else if (now == State::Edit) {
        const std::optional<int> id = wholeNumber(m_id->text());
        if (!id)
            return;
        if (refuse(updatePromotion(*id, fields())))
            return;
        MsgBox(QStringLiteral("PROMOÇÃO ATUALIZADA COM SUCESSO!"), vbOKOnly + vbInformation, kTitulo);
    }
    afterSave();
}

void PROMOCAO::afterSave()
{
    Atualiza();
    lockRecord(true);
    // Last, because Atualiza writes its own title; this one too reads as Browse.
    setWindowTitle(QStringLiteral("Cadastro Promoção"));
}

void PROMOCAO::CarregaLinha(int row, int column)
{
    const QTableWidgetItem* cell = m_list->item(row, 0);
    if (!cell)
        return;
    // A copy of the text, because Atualiza below deletes the item it came from and the message
    // still needs the id.
    const QString id = cell->text();
    if (column == 0) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(id);
        MsgBox(QStringLiteral("Codigo ") + id + QStringLiteral(" Copiado para Area de Transferencia"), vbOKOnly,
               QStringLiteral("CTRL+C"));
    }
    m_row->setText(QString::number(row));
    // Edit is set before the boxes are filled: showStored sets the type, which ends in
    // fillPromotionalPrice, and that holds back in Edit.
    setWindowTitle(kEdita);
    const std::optional<int> number = wholeNumber(id);
    // Empty both for an id that is no whole number and for a promotion that could not be found, so
    // one branch handles the two.
    const std::optional<StoredPromotion> p = number ? loadPromotion(*number) : std::nullopt;
    if (!p) {
        // What the boxes held belongs to another promotion: a save must not write it over this one's id.
        Atualiza();
        clearRecord();
        lockRecord(true);
        MsgBox(promotionGoneText(id, QStringLiteral("A lista foi atualizada.")), vbOKOnly + vbExclamation, kTitulo);
        return;
    }
    showStored(*p);
    lockRecord(false);
    // lockRecord opened the search button too; a product chosen there would overwrite the code and
    // description of the stored promotion.
    setLocked(m_pesquisa, true);
}

void PROMOCAO::showStored(const StoredPromotion& p)
{
    m_id->setText(p.id);
    m_codigo->setText(p.codigo);
    m_descricao->setText(p.descricao);
    // The type goes before the arguments: AplicaTipo may write the sale price left in the box into
    // ARG1, and the stored values below then replace it.
    setType(p.tipo);
    m_args[0]->setText(p.arg1);
    m_args[1]->setText(p.arg2);
    m_args[2]->setText(p.arg3);
    m_inicio->setText(p.inicio);
    m_final->setText(p.final);
    m_exibe->setChecked(p.exibe);
    for (int n = 0; n < kRegisterStores; ++n)
        m_lojas[n]->setChecked(storeListHas(p.loja, n));
}

void PROMOCAO::Excluir()
{
    const std::optional<int> id = wholeNumber(m_id->text());
    if (!id)
        return;
    deletePromotion(*id);
    MsgBox(QStringLiteral("Registro Excluido"), vbOKOnly + vbCritical, QStringLiteral("Excluir"));
    Atualiza();
    // Drops the deleted id as well, so a second EXCLUIR finds nothing to delete.
    clearRecord();
}

void PROMOCAO::clearRecord()
{
    for (QLineEdit* box : {m_id, m_codigo, m_descricao, m_args[0], m_args[1], m_args[2], m_inicio, m_final})
        box->clear();
    // Set through setType, so that captions and visible argument boxes match the type shown.
    setType(QStringLiteral("PAGLEV"));
    for (QCheckBox* loja : m_lojas)
        loja->setChecked(false);
}

void PROMOCAO::RegistraCartaz()
{
    const std::optional<int> id = wholeNumber(m_id->text());
    if (!id)
        return;
    if (refuse(markPosterMade(*id)))
        return;
    MsgBox(QStringLiteral("Cartaz Registrado com Sucesso"), vbOKOnly + vbInformation, QStringLiteral("Cartaz"));
    // The remembered row may lie past the end of a list reloaded since: row 12 is skipped when 5
    // rows are left. Painting the row directly avoids a reload, which would end Edit.
    if (const std::optional<int> row = wholeNumber(m_row->text()); row && *row < m_list->rowCount())
        paintRow(*row);
}

void PROMOCAO::ImportaPlanilha()
{
    FileDialogCall call;
    call.title = QStringLiteral("Importar Planilha de Promoções");
    call.folder = programFolder();
    call.filter = QStringLiteral("Planilhas (*.xls)");
    const QString path = chooseOpenFile(this, call);
    if (path.isEmpty())
        return;
    // The same file again (unchanged since) after an import whose answer was lost is the same import.
    const QFileInfo file(path);
    const QString key = m_chaveImportacao.keyFor(
        {file.absoluteFilePath(), QString::number(file.size()), file.lastModified().toString(Qt::ISODateWithMs)});
    const ImportOutcome outcome =
        importPromotionWorkbook(path, [this](const QString& descricao) { setWindowTitle(descricao); }, key);
    if (!outcome.ok) {
        MsgBox(outcome.message, vbOKOnly + vbCritical, QStringLiteral("Importação Via Planilha"));
        return;
    }
    // Reached after a successful import alone; a refusal returns earlier and leaves the key
    // pending for another try with the unchanged file.
    m_chaveImportacao.done();
    MsgBox(outcome.message.isEmpty() ? QStringLiteral("Atualização concluida!") : outcome.message, vbOKOnly);
}

void PROMOCAO::BaixaModelo()
{
    FileDialogCall call;
    call.save = true;
    call.title = QStringLiteral("Salvar Modelo da Planilha");
    call.folder = programFolder();
    call.proposedName = QStringLiteral("PlanilhaPromocao.xls");
    call.filter = QStringLiteral("Planilhas (*.xls)");
    const QString path = chooseSaveFile(this, call, QStringLiteral("xls"));
    if (path.isEmpty())
        return;
    QString cause;
    // The download writes its reason into cause, which the failure message shows after its own
    // text.
    if (Baixa_Planilha(path, promotionTemplateUrl(), &cause))
        MsgBox(QStringLiteral("Download realizado com Sucesso"), vbOKOnly,
               QStringLiteral("Bichomundo - Importação Via Planilhas"));
    else
        MsgBox(QStringLiteral("Falha ao Salvar Planilha de Promocoes: ") + cause, vbOKOnly + vbCritical,
               QStringLiteral("Bichomundo - Importação Via Planilha"));
}

} // namespace faunora
