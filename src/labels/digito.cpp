/*
 * Issues codes from a running series and stores each with its check digit and the product code
 * typed for it. Showing the dialog reads the last stored code and proposes its successor; creating
 * a record stores that proposal and then proposes again. The table is the only memory of the
 * series, so the next proposal depends on the insert having been done first.
 */
#include "labels/digito.h"

#include "core/screens/ScreenParts.h"
#include "labels/BarcodeSheet.h"
#include "platform/FormHelpers.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"

#include <QLabel>
#include <QLineEdit>

namespace faunora {

namespace {

const QString kDigitoFile = QStringLiteral("CodBar");
const QString kFirstCode = QStringLiteral("789362480005");

QLineEdit* box(QWidget* parent, const char* name, int limit, const QRect& place, bool readOnly)
{
    QLineEdit* b = makeBox(parent, QString::fromLatin1(name), limit);
    b->setGeometry(place);
    b->setReadOnly(readOnly);
    return b;
}

} // namespace

QString nextInternalCode()
{
    LocalDb db(kDigitoFile);
    // Order of insertion decides, not the highest code: after 789362480005 comes 789362480006.
    // Twelve digits do not fit in 32 bits, hence the qlonglong.
    const QVariant last = db.scalar(QStringLiteral("SELECT Codigo FROM CODIGOS ORDER BY rowid DESC LIMIT 1"));
    bool number = false;
    const qlonglong code = last.toLongLong(&number);
    return number ? QString::number(code + 1) : kFirstCode;
}

digito::digito(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("digito"));
    setWindowTitle(QString::fromUtf8("Calculo de Dígito"));
    setFixedSize(twips(4680), twips(2520));
    m_code = box(this, "Text1", 12, twipsRect(240, 240, 2400, 375), true);
    // Only a placeholder, since showing the dialog replaces it with the proposal read from the
    // table.
    m_code->setText(kFirstCode);
    m_digit = box(this, "Text2", 1, twipsRect(2760, 240, 600, 375), true);
    makeLabel(this, QStringLiteral("Codigo Interno do Produto"), QStringLiteral("Label1"))
        ->setGeometry(twipsRect(240, 840, 2700, 255));
    m_internal = box(this, "Text3", 5, twipsRect(240, 1140, 1500, 375), false);
    QPushButton* create = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Criar"));
    create->setGeometry(twipsRect(240, 1800, 1815, 495));
    QPushButton* close = makeButton(this, QStringLiteral("Command2"), QStringLiteral("Fechar"));
    close->setGeometry(twipsRect(2520, 1800, 1815, 495));
    connect(create, &QPushButton::clicked, this, &digito::create);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void digito::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    proposeNext();
}

void digito::proposeNext()
{
    m_code->setText(nextInternalCode());
    // The digit is calculated from the text just put in the box, so the code must be set first.
    m_digit->setText(QString::number(CalculaDigito(m_code->text())));
}

void digito::create()
{
    // Without a product code nothing is stored and the proposed code stays available.
    if (m_internal->text().isEmpty())
        return;
    {
        // The inner block ends this database object before the message waits for the user and
        // before proposeNext opens another on the same file.
        LocalDb db(kDigitoFile);
        db.execute(QStringLiteral("INSERT INTO CODIGOS (Codigo, Digito, CodigoInterno) VALUES (?, ?, ?)"),
                   {m_code->text().toLongLong(), m_digit->text().toInt(), m_internal->text()});
    }
    MsgBox(QStringLiteral("Registro Criado com Sucesso"));
    m_internal->clear();
    proposeNext();
}

} // namespace faunora
