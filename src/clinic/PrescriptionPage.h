#pragma once
// The page of a prescription as the editor and the second-copy screen show and print it: the pet, its
// owner, the text, the veterinarian and (on copies) when it was first issued, and a picture shown on
// screen only.
#include <QFrame>

class QLabel;

namespace faunora {

class ClinicTextEdit;

struct PrescriptionValues {
    QString code, name, breed, weight, owner, veterinarian, crmv, day, hour;
};

class PrescriptionPage : public QFrame {
    Q_OBJECT
public:
    // `issued`: the line of the original issue (copies).
    PrescriptionPage(QWidget* parent, bool issued);

    ClinicTextEdit* text() const { return m_text; }
    void setValues(const PrescriptionValues& values);
    // The weight and its caption.
    void setWeightShown(bool shown);
    bool weightShown() const;
    // The page as printed: no picture, the text without its frame.
    void setPrinting(bool printing);

private:
    QLabel* value(const char* name) const;

    ClinicTextEdit* m_text = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_weightCaption = nullptr;
};

// A weight as shown ("0,5", "12"): hidden on the page when it reads as 0 (an empty one too).
bool weightIsZero(const QString& shown);

} // namespace faunora
