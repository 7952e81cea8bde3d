#include "clinic/ClinicWidgets.h"
#include "clinic/Vet_Fotografico.h"

#include "clinic/ClinicDocuments.h"
#include "clinic/ClinicTextEdit.h"
#include "clinic/PetSummary.h"
#include "clinic/RichTextToolbar.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/FileDialog.h"
#include "platform/FileWrite.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace faunora {

namespace {
const QString kNewTitle = QStringLiteral("SEM TÍTULO - NOVO");
const QString kScreen = QStringLiteral("Vet_Fotografico");
} // namespace

QWidget* Vet_Fotografico::open(QWidget* parent)
{
    if (bringOpenScreenForward(kScreen))
        return findOpenScreen(kScreen);
    if (Parametro[1].toInt() != 1)
        return new Vet_Fotografico(parent, 0, QString(), QByteArray(), QByteArray());
    std::optional<PhotoReport> report =
        findPhotoReport(petCodeOf(Parametro[0].toString()), Parametro[3].toLongLong(), Parametro[2].toString());
    if (!report) {
        // The run goes on: other clinic screens may hold unsaved work.
        MsgBox(QStringLiteral("ERRO AO ENCONTRAR ARQUIVO."), vbCritical, QStringLiteral("ERRO"));
        return nullptr;
    }
    return new Vet_Fotografico(parent, report->key, report->title, std::move(report->rtf), report->inFile);
}

Vet_Fotografico::Vet_Fotografico(QWidget* parent, qint64 key, const QString& title, QByteArray rtf, QByteArray inFile)
    : QWidget(parent, Qt::Window), m_key(key), m_title(title), m_inFile(std::move(inFile))
{
    setObjectName(kScreen);
    setWindowTitle(QStringLiteral("VISUALIZAR EXAMES"));
    m_pet = petCodeOf(Parametro[0].toString());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeHeading(this, QStringLiteral("RELATÓRIO FOTOGRÁFICO")));
    layout->addLayout(makePetHeader(this, &m_header));
    m_titleLabel = makeLabel(this, key ? title : kNewTitle, QStringLiteral("lbl_TITULO"));
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    layout->addWidget(m_titleLabel);
    m_editor = new ClinicTextEdit(this, QStringLiteral("rtxt_Fotografico"));
    m_editor->setMinimumSize(760, 420);
    m_tools = buildTools();
    layout->addWidget(m_tools);
    layout->addWidget(m_editor);

    showPetHeader(m_header, m_pet);
    if (key && !m_editor->showDocument(rtf, QStringLiteral("O relatório"))) {
        // Only "Fechar" stays: nothing may write over, or export in place of, the stored report.
        for (QWidget* tool : m_tools->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            tool->setEnabled(tool->objectName() == QLatin1String("cmd_FINALIZAR"));
    }
    rtf = QByteArray(); // the box holds the report now: its text as read is let go
    m_stored = m_editor->digest();
    closeOnEscape(this);
}

QWidget* Vet_Fotografico::buildTools()
{
    auto* tools = new QWidget(this);
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new RichTextToolbar(tools, m_editor, true));
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
        std::function<void()> action;
    } buttons[] = {
        {"cmd_SALVAR", "Salvar", "Salvar", [this] { salvar(); }},
        {"cmd_EXPORTAR", "Exportar", "Exportar p/ Word", [this] { exportar(); }},
        {"cmd_AUMENTAR", "+10%", "Aumentar Imagem em 10%", [this] { scale(1.1); }},
        {"cmd_REDUZIR", "-10%", "Reduzir Imagem em 10%", [this] { scale(0.9); }},
        {"cmd_INSERIR_IMAGEM", "Imagem", "Inserir Imagem no Documento", [this] { inserirImagem(); }},
        {"cmd_FINALIZAR", "Fechar", "Fechar", [this] { close(); }},
    };
    for (const auto& b : buttons) {
        QPushButton* button = makeButton(tools, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
        button->setToolTip(QString::fromUtf8(b.tip));
        connect(button, &QPushButton::clicked, this, b.action);
        row->addWidget(button);
    }
    return tools;
}

