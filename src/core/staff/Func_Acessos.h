#pragma once
// The 45 access flags of one member of staff. The ten master flags stay disabled until F9 is granted
// code 34; Esc saves every flag and closes.
#include "core/staff/StaffAccessFlags.h"

#include <QDialog>

class QCheckBox;

namespace faunora {

class Func_Acessos : public QDialog {
    Q_OBJECT
public:
    Func_Acessos(int codFunc, const QString& name, QWidget* parent = nullptr);

    // The shown member's flags as the boxes hold them.
    AccessFlags checkedFlags() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The close box leaves as Esc does, saving the flags.
    void reject() override;

private:
    void buildControls();
    bool handleKey(int key);
    void SalvaAcessos();
    void releaseMasterFlags();

    int m_codFunc;
    QString m_name;
    AccessFlags m_stored{};
    QCheckBox* m_boxes[kAccessFlagCount + 1] = {};
};

} // namespace faunora
