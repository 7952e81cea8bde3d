#pragma once
// The kiosk's home screen: four touch quadrants (loyalty sign-up, promotions, stores, mobile-number
// opt-in), the look-up box that takes the barcode reader's keys, and three operator keys pressed
// three times in a row: S ends the run, T and G open the grooming store chooser and the shelf labels
// after a staff password.
#include <QWidget>

#include <array>

class QLineEdit;

namespace faunora {

class TOTEM : public QWidget {
    Q_OBJECT
public:
    explicit TOTEM(QWidget* parent = nullptr);
    ~TOTEM() override;

private:
    void operatorKey(int key);
    void identifiedOpen(const QString& screen);
    void openModal(const QString& screen);
    void lookUp();

    QLineEdit* m_text1 = nullptr;
    // Consecutive presses of S, T and G.
    std::array<short, 3> m_counts{};
};

} // namespace faunora
