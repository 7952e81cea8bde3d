/*
 * Shows and edits the incidents of one member of staff through a single record set, m_list, which
 * the grid, the boxes and the buttons share. The constructor takes the member from Parametro,
 * builds the controls and calls reload(), which opens the list and fills the grid and boxes.
 * Choosing a grid row moves the record set, and showCurrent() copies that row into the boxes.
 * onNovo() and onEditar() open a pending row and switch to editing; onSalvar() or onCancelar()
 * ends it and returns to rest.
 */
#include "core/staff/Func_Ocorrencias.h"

#include "core/ProcessContext.h"
#include "core/screens/RecordSetModel.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/StaffRules.h"
#include "core/screens/TwoModeEditing.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/RecordSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace faunora {

namespace {

const QString kOcorrenciasTitle = QStringLiteral("REGISTRO DE OCORRENCIAS");

// Only the first ten characters are parsed, so "2008-03-05 00:00:00" is read as 2008-03-05. A null
// value gives an invalid QDate, which goes on to shortDate() as it is.
QString shownDate(const QVariant& iso) { return shortDate(QDate::fromString(iso.toString().left(10), Qt::ISODate)); }

// A typed time ("8:05", "08:05:30"); invalid when it is none.
QTime parseTypedTime(const QString& text)
{
    // A form must match the whole text: "8:05" fails the first and matches the second, with zero
    // seconds, while "25:10" matches neither. H takes one or two digits.
    for (const char* form : {"H:mm:ss", "H:mm"}) {
        const QTime t = QTime::fromString(text.trimmed(), QString::fromLatin1(form));
        if (t.isValid())
            return t;
    }
    return QTime();
}

} // namespace

// The chosen text is stored whole in TIPO, number included, so rewording an entry here leaves the
// rows already saved with the old wording.
const QStringList& incidentKinds()
{
    static const QStringList kinds{
        QStringLiteral("1-FALTA SEM ATESTADO"), QStringLiteral("2-ATESTADO MÉDICO"), QStringLiteral("3-CONVENIO MÉDICO"),
        QStringLiteral("4-MULTA TRANSITO"),     QStringLiteral("5-ADVERTENCIA"),     QStringLiteral("6-ATRASO"),
        QStringLiteral("7-FERIAS"),             QStringLiteral("8-OUTROS"),
    };
    return kinds;
}

Func_Ocorrencias::Func_Ocorrencias(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Func_Ocorrencias"));
    setWindowTitle(kOcorrenciasTitle);
    bool ok = false;
    // Text that is empty or not a number leaves ok false and m_codFunc null; reload() then looks
    // for code -1 and onNovo() does nothing.
    const qint64 code = Parametro[0].toString().trimmed().toLongLong(&ok);
    m_codFunc = ok ? QVariant(code) : QVariant();
    m_name = Parametro[1].toString();
    buildControls();
    reload();
}

// Defined here because the header only forward-declares RecordSet, and unique_ptr needs the
// complete type to delete it.
Func_Ocorrencias::~Func_Ocorrencias() = default;

// The incident's boxes and the kind list, bound to the current row.
QGridLayout* Func_Ocorrencias::buildFields()
{
    auto* fields = new QGridLayout;
    // Puts the label at the given row and its box right below, so each line of fields takes two
    // grid rows. The box is also registered with m_modes, which is told whether it may be edited.
    auto addLine = [&](const QString& name, const QString& label, int row, int col, bool editable) {
        QLineEdit* box = makeBox(this, name, editable ? 15 : 0);
        fields->addWidget(makeLabel(this, label), row, col);
        fields->addWidget(box, row + 1, col);
        m_modes->addField(box, editable);
        return box;
    };
    m_data = addLine(QStringLiteral("txtFields(0)"), QStringLiteral("DATA"), 0, 0, true);
    m_hora = addLine(QStringLiteral("txtFields(1)"), QStringLiteral("HORA"), 0, 1, true);
    m_cod = addLine(QStringLiteral("txtFields(2)"), QStringLiteral("CODIGO FUNCIONARIO"), 0, 2, false);
    m_nome = addLine(QStringLiteral("txtFields(3)"), QStringLiteral("NOME FUNCIONARIO"), 0, 3, false);
    fields->addWidget(makeLabel(this, QStringLiteral("TIPO")), 2, 0);
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("COMBO_OCORRENCIAS"));
    m_tipo->setEditable(true);
    // A kind outside the list may be typed, but it is not added to the choices.
    m_tipo->setInsertPolicy(QComboBox::NoInsert);
    m_tipo->addItems(incidentKinds());
    // Adding items to an empty combo box selects the first one; this clears it so that no kind
    // appears chosen by default.
    m_tipo->setCurrentIndex(-1);
    m_tipo->setEditText(QString());
    fields->addWidget(m_tipo, 3, 0, 1, 2);
    m_modes->addField(m_tipo);
    m_responsavel = addLine(QStringLiteral("txtFields(4)"), QStringLiteral("RESPONSAVEL"), 2, 2, false);
    fields->addWidget(makeLabel(this, QStringLiteral("DESCRIÇÃO")), 4, 0);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("txtFields(5)"));
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fields->addWidget(m_memo, 5, 0, 1, 4);
    m_modes->addField(m_memo);
    return fields;
}

