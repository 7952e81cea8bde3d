#pragma once
// A member changes his or her own password: the member is the one who answered the last prompt
// (Acesso(4)); the new password is typed twice.
#include <QDialog>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;

namespace faunora {

// Outcome of a password change, with the message the window shows.
enum class PasswordChange { Changed, Invalid, InUse, NoMember };
// Sets the password of member `codFunc` after the checks (equal, 4 to 6 characters, used by no other
// member in any letter case).
PasswordChange changeOwnPassword(const QVariant& codFunc, const QString& password, const QString& confirmation);

class Func_Senha : public QDialog {
    Q_OBJECT
public:
    explicit Func_Senha(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onConfirma();

    QVariant m_codFunc;
    QLabel* m_name = nullptr;
    QLineEdit* m_senha1 = nullptr;
    QLineEdit* m_senha2 = nullptr;
    QPushButton* m_confirma = nullptr;
};

} // namespace faunora
