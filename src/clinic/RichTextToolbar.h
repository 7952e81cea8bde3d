#pragma once
// The formatting bar of the clinic's document editors: "N", "I", "U" (ticked only by clicks, they do
// not follow the text under the caret), four "A" for the sizes 10, 12, 14 and 16, centre and left.
// Each acts on the selection (or what is typed next) and hands the focus back to the text.
#include <QGroupBox>

class QTextEdit;

namespace faunora {

class RichTextToolbar : public QGroupBox {
    Q_OBJECT
public:
    // `withTips`: the tips of the photographic report's bar.
    RichTextToolbar(QWidget* parent, QTextEdit* editor, bool withTips);

private:
    QTextEdit* m_editor;
};

} // namespace faunora
