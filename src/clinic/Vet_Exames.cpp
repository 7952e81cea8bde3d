#include "clinic/ClinicWidgets.h"
#include "clinic/Vet_Exames.h"

#include "clinic/ClinicDocuments.h"
#include "clinic/ClinicTextEdit.h"
#include "clinic/PetSummary.h"
#include "clinic/RichTextToolbar.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace faunora {

namespace {
const char* const kInstructions[] = {
    "Instruções para incluir um atalho de exame:",
    "1 - No diretorio onde armazena os arquivos de exames, selecione o arquivo desejado, clique com o botão direito do "
    "mouse sobre o icone, selecione COPIAR (ctrl+v).",
    "2 - Volte para o programa, clique na caixa branca abaixo com o botão direito do mouse e selecione colar.",
    "3 - Após colar o atalho para o exame, basta clicar duas vezes sobre o icone para abrir os exames. Você também pode "
    "fazer observações ao lado dos icones dos exames.",
};
} // namespace

QWidget* Vet_Exames::open(QWidget* parent)
{
    if (bringOpenScreenForward(QStringLiteral("Vet_Exames")))
        return findOpenScreen(QStringLiteral("Vet_Exames"));
    return new Vet_Exames(parent);
}

Vet_Exames::Vet_Exames(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Vet_Exames"));
    setWindowTitle(QStringLiteral("VISUALIZAR EXAMES"));
    m_pet = petCodeOf(Parametro[0].toString());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeHeading(this, QStringLiteral("ARQUIVO DE EXAMES")));
    layout->addLayout(makePetHeader(this, &m_header));
    for (const char* line : kInstructions) {
        QLabel* label = makeLabel(this, QString::fromUtf8(line));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    m_editor = new ClinicTextEdit(this, QStringLiteral("rtxt_Exames"));
    m_editor->setMinimumSize(760, 380);
    auto* toolbar = new RichTextToolbar(this, m_editor, false);
    layout->addWidget(toolbar);
    layout->addWidget(m_editor);
    QPushButton* fechar = makeButton(this, QStringLiteral("cmd_FINALIZAR"), QStringLiteral("FECHAR"));
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    // The wrapped instructions take their lines: the window is never lower than the layout needs.
    setMinimumHeight(layout->totalHeightForWidth(layout->totalMinimumSize().width()));

    showPetHeader(m_header, m_pet);
    StoredDocument exam = examDocument(m_pet, ClinicTextEdit::emptyRtf());
    m_inFile = exam.inFile;
    if (!m_editor->showDocument(std::exchange(exam.rtf, QByteArray()), QStringLiteral("O documento de exames")))
        toolbar->setEnabled(false);
    m_stored = m_editor->digest();
    closeOnEscape(this);
}

// A document too large to be read again is not stored, nor one saved on another computer since this
// screen read it: the screen stays open with it (a later "Sim" is refused alike, "Não" closes it). One
// left untouched since it was loaded or saved is not written again to tell whether it changed.
void Vet_Exames::closeEvent(QCloseEvent* event)
{
    if (m_editor->unreadable() || !m_editor->document()->isModified()) {
        event->accept();
        return;
    }
    if (m_editor->digest() != m_stored
        && MsgBox(QStringLiteral("SALVAR AS ALTERAÇÕES?"), vbQuestion | vbYesNo, QStringLiteral("Sair")) == vbYes) {
        const QByteArray now = m_editor->rtf();
        if (!m_editor->canStore(now)) {
            event->ignore();
            return;
        }
        const DocumentSave saved = saveExamDocument(m_pet, m_inFile, now);
        if (saved != DocumentSave::Saved) {
            MsgBox(documentNotSavedText(saved, QStringLiteral("Este documento de exames")), vbExclamation,
                   QStringLiteral("Sair"));
            event->ignore();
            return;
        }
        m_stored = m_editor->digest();
        m_editor->document()->setModified(false);
    }
    event->accept();
}

} // namespace faunora
