/*
 * Converts the staff register's boxes to and from column values and decides whether an entry may
 * be saved. Each StaffField carries the kind that picks the conversion, and checkStaffEntry walks
 * the same table to find values that cannot be converted. It also relies on parseTypedDate and
 * choosePassword, and hands the password's hash back for the caller to write. The statements here
 * only read the staff file.
 */
#include "core/staff/StaffRules.h"
#include "core/staff/StaffFile.h"

#include "platform/LocalDb.h"
#include "platform/PasswordHash.h"
#include "platform/VbFormat.h"

namespace faunora {

namespace {

// Boxes of the register that hold dates, in the order the save checks look at them.
constexpr int kDateBoxes[] = {30, 31, 32, 33};
constexpr int kStatusBox = 26;
constexpr int kStoreBox = 29;
constexpr int kPasswordBox = 27;
} // namespace

const QList<StaffField>& staffFields()
{
    using K = FieldKind;
    // Built once and kept until the program ends, so the pointers staffField returns stay valid.
    // The order matters to checkStaffEntry, which reports the first bad value it meets.
    static const QList<StaffField> fields{
        {0, "COD_FUNC", K::Integer, 0},         {1, "NOME_FUNC", K::Text, 200},
        {2, "RG", K::Text, 10},                 {3, "CPF", K::Text, 11},
        {4, "ENDERECO", K::Text, 200},          {5, "BAIRRO", K::Text, 50},
        {6, "CIDADE", K::Text, 50},             {7, "FONE", K::Text, 10},
        {8, "CELULAR", K::Text, 10},            {9, "FUNCAO", K::Text, 50},
        {10, "SALARIO", K::Money, 0},           {11, "E_SEG", K::Text, 5},
        {12, "E_TER", K::Text, 5},              {13, "E_QUA", K::Text, 5},
        {14, "E_QUI", K::Text, 5},              {15, "E_SEX", K::Text, 5},
        {16, "E_SAB", K::Text, 5},              {17, "E_DOM", K::Text, 5},
        {18, "S_SEG", K::Text, 5},              {19, "S_TER", K::Text, 5},
        {20, "S_QUA", K::Text, 5},              {21, "S_QUI", K::Text, 5},
        {22, "S_SEX", K::Text, 5},              {23, "S_SAB", K::Text, 5},
        {24, "S_DOM", K::Text, 5},              {25, "ID", K::Text, 10},
        {26, "STATUS", K::Text, 1},             {29, "LOJA_REGISTRO", K::Text, 2},
        {30, "DATA_REGISTRO", K::Date, 10},     {31, "DATA_PRIMEIRO_DIA", K::Date, 10},
        {32, "FIM_1CONTRATO", K::Date, 10},     {33, "FIM_2CONTRATO", K::Date, 10},
        {34, "MEMO", K::Text, 0},               {36, "QTD_DEPENDENTES", K::Integer, 0},
        {37, "VALOR_CONVENIO_PESSOAL", K::Money, 0}, {38, "VALOR_CONVENIO_DEPENDENTES", K::Money, 0},
        {39, "STATUS_CONVENIO", K::Lines, 150}, {40, "CARGO_REGISTRADO", K::Text, 50},
        {41, "TRANSPORTE_DIA", K::Money, 15},   {42, "QTD_HE_PADRAO", K::Text, 15},
        {43, "SALARIO_CTPS", K::Money, 15},     {44, "SALARIO_REAL", K::Money, 15},
        {45, "GRAT1", K::Money, 15},            {46, "GRAT1_OBS", K::Text, 200},
        {47, "GRAT2", K::Money, 15},            {48, "GRAT2_OBS", K::Text, 200},
        {49, "GRAT3", K::Money, 15},            {50, "GRAT3_OBS", K::Text, 200},
    };
    return fields;
}

const StaffField* staffField(int box)
{
    for (const StaffField& f : staffFields())
        if (f.box == box)
            return &f;
    // Boxes outside the table, such as 27, give a null pointer, so callers must test the result.
    return nullptr;
}

QString boxText(const StaffField& field, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (field.kind) {
    case FieldKind::Date:
        // A stored time is cut off before parsing, and text that is no ISO date shows as an empty
        // box.
        return shortDate(QDate::fromString(value.toString().left(10), Qt::ISODate));
    case FieldKind::Money:
        return FormatNumberBR(value.toDouble(), 2);
    default:
        return value.toString();
    }
}

QVariant boxValue(const StaffField& field, const QString& text, bool* ok)
{
    *ok = true;
    // Blank text counts as valid for every kind. Text and Lines keep it as typed, spaces included;
    // the other kinds become null, so an optional amount can be left blank.
    if (text.trimmed().isEmpty())
        return field.kind == FieldKind::Text || field.kind == FieldKind::Lines ? QVariant(text) : QVariant();
    // From here on the caller must look at ok before using the result: a failed conversion still
    // returns a value.
    double number = 0;
    switch (field.kind) {
    case FieldKind::Date: {
        const QDate date = parseTypedDate(text);
        *ok = date.isValid();
        return date.toString(Qt::ISODate);
    }
    case FieldKind::Money:
        *ok = parseNumberBR(text, &number);
        return number;
    // Only whole numbers pass: 2 is accepted, while 2.5 differs from its truncated value and is
    // refused.
    case FieldKind::Integer:
        *ok = parseNumberBR(text, &number) && number == qint64(number);
        return qint64(number);
    default:
        return text;
    }
}

PasswordChoice choosePassword(const QString& password, const QString& confirmation, const QVariant& codFunc)
{
    // Compared before the empty test, so filling in only one of the two boxes is a mismatch and
    // not an empty password.
    if (password != confirmation)
        return {PasswordVerdict::Mismatch, QString()};
    if (password.isEmpty())
        return {PasswordVerdict::Ok, QString()};
    // TooShort stands for both ends of the range: 3 and 7 characters give the same verdict.
    if (password.size() < 4 || password.size() > 6)
        return {PasswordVerdict::TooShort, QString()};
    const QString hash = passwordHash(kStaffFile, password);
    LocalDb db(kStaffFile);
    // There is no STATUS filter, so inactive members' passwords count as taken too. A member being
    // edited is left out by code, and keeping the same password passes; an invalid code becomes -1
    // for a member not yet stored.
    const int others = db.scalar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS WHERE SENHA = ? AND COD_FUNC <> ?"),
                                 {hash, codFunc.isValid() ? codFunc.toLongLong() : -1})
                           .toInt();
    return {others > 0 ? PasswordVerdict::InUse : PasswordVerdict::Ok, others > 0 ? QString() : hash};
}

