#pragma once
// The editing convention of the screens over the staff file: at rest the entry fields are locked and
// the rest buttons (new, edit, delete, move, ...) enabled; while a record is new or being edited the
// fields are unlocked and only save and cancel are enabled. A field that gets the focus turns light
// red (RGB 255, 192, 192) and selects its whole text; leaving it restores its colour; Enter moves to
// the next field, as Tab does.
#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace faunora {

class TwoModeEditing : public QObject {
    Q_OBJECT
public:
    explicit TwoModeEditing(QWidget* form);

    static QColor focusColour() { return QColor(255, 192, 192); }
    // Screens whose focused field turns another colour (the clinic's turn white).
    void setFocusColour(const QColor& colour) { m_focusColour = colour; }

    // Line edits, plain-text edits, combo boxes and check boxes. A field that is not `editable` gets
    // the focus behaviour but stays locked in both modes.
    void addField(QWidget* field, bool editable = true);
    // Only the focus colour, selection and Enter (fields whose lock the screen manages itself).
    void addFocusOnly(QWidget* field);
    void addRestButton(QAbstractButton* button);
    void addEditButton(QAbstractButton* button);
    // Widgets enabled at rest and disabled while editing (a grid, say).
    void addRestWidget(QWidget* widget);

    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* field);
    void lock(QWidget* field, bool locked);
    void moveToNextField(QWidget* field);
    void focusIn(QWidget* field);
    void focusOut(QWidget* field);
    QWidget* fieldOf(QObject* watched) const;

    QWidget* m_form;
    bool m_editing = false;
    QColor m_focusColour = focusColour();
    QList<QPointer<QWidget>> m_fields;
    QList<QPointer<QWidget>> m_restWidgets;
    QList<QPointer<QAbstractButton>> m_restButtons, m_editButtons;
    QHash<QWidget*, QPalette> m_restPalettes;
    QHash<QObject*, QWidget*> m_inner; // a combo box's own line edit -> the combo box
};

} // namespace faunora
