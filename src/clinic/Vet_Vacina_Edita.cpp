/*
 * Shows one ledger row in boxes built from a field table and changes it through the ledger
 * functions, using the item copied at construction to find the row. Those functions report when
 * the row is gone, and closeGone() then ends the dialog. "Editar" only unlocks boxes and reveals
 * "Salvar"; nothing is written until that is pressed. A successful save, deletion or cancelled
 * notice closes with accept, while recording a notice leaves the editor open and reloads the
 * notice boxes.
 */
#include "clinic/Vet_Vacina_Edita.h"

#include "clinic/ClinicFiles.h"
#include "clinic/ClinicWidgets.h"
#include "clinic/ItemLedger.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QLabel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace faunora {

namespace {

struct EditorField {
    // Used three ways: as the column in the SELECT, as the key in m_boxes and, after "txt_", as
    // the box's object name.
    const char* column;
    const char* label;
    // Read by onEditar() alone; the boxes all start read-only, whatever stands here.
    bool editable;
};
// The three editable columns are the three that onSalvar() hands over. Marking another one
// editable would let the user type a change that is not saved. The order is the order of the rows
// on the screen.
const EditorField kFields[] = {
    {"VAC_DATA", "Data", true},
    {"VAC_DESCRICAO", "Descrição", false},
    {"VAC_OBS", "Obs", true},
    {"VAC_USUARIO", "Responsavel pelo Procedimento", false},
    {"VAC_PROXIMA", "Repetir em", true},
    {"VAC_AVISADO", "Avisado", false},
    {"VAC_AVISADO_COMO", "Modo Aviso", false},
    {"VAC_AVISADO_USUARIO", "Responsavel pelo Aviso", false},
    {"VAC_AVISADO_DATA", "Data Aviso", false},
    {"VAC_AVISADO_HORA", "Hora Aviso", false},
};
// These must also appear in kFields: load() uses the box of each column without checking that
// there is one.
const QStringList kNoticeColumns = {QStringLiteral("VAC_AVISADO"), QStringLiteral("VAC_AVISADO_COMO"),
                                    QStringLiteral("VAC_AVISADO_USUARIO"), QStringLiteral("VAC_AVISADO_DATA"),
                                    QStringLiteral("VAC_AVISADO_HORA")};

bool isDayColumn(const QString& column)
{
    return column == QLatin1String("VAC_DATA") || column == QLatin1String("VAC_PROXIMA")
        || column == QLatin1String("VAC_AVISADO_DATA");
}

} // namespace

Vet_Vacina_Edita::Vet_Vacina_Edita(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vet_Vacina_Edita"));
    setWindowTitle(QStringLiteral("Edita Procedimento                    PRESSIONE [ESC] PARA SAIR"));
    // A copy, so loading, saving and deleting keep to the row the editor was opened on.
    m_item = currentClinicItem();

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    QStringList columns;
    for (const EditorField& f : kFields) {
        const QString column = QString::fromLatin1(f.column);
        QLineEdit* box = makeBox(this, QStringLiteral("txt_%1").arg(column));
        box->setReadOnly(true);
        box->setMinimumWidth(column == QLatin1String("VAC_DESCRICAO") || column == QLatin1String("VAC_OBS") ? 360 : 160);
        selectAllOnFocus(box);
        paintBackground(box, kClinicFieldGrey);
        m_boxes.insert(column, box);
        // Collected in table order for the first load, which reads the row with a single query.
        columns << column;
        grid->addWidget(makeLabel(this, QString::fromUtf8(f.label)), row, 0);
        grid->addWidget(box, row++, 1);
    }
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        void (Vet_Vacina_Edita::*action)();
    } specs[] = {
        {"cmd_EDITAR", "Editar", &Vet_Vacina_Edita::onEditar},
        {"cmd_SALVAR", "Salvar", &Vet_Vacina_Edita::onSalvar},
        {"cmd_EXCLUIR", "Excluir", &Vet_Vacina_Edita::onExcluir},
        {"cmd_CANCELAR_AVISO", "Cancelar Aviso", &Vet_Vacina_Edita::onCancelarAviso},
        {"cmd_AVISAR", "Avisar Agora", &Vet_Vacina_Edita::onAvisar},
    };
    for (const auto& s : specs) {
        QPushButton* b = makeButton(this, QString::fromLatin1(s.name), QString::fromUtf8(s.caption));
        connect(b, &QPushButton::clicked, this, s.action);
        buttons->addWidget(b);
        // These two buttons are kept because their state changes later: one is hidden until
        // "Editar", the other is disabled once a notice exists. Renaming them in the table alone
        // would leave the pointers null for the calls below.
        if (QLatin1String(s.name) == QLatin1String("cmd_SALVAR"))
            m_salvar = b;
        if (QLatin1String(s.name) == QLatin1String("cmd_AVISAR"))
            m_avisar = b;
    }
    QPushButton* cancel = makeButton(this, QStringLiteral("cmd_CANCELAR"), QStringLiteral("CANCELAR"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_salvar->hide();

    load(columns);
    // Has to follow load(), since it reads the flag from the box: "S" means the client has already
    // been told, and the button is disabled.
    m_avisar->setEnabled(m_boxes.value(QStringLiteral("VAC_AVISADO"))->text() != QLatin1String("S"));
    installKeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Escape)
            return false;
        reject();
        return true;
    });
}