QHBoxLayout* Func_Ocorrencias::buildButtons()
{
    auto* buttons = new QHBoxLayout;
    using B = ScreenButton<Func_Ocorrencias>;
    // The mode given with each button ties it to the state its handler expects: onSalvar() and
    // onCancelar() work on the pending row that onNovo() or onEditar() opened.
    const QList<QPushButton*> made = makeButtons<Func_Ocorrencias>(
        this, m_modes,
        {B{"cmdNOVO", "&Novo", &Func_Ocorrencias::onNovo, ButtonMode::Rest},
         B{"cmdEDITAR", "&Editar", &Func_Ocorrencias::onEditar, ButtonMode::Rest},
         B{"cmdSALVAR", "&Salvar", &Func_Ocorrencias::onSalvar, ButtonMode::Editing},
         B{"cmdCANCELAR", "&Cancelar", &Func_Ocorrencias::onCancelar, ButtonMode::Editing},
         B{"cmdAPAGAR", "&Apagar", &Func_Ocorrencias::onApagar, ButtonMode::Rest}});
    for (QPushButton* b : made)
        buttons->addWidget(b);
    QPushButton* search = makeButton(this, QStringLiteral("cmdPESQNome"), QStringLiteral("Pesquisar Conteudo"));
    search->setEnabled(false);
    buttons->addWidget(search);
    return buttons;
}

// The member's incidents, newest first; choosing a row shows it in the boxes (not while editing).
void Func_Ocorrencias::buildGrid()
{
    const QStringList columns{QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("RESPONSAVEL"),
                              QStringLiteral("TIPO"), QStringLiteral("MEMO")};
    m_model = new RecordSetModel(columns, columns, this);
    m_model->setFormatter([](const QString& field, const QVariant& v) {
        return field == QLatin1String("DATA") ? shownDate(v) : v.toString();
    });
    m_grid = makeGrid(this, m_model);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // m_list is still null while the controls are being built, and the row is -1 when the grid
        // loses its current row. While editing, a move would take the record set away from the
        // pending row.
        if (m_list && !m_modes->isEditing() && i.row() >= 0 && i.row() < m_list->recordCount()) {
            m_list->setAbsolutePosition(i.row());
            showCurrent();
        }
    });
    m_modes->addRestWidget(m_grid);
}

void Func_Ocorrencias::buildControls()
{
    // Must come first: the three build methods below register their widgets with it.
    m_modes = new TwoModeEditing(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildFields());
    layout->addLayout(buildButtons());
    layout->addWidget(makeLabel(this, QStringLiteral("EXISTENTES")));
    buildGrid();
    layout->addWidget(m_grid, 1);
}

void Func_Ocorrencias::reload()
{
    // The row id is read before m_list is replaced, so that showRecordSet() can be given the row
    // to return to; -1 stands for none.
    const qint64 current = hasCurrent() ? m_list->rowId() : -1;
    // ID settles the order of incidents with the same date and time, the later id first. Without a
    // member code the same query runs with -1.
    m_list = std::make_unique<RecordSet>(QStringLiteral("PONTO_2008"), QStringLiteral("OCORRENCIAS_FUNC"),
                                         QStringLiteral("COD_FUNC = ?"), QStringLiteral("DATA DESC, HORA DESC, ID DESC"),
                                         QVariantList{m_codFunc.isValid() ? m_codFunc : QVariant(-1)});
    showRecordSet(*m_list, m_model, m_grid, current);
    m_grid->resizeColumnsToContents(); // "001 - MARIA GERENTE" whole in its column
    // Called directly because an empty list brings no row change from the grid, and the boxes must
    // still be emptied.
    showCurrent();
}

bool Func_Ocorrencias::hasCurrent() const { return m_list && m_list->hasCurrent(); }

