/*
 * Shows one member's access flags as check boxes and saves them when the window closes. The
 * constructor builds the boxes, loads the flags into them and disables the master ones. Keys reach
 * handleKey from a focused check box through eventFilter and from elsewhere through keyPressEvent.
 * Closing goes through reject, which saves what checkedFlags reads from the boxes.
 */
#include "core/staff/Func_Acessos.h"

#include "core/screens/ScreenParts.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace faunora {

namespace {

struct FlagGroup {
    const char* heading;
    int column;
    QList<int> flags; // top to bottom
};

// Every flag from 1 to 45 must stand in exactly one list. The loops over m_boxes use each pointer
// untested, so a missing number would be a null box; a number listed twice would show two boxes,
// of which only the later is read.
const QList<FlagGroup>& flagGroups()
{
    static const QList<FlagGroup> groups{
        {"ACESSOS DELIVERY", 0, {1, 2, 3, 4, 5, 6, 35, 43}},
        {"ACESSOS ADMINISTRATIVO", 0, {23, 24, 25, 31, 32, 22, 42, 44, 45}},
        {"ACESSOS AGENDA CLIN.VET", 1, {19, 20, 21}},
        {"ACESSOS CADAST. FUNCIONARIO", 1, {26, 27, 28, 33, 29, 30, 34, 38}},
        {"OUTROS ACESSOS", 2, {41, 39, 37}},
        {"ACESSOS AGENDA BANHO e TOSA", 2, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 36, 40}},
    };
    return groups;
}

const QColor kFocusColour(192, 255, 255);

} // namespace

Func_Acessos::Func_Acessos(int codFunc, const QString& name, QWidget* parent)
    : QDialog(parent), m_codFunc(codFunc), m_name(name)
{
    setObjectName(QStringLiteral("Func_Acessos"));
    setWindowTitle(QStringLiteral("Controle de Acesso"));
    // The boxes must exist before the flags are loaded into them below.
    buildControls();
    m_stored = openAccessFlags(codFunc, userLabel(codFunc, name));
    for (int n = 1; n <= kAccessFlagCount; ++n) {
        m_boxes[n]->setChecked(m_stored[n]);
        m_boxes[n]->setEnabled(!accessCode(n)->master);
    }
}

void Func_Acessos::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    const QString labels[] = {QStringLiteral("Codigo do Funcionário:"), QStringLiteral("Nome do Funcionário:")};
    const QString values[] = {QString::number(m_codFunc), m_name};
    for (int i = 0; i < 2; ++i) {
        head->addWidget(makeLabel(this, labels[i]), i, 0);
        QLineEdit* box = makeBox(this, QStringLiteral("txtFields(%1)").arg(i));
        box->setReadOnly(true);
        box->setText(values[i]);
        head->addWidget(box, i, 1);
    }
    layout->addLayout(head);

    auto* columns = new QGridLayout;
    int rowInColumn[3] = {0, 0, 0};
    for (const FlagGroup& group : flagGroups()) {
        auto* frame = new QGroupBox(QString::fromUtf8(group.heading), this);
        auto* inner = new QVBoxLayout(frame);
        for (int n : group.flags) {
            auto* box = new QCheckBox(QString::fromUtf8(accessCode(n)->label), frame);
            box->setObjectName(QStringLiteral("chkFields(%1)").arg(n));
            box->installEventFilter(this);
            inner->addWidget(box);
            m_boxes[n] = box;
        }
        inner->addStretch();
        // Each column counts its own rows: the delivery frame takes row 0 of column 0 and the
        // administrative one row 1, while the clinic frame starts at row 0 of column 1.
        columns->addWidget(frame, rowInColumn[group.column]++, group.column);
    }
    layout->addLayout(columns);
    layout->addWidget(makeLabel(this, QStringLiteral("[F9] - LIBERAR EDIÇÃO DE PERMISSÕES MASTER")));
}

AccessFlags Func_Acessos::checkedFlags() const
{
    AccessFlags flags{};
    // Disabled master boxes are read too, so their stored ticks are carried into the save
    // unchanged. Flags start at 1; entry 0 keeps its initial value.
    for (int n = 1; n <= kAccessFlagCount; ++n)
        flags[n] = m_boxes[n]->isChecked();
    return flags;
}

bool Func_Acessos::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* box = qobject_cast<QCheckBox*>(watched)) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const bool in = event->type() == QEvent::FocusIn;
            QPalette p = box->palette();
            p.setColor(QPalette::Window, in ? kFocusColour : palette().color(QPalette::Window));
            box->setPalette(p);
            // The Window colour of a check box is painted only while the background is filled, so
            // the fill is switched along with the colour.
            box->setAutoFillBackground(in);
        }
        // Returning true keeps the key from travelling on to keyPressEvent, where it would be
        // handled a second time.
        if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Func_Acessos::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event->key()))
        QDialog::keyPressEvent(event);
}

// The window lives until Esc, which always saves: a close by its box must not drop the ticked flags.
void Func_Acessos::reject()
{
    // The save comes first, and the window closes even when it fails, after the message. accept()
    // closes without coming back into reject(), so the flags are saved once.
    SalvaAcessos();
    accept();
}

bool Func_Acessos::handleKey(int key)
{
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key == Qt::Key_F9) {
        releaseMasterFlags();
        return true;
    }
    return false;
}

void Func_Acessos::releaseMasterFlags()
{
    // A refusal leaves the master boxes disabled. Once granted, they stay enabled until the window
    // closes.
    if (!VerificaAcesso(34, this)) {
        showAccessRefusal();
        return;
    }
    for (int n = 1; n <= kAccessFlagCount; ++n)
        m_boxes[n]->setEnabled(true);
}

void Func_Acessos::SalvaAcessos()
{
    const AccessFlags flags = checkedFlags();
    if (!saveAccessFlags(m_codFunc, userLabel(m_codFunc, m_name), m_stored, flags)) {
        // Removed meanwhile at another station: the ticks went nowhere.
        MsgBox(QStringLiteral("Os acessos não foram gravados: o funcionário não tem mais registro de acessos."),
               vbCritical, QStringLiteral("Acessos"));
        return;
    }
    // Updated only after a successful save, so m_stored keeps holding the flags last loaded or
    // written.
    m_stored = flags;
    MsgBox(QStringLiteral("Alterações Salvas com Sucesso"), vbInformation, QStringLiteral("Acessos"));
}

} // namespace faunora