// Fills the boxes of the given columns from the stored row and tells whether the row was found.
// The query lists the columns in the same order, so one index serves both the value and the box.
bool Vet_Vacina_Edita::load(const QStringList& columns)
{
    LocalDb db(kClinicHistory);
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM VACINAS WHERE %2").arg(columns.join(QLatin1Char(',')), shownItemCondition()),
                           shownItemValues(m_item));
    const bool found = q.next();
    for (int i = 0; i < columns.size(); ++i) {
        // With no row the value is empty, so the boxes are cleared instead of keeping old text.
        const QVariant v = found ? q.value(i) : QVariant();
        m_boxes.value(columns[i])->setText(isDayColumn(columns[i]) ? clinicDay(v) : v.toString());
    }
    return found;
}

bool Vet_Vacina_Edita::showNotice() { return load(kNoticeColumns); }

// The row is no longer the one the list showed: nothing was written.
void Vet_Vacina_Edita::closeGone()
{
    MsgBox(itemGoneText(), vbExclamation, QStringLiteral("Atenção"));
    reject();
}

void Vet_Vacina_Edita::onEditar()
{
    for (const EditorField& f : kFields) {
        if (!f.editable)
            continue;
        QLineEdit* box = m_boxes.value(QString::fromLatin1(f.column));
        box->setReadOnly(false);
        paintBackground(box, Qt::white);
    }
    m_salvar->show();
}

void Vet_Vacina_Edita::onSalvar()
{
    switch (saveItemChange(m_item, m_boxes.value(QStringLiteral("VAC_DATA"))->text(), m_boxes.value(QStringLiteral("VAC_OBS"))->text(),
                           m_boxes.value(QStringLiteral("VAC_PROXIMA"))->text())) {
    case ItemChange::BadDay:
        // The dialog stays open with the typed text, so the user can correct the day and save
        // again.
        MsgBox(QStringLiteral("Data inválida. Utilize o formato dd/mm/aaaa."), vbExclamation, QStringLiteral("Atenção"));
        m_boxes.value(QStringLiteral("VAC_DATA"))->setFocus();
        return;
    case ItemChange::Gone:
        closeGone();
        return;
    case ItemChange::Saved:
        accept();
        return;
    }
}

void Vet_Vacina_Edita::onExcluir()
{
    // Only an explicit yes goes on; any other answer leaves the row and the editor as they were.
    if (MsgBox(QStringLiteral("Confirma Exclusão do Registro"), vbQuestion | vbYesNo, QStringLiteral("Excluir")) != vbYes)
        return;
    if (!deleteItem(m_item)) {
        closeGone();
        return;
    }
    accept();
}

void Vet_Vacina_Edita::onCancelarAviso()
{
    if (MsgBox(QStringLiteral("Confirma cancelamento do Aviso ?"), vbQuestion | vbYesNo, QStringLiteral("Excluir")) != vbYes)
        return;
    // Acts on the stored row directly, so text typed after "Editar" but not saved is dropped when
    // the dialog closes.
    if (!cancelNotice(m_item)) {
        closeGone();
        return;
    }
    accept();
}

// The notice dialog says so itself when the row has gone; the editor then closes.
void Vet_Vacina_Edita::onAvisar()
{
    // The notice dialog takes its row from the shared current item, not from m_item. The reload
    // comes after the modal call returns, and also runs after a cancelled notice, where it shows
    // the stored values again.
    openScreenModal(QStringLiteral("Vet_Vacina_Avisa"), this);
    if (!showNotice())
        reject();
}

} // namespace faunora
