#pragma once
// The staff password prompt: a small black tool window showing the caption of the code asked
// (Acesso(0)). Enter submits the typed password, Esc submits an empty one; the answer goes to the
// access record and the window closes.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

namespace faunora {

class Senha : public QDialog {
    Q_OBJECT
public:
    explicit Senha(QWidget* parent = nullptr);

protected:
    // Another prompt of the same look (the clinic's): its window name, the module caption shown, and
    // what answers a submitted password.
    using Answer = std::function<void(const QString& typed)>;
    Senha(QWidget* parent, const QString& windowName, const QString& caption, Answer answer);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    void submit(const QString& typed);

    Answer m_answer;
    QLabel* m_caption = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace faunora
