/*
 * Builds the prescription page once, in the constructor, and afterwards only changes its labels
 * and their visibility. The labels are found again by object name, so the names given at
 * construction and those in setValues must agree. The caller works on the prescription's text
 * directly through text(). setPrinting switches the same widgets between their screen and paper
 * looks, so a caller that prints must call it with false afterwards to get the screen look back.
 */
#include "clinic/PrescriptionPage.h"

#include "clinic/ClinicTextEdit.h"
#include "core/screens/ScreenParts.h"
#include "platform/VbFormat.h"

#include <QGridLayout>
#include <QLabel>
#include <QTextCursor>
#include <QVBoxLayout>

namespace faunora {

namespace {
QFont courier(double size, bool bold = false)
{
    QFont font(QStringLiteral("Courier New"));
    // The hint has Qt pick another fixed-width font where Courier New is not installed.
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}
} // namespace

bool weightIsZero(const QString& shown)
{
    double weight = 0;
    // Text that cannot be read as a number counts as zero: "" and "0,0" give true, "0,5" gives
    // false.
    return !parseNumberBR(shown, &weight) || weight == 0;
}

PrescriptionPage::PrescriptionPage(QWidget* parent, bool issued) : QFrame(parent)
{
    setObjectName(QStringLiteral("Pagina"));
    setFixedWidth(570);
    // Without this the widget would not fill itself with the white set in the palette's Window
    // role below.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* column = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    QLabel* title = makeLabel(this, QStringLiteral("RECEITUÁRIO"), QStringLiteral("lbl_CABECALHO"));
    title->setFont(courier(16, true));
    top->addWidget(title);
    top->addStretch();
    m_picture = makeLabel(this, QStringLiteral("FAUNORA\nClínica Veterinária"), QStringLiteral("Image1"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFixedSize(170, 48);
    m_picture->setStyleSheet(QStringLiteral("background-color: #d8f0d8; color: #2e7d32; border-radius: 8px; font-weight: bold;"));
    top->addWidget(m_picture);
    column->addLayout(top);

    auto* grid = new QGridLayout;
    // Row and column are those of the caption; its value goes one column to the right. "Raça:" at
    // row 0, column 2 has its value in column 3, so the pairs share columns 0-1 and 2-3.
    const struct {
        const char* caption;
        const char* name;
        int row, col;
    } lines[] = {{"Nome:", "lbl_PET_NOME", 0, 0},   {"Raça:", "lbl_PET_RACA", 0, 2}, {"Peso(kg):", "lbl_PET_PESO", 1, 2},
                 {"Proprietário:", "lbl_CL_NOME", 1, 0}, {"Cod:", "lbl_PET_CODIGO", 2, 0}};
    for (const auto& l : lines) {
        QLabel* caption = makeLabel(this, QString::fromUtf8(l.caption));
        caption->setFont(courier(10, true));
        QLabel* shown = makeLabel(this, QString(), QString::fromLatin1(l.name));
        shown->setFont(courier(10));
        grid->addWidget(caption, l.row, l.col);
        grid->addWidget(shown, l.row, l.col + 1);
        // Kept because the captions get no object name, and setWeightShown has to hide this one
        // along with its value.
        if (QLatin1String(l.name) == QLatin1String("lbl_PET_PESO"))
            m_weightCaption = caption;
    }
    // The date and hour labels exist only on a page built with `issued`; they take row 3, below
    // the three rows of pet and owner data.
    if (issued) {
        const char* const parts[][2] = {{"Emissão original dia:", "lbl_DATA"}, {"as", "lbl_HORA"}};
        for (int i = 0; i < 2; ++i) {
            QLabel* caption = makeLabel(this, QString::fromUtf8(parts[i][0]));
            caption->setFont(courier(10, true));
            QLabel* shown = makeLabel(this, QString(), QString::fromLatin1(parts[i][1]));
            shown->setFont(courier(10));
            grid->addWidget(caption, 3, i * 2);
            grid->addWidget(shown, 3, i * 2 + 1);
        }
    }
    column->addLayout(grid);

    m_text = new ClinicTextEdit(this, QStringLiteral("rtxt_Receituario"));
    m_text->setFixedSize(546, 440);
    column->addWidget(m_text);
    for (const char* name : {"lbl_VETERINARIO", "lbl_CRMV"}) {
        QLabel* line = makeLabel(this, QString(), QString::fromLatin1(name));
        line->setFont(courier(11, true));
        line->setAlignment(Qt::AlignCenter);
        column->addWidget(line);
    }
}

// Null when the page was built without a label of that name.
QLabel* PrescriptionPage::value(const char* name) const { return findChild<QLabel*>(QString::fromLatin1(name)); }

void PrescriptionPage::setValues(const PrescriptionValues& v)
{
    const QPair<const char*, QString> shown[] = {{"lbl_PET_CODIGO", v.code}, {"lbl_PET_NOME", v.name}, {"lbl_PET_RACA", v.breed},
                                                 {"lbl_PET_PESO", v.weight},  {"lbl_CL_NOME", v.owner},  {"lbl_VETERINARIO", v.veterinarian},
                                                 {"lbl_CRMV", v.crmv},        {"lbl_DATA", v.day},       {"lbl_HORA", v.hour}};
    // On a page built without `issued`, lbl_DATA and lbl_HORA are not found and their values are
    // passed over.
    for (const auto& [name, text] : shown)
        if (QLabel* label = value(name))
            label->setText(text);
}

void PrescriptionPage::setWeightShown(bool shown)
{
    // No null check is needed here: the constructor makes the weight's caption and value for both
    // kinds of page.
    m_weightCaption->setVisible(shown);
    value("lbl_PET_PESO")->setVisible(shown);
}

// isHidden tells what setWeightShown last asked for; isVisible would also be false whenever the
// page itself is not on screen.
bool PrescriptionPage::weightShown() const { return !m_weightCaption->isHidden(); }

// Going back to the screen look restores the picture, the frame and the caret, but not the
// selection cleared for printing.
void PrescriptionPage::setPrinting(bool printing)
{
    m_picture->setVisible(!printing);
    m_text->setFrameShape(printing ? QFrame::NoFrame : QFrame::StyledPanel);
    // The paper shows the text, not the selection or the caret of the screen.
    if (printing) {
        // textCursor returns a copy, so the cleared selection takes effect only once the cursor is
        // set back.
        QTextCursor cursor = m_text->textCursor();
        cursor.clearSelection();
        m_text->setTextCursor(cursor);
    }
    m_text->setCursorWidth(printing ? 0 : 1);
}

} // namespace faunora