QString passwordRefusedText() { return QStringLiteral("Senha Invalida. Tente outra Senha."); }

int nextStaffCode()
{
    LocalDb db(kStaffFile);
    // Nothing is reserved: two calls with no insert between them return the same code. With 7 as
    // the highest code the result is 8, even if lower codes are free.
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(COD_FUNC), 0) + 1 FROM FUNCIONARIOS")).toInt();
}

// For 01/01/2023 the ends are 15/02/2023 and 01/04/2023.
ContractEnds contractEnds(const QDate& registered) { return {registered.addDays(45), registered.addDays(90)}; }

QDate parseTypedDate(const QString& text)
{
    const QString t = text.trimmed();
    // A separator is required before parsing, so a time such as "10:30" or a bare number is
    // refused as a date.
    if (!t.contains(QLatin1Char('/')) && !t.contains(QLatin1Char('-')) && !t.contains(QLatin1Char('.')))
        return QDate();
    const QDateTime moment = parseDateBR(t);
    return moment.isValid() ? moment.date() : QDate();
}

QString shortDate(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

SaveCheck checkStaffEntry(const StaffEntry& entry, const QVariant& codFunc)
{
    SaveCheck check;
    // Records the failure and returns a copy of the result. Without a message only the focus box
    // tells what failed, as for the dates, status and store.
    auto fail = [&check](int box, const QString& message = QString()) {
        check.ok = false;
        check.focusBox = box;
        check.message = message;
        return check;
    };
    // A box missing from the entry reads as empty text, which is no date, so all four dates are
    // mandatory.
    for (int box : kDateBoxes)
        if (!parseTypedDate(entry.boxes.value(box)).isValid())
            return fail(box);
    if (entry.boxes.value(kStatusBox).isEmpty())
        return fail(kStatusBox);
    if (entry.boxes.value(kStoreBox).isEmpty())
        return fail(kStoreBox);
    // An empty pair passes with an empty hash, so a member can be saved without retyping the
    // password.
    const PasswordChoice choice = choosePassword(entry.senha, entry.confirmacao, codFunc);
    if (choice.verdict == PasswordVerdict::Mismatch)
        return fail(-1, QStringLiteral("Verifique as senhas digitadas e tente novamente."));
    if (choice.verdict != PasswordVerdict::Ok)
        return fail(kPasswordBox, passwordRefusedText());
    // Not among the original's checks, but a number box holding no number cannot be written.
    for (const StaffField& field : staffFields()) {
        bool ok = true;
        // Box 0, the member's code, is skipped, and so are boxes the entry does not contain.
        if (field.box > 0 && entry.boxes.contains(field.box))
            boxValue(field, entry.boxes.value(field.box), &ok);
        if (!ok)
            return fail(field.box, QStringLiteral("Valor invalido."));
    }
    // Lets the caller tell a password left blank from a new one; only in the second case is there
    // a hash to write.
    check.passwordTyped = !entry.senha.isEmpty();
    check.passwordHash = choice.hash;
    return check;
}

} // namespace faunora
