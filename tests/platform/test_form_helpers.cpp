// The behaviours screens share: key preview, the key rules of every form, typing rules of boxes,
// select-all on focus and twips.
#include "platform/FontFaces.h"
#include "platform/FormHelpers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace faunora;

namespace {
// Delivers the key press synchronously, so its effects can be checked on the next line. The event
// goes to the target whether or not it has focus, passes the event filters first, and climbs to
// the parent widgets if the target ignores it. No key release follows.
void type(QWidget* target, int key, const QString& text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}
void typeText(QWidget* target, const QString& text)
{
    // Edit boxes insert the event's text, not its key code, so Key_unknown will do even for
    // letters such as "ç".
    for (QChar c : text)
        type(target, Qt::Key_unknown, c);
}
void enter(QWidget* target) { type(target, Qt::Key_Return, "\r"); }
} // namespace

TEST(FormHelpers, TwipsAreTakenToTheNearestPixel)
{
    // Fifteen twips make a pixel. 7 / 15 = 0.47 gives 0 and 8 / 15 = 0.53 gives 1; likewise 22
    // stays at 1 and 23 reaches 2. Negative values round by distance too: -8 gives -1, not 0.
    const int cases[][2] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {22, 1}, {23, 2}, {1950, 130}, {9300, 620}, {-8, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(twips(c[0]), c[1]) << c[0];
    // Position and size are all divided by 15: 90 to 6, 1080 to 72, 3975 to 265 and 555 to 37.
    EXPECT_EQ(twipsRect(90, 1080, 3975, 555), QRect(6, 72, 265, 37));
}

TEST(FormHelpers, KeyPreviewSeesKeysOfEveryControlFirstAndMaySwallowThem)
{
    QWidget window;
    auto* early = new QLineEdit(&window);
    QStringList seen;
    installKeyPreview(&window, [&](QKeyEvent* key) {
        seen << key->text();
        // Returning true swallows the key; false lets it go on to the control.
        return key->key() == Qt::Key_Z; // the window keeps "z" for itself
    });
    // Watching just the children present at installation would miss this box.
    auto* later = new QLineEdit(&window); // added after the preview was installed

    type(early, Qt::Key_A, "a");
    type(later, Qt::Key_B, "b");
    type(later, Qt::Key_Z, "z");
    EXPECT_EQ(seen, QStringList({"a", "b", "z"})) << "each key once, even when the box leaves it";
    EXPECT_EQ(early->text(), "a"); // a key the preview leaves reaches the control
    EXPECT_EQ(later->text(), "b"); // a key it takes does not
}

TEST(FormHelpers, KeysTypedInADialogOpenedFromAWindowAreTheDialogsOwn)
{
    QWidget window;
    auto* own = new QLineEdit(&window);
    QList<int> windowKeys, dialogKeys;
    installKeyPreview(&window, [&](QKeyEvent* key) {
        windowKeys << key->key();
        // The window would swallow both keys sent to the dialog's boxes below, so a leak through
        // the parent link would show in windowKeys and starve the dialog.
        return key->key() == Qt::Key_Escape || key->key() == Qt::Key_Insert;
    });
    auto* dialog = new QDialog(&window);
    auto* box = new QLineEdit(dialog);
    installKeyPreview(dialog, [&](QKeyEvent* key) {
        dialogKeys << key->key();
        return false;
    });
    auto* inner = new QLineEdit(dialog); // added to the dialog later

    type(box, Qt::Key_Insert);
    type(inner, Qt::Key_Escape);
    type(dialog, Qt::Key_F1);
    EXPECT_TRUE(windowKeys.isEmpty());
    EXPECT_EQ(dialogKeys, QList<int>({Qt::Key_Insert, Qt::Key_Escape, Qt::Key_F1}));
    // The window's preview still works for its own box, which shows that the empty list above was
    // not due to a preview that never ran.
    type(own, Qt::Key_Escape);
    EXPECT_EQ(windowKeys, QList<int>{Qt::Key_Escape});
}

TEST(FormHelpers, EnterOnAFocusedButtonPressesItButEnterInABoxPressesNoButton)
{
    QDialog dialog;
    auto* box = new QLineEdit(&dialog);
    auto* button = new QPushButton("OK", &dialog);
    // With autoDefault off, a plain QPushButton ignores Return and QDialog would click its default
    // button instead. The clicks counted below therefore come from the forms' own key rule.
    button->setAutoDefault(false);
    auto* defaultButton = new QPushButton("Default", &dialog);
    defaultButton->setDefault(true);
    int clicks = 0, defaultClicks = 0, searches = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QObject::connect(defaultButton, &QPushButton::clicked, [&] { ++defaultClicks; });
    QObject::connect(box, &QLineEdit::returnPressed, [&] { ++searches; });

    enter(button);
    // Key_Enter is the key of the numeric keypad, distinct from Key_Return.
    type(button, Qt::Key_Enter, "\r");
    EXPECT_EQ(clicks, 2);
    button->setEnabled(false);
    enter(button);
    EXPECT_EQ(clicks, 2) << "a disabled button is not pressed";

    // QLineEdit emits returnPressed but leaves the event unaccepted, which would normally let the
    // dialog press its default button.
    enter(box);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(defaultClicks, 0) << "Enter taken by the box goes no further";
}

// The search box moves the focus on to the list with Enter; the window's preview moves on from the
// list with Enter. One Return does one of them.
TEST(FormHelpers, EnterTakenByABoxDoesNotReachTheWindowAgain)
{
    QDialog dialog;
    auto* search = new QLineEdit(&dialog);
    auto* list = new QLineEdit(&dialog);
    auto* quantity = new QLineEdit(&dialog);
    dialog.show();
    QObject::connect(search, &QLineEdit::returnPressed, [&] { list->setFocus(); });
    int previewed = 0;
    installKeyPreview(&dialog, [&](QKeyEvent* key) {
        // The list already has focus when the search box is done with its Return. If that same
        // event climbed to the dialog and were previewed again, this condition would hold and
        // focus would skip on to the quantity.
        if (key->key() != Qt::Key_Return || !list->hasFocus())
            return false;
        ++previewed;
        quantity->setFocus();
        return true;
    });
    // hasFocus() is true only inside the active window, so the dialog must be activated before
    // focus is set.
    QApplication::setActiveWindow(&dialog);
    search->setFocus();
    enter(search);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(previewed, 0);
    enter(list);
    EXPECT_TRUE(quantity->hasFocus());
}

TEST(FormHelpers, FocusMovedByAKeyWaitsUntilTheBoxHasTakenIt)
{
    QDialog dialog;
    auto* copies = new QLineEdit("01", &dialog);
    auto* ok = new QPushButton("OK", &dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    installKeyPreview(&dialog, [&](QKeyEvent* key) {
        if (!key->text().isEmpty() && copies->hasFocus())
            moveFocusAfterKey(ok);
        return false;
    });
    copies->setFocus();
    copies->selectAll();
    type(copies, Qt::Key_3, "3");
    EXPECT_EQ(copies->text(), "3") << "the typed digit replaces the selected text";
    // No events are processed in between, so the move must be complete by the time the key's
    // delivery returns.
    EXPECT_TRUE(ok->hasFocus());
}

TEST(FormHelpers, TypingLimitKeepsStoredValuesWholeAndRefusesTypingPastIt)
{
    QLineEdit box;
    // The limit governs typing and pasting, not setText. QLineEdit's own maxLength would cut the
    // 11 digits below to 10.
    setTypingLimit(&box, 10);
    EXPECT_EQ(typingLimit(&box), 10);
    box.setText("11988887777");
    EXPECT_EQ(box.text(), "11988887777") << "a value put in the box is never cut";
    box.setFocus();
    box.end(false);
    typeText(&box, "9");
    EXPECT_EQ(box.text(), "11988887777") << "typing past the limit is refused";
    type(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "1198888777") << "shortening is typing too";
    // Backspace brought the text to exactly 10 characters, so the box is full and a further digit
    // is refused.
    typeText(&box, "5");
    EXPECT_EQ(box.text(), "1198888777");
    box.selectAll();
    // Replacing a selection frees its room first: the 10 selected characters go, and "12" fits.
    typeText(&box, "12");
    EXPECT_EQ(box.text(), "12");
    QApplication::clipboard()->setText("ABCDEFGHIJKLMNOP");
    // Two characters are present, so 10 - 2 = 8 of the 16 on the clipboard go in, A to H.
    box.paste();
    EXPECT_EQ(box.text(), "12ABCDEFGH") << "a paste is cut to the room left";
    int returns = 0;
    QObject::connect(&box, &QLineEdit::returnPressed, [&] { ++returns; });
    box.setText("11988887777");
    // QLineEdit emits returnPressed only for acceptable input, so a limit that judged the 11
    // stored digits invalid would silence Enter.
    enter(&box);
    EXPECT_EQ(returns, 1) << "a stored value longer than the limit is acceptable input";

    QLineEdit plain;
    plain.setMaxLength(4);
    // A box without a typing limit reports its maxLength; one left at Qt's default length reports
    // 0, meaning no limit.
    EXPECT_EQ(typingLimit(&plain), 4);
    EXPECT_EQ(typingLimit(&box), 10);
    EXPECT_EQ(typingLimit(new QLineEdit(&plain)), 0);
}

TEST(FormHelpers, TypingLimitOfAMultiLineBox)
{
    QPlainTextEdit box;
    // QPlainTextEdit has no maximum length of its own, so the limit rests wholly on the helper.
    // The rules match those of the single-line box: 7 stored characters stay, "H" is refused, and
    // typing over the selection is allowed until the text is 5 long.
    setTypingLimit(&box, 5);
    box.setPlainText("ABCDEFG");
    EXPECT_EQ(box.toPlainText(), "ABCDEFG");
    box.setFocus();
    box.moveCursor(QTextCursor::End);
    typeText(&box, "H");
    EXPECT_EQ(box.toPlainText(), "ABCDEFG");
    box.selectAll();
    typeText(&box, "xyz");
    EXPECT_EQ(box.toPlainText(), "xyz");
    typeText(&box, "12");
    EXPECT_EQ(box.toPlainText(), "xyz12");
    typeText(&box, "3");
    EXPECT_EQ(box.toPlainText(), "xyz12");
}

TEST(FormHelpers, UpperCaseTypingChangesOnlyWhatIsTyped)
{
    QLineEdit box;
    upperCaseTyping(&box);
    setTypingLimit(&box, 8);
    box.setText("Xyz");
    EXPECT_EQ(box.text(), "Xyz") << "a value put in the box stays as it is";
    box.setFocus();
    // The caret is put in the middle, after "X", because setting the whole text anew would throw
    // it to the end and clear the undo history. Staying at 2 after one letter rules that out.
    box.setCursorPosition(1);
    typeText(&box, "a");
    EXPECT_EQ(box.text(), "XAyz");
    EXPECT_EQ(box.cursorPosition(), 2);
    EXPECT_TRUE(box.isUndoAvailable()) << "the text was not set anew";
    QApplication::clipboard()->setText("bc");
    box.paste();
    EXPECT_EQ(box.text(), "XABCyz") << "pasted letters become capitals";
    // Six of the 8 characters are used, so "ç" and "ã" go in as capitals and "o" is refused.
    typeText(&box, "ção");
    EXPECT_EQ(box.text(), "XABCÇÃyz") << "and the limit still holds";
}

TEST(FormHelpers, SelectAllOnFocusSelectsTheWholeText)
{
    QLineEdit box("01");
    selectAllOnFocus(&box);
    // Clears any selection there may be, so the one checked below comes from the focus event.
    box.deselect();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &in);
    // Lets queued work run before the selection is read.
    QApplication::processEvents();
    EXPECT_EQ(box.selectedText(), "01");
}

TEST(FontFaces, WindowsFacesShowTheirFreeStandIns)
{
    const struct {
        const char* face;
        const char* shown;
    } cases[] = {
        {"Comic Sans MS", "Comic Neue"},   {"Arial", "Liberation Sans"},     {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Arial Black", "DejaVu Sans"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QFontInfo(windowsFont(c.face, 11)).family(), c.shown) << c.face;
    EXPECT_TRUE(QFontInfo(windowsFont("Arial Black", 15.75)).bold()) << "a heavy face stays heavy";
    EXPECT_FALSE(QFontInfo(windowsFont("Comic Sans MS", 11)).italic());

    QLabel clock("10:30");
    clock.setStyleSheet("font: bold 11pt 'Comic Sans MS';");
    // Applies the style sheet's font without showing the label.
    clock.ensurePolished();
    EXPECT_EQ(QFontInfo(clock.font()).family(), "Comic Neue") << "style sheets name the face too";
}

// A caption too long for its button keeps its size and wraps onto a second line.
TEST(FormHelpers, LongCaptionsWrapAtTheirOwnSize)
{
    QWidget window;
    // No helper is called on the button: wrapping has to apply to an ordinary QPushButton.
    auto* button = new QPushButton("ALTERACOES DE PRECO", &window);
    button->setFont(boldCourier(10));
    button->setGeometry(0, 0, 130, 40);
    window.resize(140, 50);
    window.show();
    const QImage shown = button->grab().toImage();
    // Rows of the button's inside that hold caption pixels, grouped into bands of text.
    int bands = 0;
    bool inText = false;
    // Three pixels are left out on each side so that the button's frame is not taken for text.
    for (int y = 3; y < shown.height() - 3; ++y) {
        bool text = false;
        for (int x = 3; x < shown.width() - 3 && !text; ++x)
            text = qGray(shown.pixel(x, y)) < 80;
        // Adds one only where a row with dark pixels follows a row without. Rows of text, text,
        // blank, text thus count as 2 bands.
        bands += text && !inText;
        inText = text;
    }
    EXPECT_EQ(bands, 2) << "two lines of caption";
    EXPECT_EQ(button->font().pointSizeF(), 10.0) << "never shrunk";
    EXPECT_EQ(button->text(), "ALTERACOES DE PRECO");
}

// A calendar too narrow for "qua." shows the days' first letters, never "q…"; a wide one the names.
TEST(FormHelpers, CalendarDayNamesFitTheirColumns)
{
    QCalendarWidget narrow;
    // Seven day columns in 200 pixels get less than 29 each, against nearly 60 at a width of 420.
    narrow.resize(200, 160);
    narrow.show();
    EXPECT_EQ(narrow.horizontalHeaderFormat(), QCalendarWidget::SingleLetterDayNames);
    QCalendarWidget wide;
    wide.resize(420, 200);
    wide.show();
    EXPECT_EQ(wide.horizontalHeaderFormat(), QCalendarWidget::ShortDayNames);
    // The calendar is already visible and is not shown again, so the choice must be made on
    // resizing as well as on showing.
    narrow.resize(420, 200);
    EXPECT_EQ(narrow.horizontalHeaderFormat(), QCalendarWidget::ShortDayNames) << "widened, it shows the names again";
}