void Func_Ocorrencias::showCurrent()
{
    // A row being added may not count as current yet, so a pending edit is enough to read values.
    // With neither, each value is null and the boxes go blank.
    const bool current = hasCurrent() || (m_list && m_list->editMode() != RecordSet::EditMode::None);
    auto value = [&](const char* column) { return current ? m_list->value(QString::fromLatin1(column)) : QVariant(); };
    m_data->setText(shownDate(value("DATA")));
    m_hora->setText(value("HORA").toString());
    m_cod->setText(value("COD_FUNC").toString());
    m_nome->setText(value("NOME_FUNC").toString());
    // Set as text, not by index, so that a stored kind missing from the list still shows.
    m_tipo->setEditText(value("TIPO").toString());
    m_responsavel->setText(value("RESPONSAVEL").toString());
    m_memo->setPlainText(value("MEMO").toString());
}

// Expects addNew() or edit() to have been called, so that showCurrent() reads the pending row.
// Focus comes last, once the widget is in its editing state.
void Func_Ocorrencias::startEditing(QWidget* focus)
{
    m_modes->setEditing(true);
    showCurrent();
    focus->setFocus();
}

void Func_Ocorrencias::onNovo()
{
    if (!m_codFunc.isValid())
        return; // no member handed over
    m_list->addNew();
    // One reading of the clock serves both fields, so a row made around midnight cannot pair one
    // day's date with the other day's time.
    const QDateTime now = Agora();
    m_list->setValue(QStringLiteral("DATA"), now.date().toString(Qt::ISODate));
    m_list->setValue(QStringLiteral("HORA"), now.time().toString(QStringLiteral("HH:mm:ss")));
    // Code, name and RESPONSAVEL are written only here; onSalvar() leaves them alone, so a later
    // edit keeps the RESPONSAVEL set at creation.
    m_list->setValue(QStringLiteral("COD_FUNC"), m_codFunc);
    m_list->setValue(QStringLiteral("NOME_FUNC"), m_name);
    m_list->setValue(QStringLiteral("RESPONSAVEL"), Acesso[3].toString());
    startEditing(m_tipo);
}

void Func_Ocorrencias::onEditar()
{
    if (!hasCurrent())
        return;
    m_list->edit();
    startEditing(m_memo);
}

void Func_Ocorrencias::onSalvar()
{
    // Any field may be empty; a date or time that is typed must be one, or the order of the list breaks.
    const QDate date = parseTypedDate(m_data->text());
    // Both checks run before the first setValue(), so a refusal leaves the pending row untouched
    // and editing open.
    if (!m_data->text().trimmed().isEmpty() && !date.isValid()) {
        MsgBox(QStringLiteral("Data invalida."), vbInformation, kOcorrenciasTitle);
        m_data->setFocus();
        return;
    }
    const QTime time = parseTypedTime(m_hora->text());
    if (!m_hora->text().trimmed().isEmpty() && !time.isValid()) {
        MsgBox(QStringLiteral("Hora invalida."), vbInformation, kOcorrenciasTitle);
        m_hora->setFocus();
        return;
    }
    // Dates and times are stored zero-padded so that they sort correctly as text: "8:05" becomes
    // "08:05:00", which comes before "10:00:00". An empty box is stored as null.
    m_list->setValue(QStringLiteral("DATA"), date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant());
    m_list->setValue(QStringLiteral("HORA"), time.isValid() ? QVariant(time.toString(QStringLiteral("HH:mm:ss"))) : QVariant());
    m_list->setValue(QStringLiteral("TIPO"), m_tipo->currentText());
    m_list->setValue(QStringLiteral("MEMO"), m_memo->toPlainText());
    // The saved row becomes current, and reload() keeps it so; a row changed meanwhile is shown as it is.
    writeRowOrTell([this] { m_list->update(); }, kOcorrenciasTitle);
    // Editing ends before reload(), because the grid's handler ignores row changes while it is on.
    m_modes->setEditing(false);
    reload();
}

void Func_Ocorrencias::onCancelar()
{
    // The pending row is dropped first, so that showCurrent() puts back the stored values and not
    // the typed ones.
    m_list->cancelUpdate();
    m_modes->setEditing(false);
    showCurrent();
}

void Func_Ocorrencias::onApagar()
{
    if (!hasCurrent())
        return;
    if (MsgBox(QStringLiteral("CONFIRMA EXCLUSAO?"), vbYesNo + vbQuestion, QStringLiteral("EXCLUIR REGISTRO")) != vbYes)
        return;
    writeRowOrTell([this] { m_list->deleteCurrent(); }, QStringLiteral("EXCLUIR REGISTRO"));
    // Runs whether or not the deletion went through, so the grid shows what is really stored.
    reload();
}

} // namespace faunora