bool Vet_Fotografico::salvar()
{
    if (m_editor->unreadable())
        return false;
    const QByteArray rtf = m_editor->rtf();
    if (!m_editor->canStore(rtf))
        return false;
    if (m_key) {
        const DocumentSave saved = savePhotoReport(m_pet, m_key, m_inFile, rtf);
        if (saved != DocumentSave::Saved) {
            MsgBox(documentNotSavedText(saved, QStringLiteral("Este relatório")), vbExclamation, QStringLiteral("Salvar"));
            return false;
        }
        markStored();
        MsgBox(QStringLiteral("O Arquivo '%1' foi salvo com Sucesso").arg(m_title), vbInformation, QStringLiteral("Salvar"));
        return true;
    }
    // A title typed for a save the file refused is offered again.
    const QString typed = m_titleLabel->text() == kNewTitle ? QString() : m_titleLabel->text();
    const QString title =
        InputBox(QStringLiteral("DIGITE O TITULO DO RELATÓRIO FOTOGRÁFICO"), QStringLiteral("SALVAR NOVO"), typed);
    m_titleLabel->setText(title);
    if (title.isEmpty()) {
        MsgBox(QStringLiteral("Impossivel salvar arquivo sem nome.\nOperação Cancelada"), vbCritical, QStringLiteral("Salvar Novo"));
        return false;
    }
    // The report keeps its own row from now on, whatever other report has the same title.
    m_key = addPhotoReport(m_pet, title, rtf, m_inFile);
    m_title = title;
    markStored();
    Parametro[1] = 1;
    Parametro[2] = title;
    Parametro[3] = m_key;
    MsgBox(QStringLiteral("O Arquivo '%1' foi salvo com Sucesso").arg(title), vbInformation, QStringLiteral("Salvar Novo"));
    return true;
}

// What is stored now, and that the box holds it: a report left untouched since is not written again
// to tell whether it changed.
void Vet_Fotografico::markStored()
{
    m_stored = m_editor->digest();
    m_editor->document()->setModified(false);
}

// A new report is always offered for saving; one that is not saved (no title, more than a report can
// hold, saved or deleted on another computer since, a file that refuses the write) keeps the screen
// open with what the clerk wrote.
void Vet_Fotografico::closeEvent(QCloseEvent* event)
{
    const bool ask = !m_editor->unreadable()
                     && (isNew() || (m_editor->document()->isModified() && m_editor->digest() != m_stored));
    if (ask && MsgBox(QStringLiteral("SALVAR AS ALTERAÇÕES?"), vbQuestion | vbYesNo, QStringLiteral("Sair")) == vbYes
        && !salvar()) {
        event->ignore();
        return;
    }
    event->accept();
}

void Vet_Fotografico::exportar()
{
    FileDialogCall call;
    call.save = true;
    call.title = QStringLiteral("Exportar");
    call.filter = QStringLiteral("Rich Text File (*.Rtf)");
    const QString path = chooseSaveFile(this, call);
    if (path.isEmpty())
        return;
    // Exactly the name chosen: a name without an extension is written without one. Success is told
    // only for a file that is complete and closed.
    QString error;
    if (!writeWholeFile(path, m_editor->rtf(), &error)) {
        MsgBox(QStringLiteral("Não foi possível gravar o arquivo: ") + error, vbCritical, QStringLiteral("Exportar"));
        return;
    }
    MsgBox(QStringLiteral("ARQUIVO EXPORTADO COM SUCESSO"), vbInformation, QStringLiteral("Exportar"));
}

void Vet_Fotografico::scale(double factor)
{
    if (!m_editor->scalePicture(factor))
        MsgBox(QStringLiteral("Selecione uma imagem do relatório."), vbInformation, QStringLiteral("Imagem"));
    m_editor->setFocus();
}

void Vet_Fotografico::inserirImagem()
{
    FileDialogCall call;
    call.title = QStringLiteral("Inserir Imagem no Documento");
    call.filter = QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif)");
    const QString path = chooseOpenFile(this, call);
    QString refusal;
    if (path.isEmpty() || m_editor->insertPictureFile(path, &refusal))
        return;
    MsgBox(refusal.isEmpty() ? QStringLiteral("O arquivo escolhido não é uma imagem.")
                             : QStringLiteral("A imagem escolhida ") + refusal + QStringLiteral(" e não foi incluída."),
           vbExclamation, QStringLiteral("Imagem"));
}

} // namespace faunora
