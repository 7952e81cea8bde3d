/*
 * Builds a row of formatting controls that act on one text editor, wired entirely in the
 * constructor from small tables. Character controls pass a change to a shared lambda that merges
 * it into the editor, while the alignment buttons call the editor directly. The editor is held by
 * plain pointer, so it must still exist whenever a control is clicked.
 */
#include "clinic/RichTextToolbar.h"

#include "core/screens/ScreenParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <functional>

namespace faunora {

RichTextToolbar::RichTextToolbar(QWidget* parent, QTextEdit* editor, bool withTips)
    : QGroupBox(QStringLiteral("Barra de Ferramentas"), parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frm_FERRAMENTAS"));
    auto* row = new QHBoxLayout(this);
    // The format starts empty, so the merge touches only the property that the change sets:
    // ticking "N" over text of mixed sizes keeps those sizes.
    auto apply = [this](const std::function<void(QTextCharFormat&)>& change) {
        QTextCharFormat format;
        change(format);
        m_editor->mergeCurrentCharFormat(format);
        m_editor->setFocus();
    };
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
        std::function<void(QTextCharFormat&, bool)> change;
    } checks[] = {
        {"chk_NEGRITO", "N", "Negrito", [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); }},
        {"chk_ITALICO", "I", "Italico", [](QTextCharFormat& f, bool on) { f.setFontItalic(on); }},
        {"chk_SUBLINHADO", "U", "Sublinhado", [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); }},
    };
    for (const auto& c : checks) {
        auto* box = new QCheckBox(QString::fromLatin1(c.caption), this);
        box->setObjectName(QString::fromLatin1(c.name));
        if (withTips)
            box->setToolTip(QString::fromLatin1(c.tip));
        // Copied because the table is local to the constructor and is gone by the time a click
        // arrives.
        auto change = c.change;
        // The clicked signal is not emitted by setChecked(), so ticking a box from code would
        // leave the text alone.
        connect(box, &QCheckBox::clicked, this, [apply, change](bool on) { apply([&](QTextCharFormat& f) { change(f, on); }); });
        row->addWidget(box);
    }
    for (int size : {10, 12, 14, 16}) {
        QPushButton* button = makeButton(this, QStringLiteral("cmd_TAMANHO%1").arg(size), QStringLiteral("A"));
        QFont font = button->font();
        // The letter is drawn two points below the size it applies: the button for 10 shows at 8,
        // the one for 16 at 14.
        font.setPointSize(size - 2);
        button->setFont(font);
        button->setMaximumWidth(36);
        if (withTips)
            button->setToolTip(QStringLiteral("Tamanho da Fonte %1").arg(size));
        connect(button, &QPushButton::clicked, this, [apply, size] { apply([size](QTextCharFormat& f) { f.setFontPointSize(size); }); });
        row->addWidget(button);
    }
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
        Qt::Alignment alignment;
    } aligns[] = {{"cmd_CENTER", "|<->|", "Centralizar Texto", Qt::AlignHCenter}, {"cmd_LEFT", "|<-", "Alinhar a esquerda", Qt::AlignLeft}};
    for (const auto& a : aligns) {
        QPushButton* button = makeButton(this, QString::fromLatin1(a.name), QString::fromLatin1(a.caption));
        if (withTips)
            button->setToolTip(QString::fromLatin1(a.tip));
        const Qt::Alignment alignment = a.alignment;
        connect(button, &QPushButton::clicked, this, [this, alignment] {
            // Alignment belongs to whole paragraphs, not characters, so it cannot go through the
            // character format merge.
            m_editor->setAlignment(alignment);
            m_editor->setFocus();
        });
        row->addWidget(button);
    }
}

} // namespace faunora
