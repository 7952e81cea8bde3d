/*
 * Builds the shelf-label window around one list model, which the grid shows and the buttons act
 * on. The search dialog receives the same model, so products picked there become rows here without
 * being copied back. Saving and printing also read the model rather than the grid, whose part is
 * to show the rows and to say which one is current. Printing goes ahead only after the printer
 * screen has left its answer in a shared slot.
 */
#include "labels/GONDOLA1.h"

#include "core/ProcessContext.h"
#include "core/Version.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "labels/GONDOLA2.h"
#include "labels/HandOver.h"
#include "labels/SavedLabelLists.h"
#include "labels/ShelfLabelList.h"
#include "platform/FontFaces.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableView>

namespace faunora {

namespace {

const int kColumnWidths[] = {800, 4000, 1300, 800, 800}; // twips, columns 0 to 4

} // namespace

// The model is created before buildControls because the grid is attached to it there. As a child
// of the dialog it is destroyed with it, so a reference from list() must not outlive the window.
GONDOLA1::GONDOLA1(QWidget* parent) : QDialog(parent), m_list(new ListaEtiquetas(this))
{
    buildControls();
}

void GONDOLA1::buildControls()
{
    setObjectName(QStringLiteral("GONDOLA1"));
    setWindowTitle(nomeLive + QStringLiteral(" - Versão: ") + kProgramVersion.text() +
                   QStringLiteral("  -  Gondolas "));
    setFixedSize(twips(13920), twips(6240));

    QLabel* heading = makeLabel(this, QStringLiteral("Etiquetas para Gondolas"), QStringLiteral("Label1"));
    QFont big = heading->font();
    big.setPointSize(14);
    big.setBold(true);
    heading->setFont(big);
    heading->setGeometry(twipsRect(120, 120, 6000, 420));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_grid->setModel(m_list);
    m_grid->setGeometry(twipsRect(120, 600, 13680, 4440));
    // The list's own small face, so the column widths show what they were made for.
    m_grid->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8));
    m_grid->verticalHeader()->setDefaultSectionSize(twips(255));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // The grid has its columns only once the model is set, so the widths come after setModel.
    for (int c = 0; c < int(std::size(kColumnWidths)); ++c)
        m_grid->setColumnWidth(c, twips(kColumnWidths[c]));
    fitColumnsToTitles(m_grid);
    // A current row from the start gives the delete button a row to work on before the user clicks
    // in the grid.
    m_grid->setCurrentIndex(m_list->index(0, 0));

    buildButtons();
    buildLoadPanel();
}

void GONDOLA1::buildButtons()
{
    // One row per button, in left-to-right order: object name, caption and the method it runs.
    // Captions are read as UTF-8 because of their accents; the object names are plain ASCII.
    const struct {
        const char* name;
        const char* caption;
        void (GONDOLA1::*action)();
    } buttons[] = {
        {"Command1", "Incluir", &GONDOLA1::include},
        {"CMD_6X", "6&x", &GONDOLA1::addInstalmentRow},
        {"Command2", "Apagar", &GONDOLA1::deleteRow},
        {"Command7", "&Salvar", &GONDOLA1::save},
        {"CMD_imprimir", "Imprimir", &GONDOLA1::print},
        {"CMD_PROMO", "&PROMOCOES", &GONDOLA1::showPromotions},
        {"Command3", "&Lista de Alteração", &GONDOLA1::showPriceChanges},
        {"Command4", "&Fechar", &GONDOLA1::finish},
    };
    int left = 120;
    for (const auto& b : buttons) {
        QPushButton* button = makeButton(this, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
        button->setGeometry(twipsRect(left, 5280, 1620, 555));
        // The step is the button's 1620 twips plus a gap of 105. The eighth button starts at 120 +
        // 7 x 1725 = 12195 and ends at 13815, inside the window's 13920; a ninth would not fit.
        left += 1725;
        connect(button, &QPushButton::clicked, this, b.action);
    }
}

// Saved lists are never offered for loading: the panel stays hidden and its list empty.
void GONDOLA1::buildLoadPanel()
{
    m_loadPanel = new QGroupBox(QStringLiteral("Escolha o Arquivo"), this);
    m_loadPanel->setObjectName(QStringLiteral("Frame1"));
    m_loadPanel->setGeometry(twipsRect(3000, 1200, 4800, 3000));
    auto* names = new QListWidget(m_loadPanel);
    names->setObjectName(QStringLiteral("List2"));
    names->setGeometry(twipsRect(120, 300, 4560, 1980));
    QPushButton* ok = makeButton(m_loadPanel, QStringLiteral("Cmd_Abrir_Ok"), QStringLiteral("&OK"));
    ok->setGeometry(twipsRect(1200, 2400, 1215, 435));
    QPushButton* cancel = makeButton(m_loadPanel, QStringLiteral("Cmd_Abrir_Cancel"), QStringLiteral("&Cancelar"));
    cancel->setGeometry(twipsRect(2520, 2400, 1215, 435));
    connect(ok, &QPushButton::clicked, this, &GONDOLA1::openSavedList);
    connect(cancel, &QPushButton::clicked, m_loadPanel, &QWidget::hide);
    m_loadPanel->hide();
}

// The panel is hidden before anything else, so it closes even with no name chosen. The names are
// found through the object name List2, which must stay the same as in buildLoadPanel.
void GONDOLA1::openSavedList()
{
    m_loadPanel->hide();
    const QListWidgetItem* chosen = m_loadPanel->findChild<QListWidget*>(QStringLiteral("List2"))->currentItem();
    if (chosen)
        loadLabelList(*m_list, chosen->text());
}

void GONDOLA1::include()
{
    // The search lives on the stack and works on this window's list, so it is gone when include
    // returns while the rows it added remain.
    GONDOLA2 search(this, m_list);
    showModal(&search);
}

void GONDOLA1::addInstalmentRow() { m_list->add(instalmentRow()); }

void GONDOLA1::deleteRow()
{
    const QModelIndex current = m_grid->currentIndex();
    // Without a current row the request falls on row 0. The model decides whether a row may go,
    // and its refusal brings up the message.
    const int row = current.isValid() ? current.row() : 0;
    if (!m_list->remove(row))
        MsgBox(QStringLiteral("Linha de controle. Impossivel Deletar."));
}

void GONDOLA1::save()
{
    const QString typed = InputBox(QStringLiteral("Digite o Nome do Arquivo"), QStringLiteral("Salvar"),
                                   QStringLiteral("Loja: %1").arg(lojaSelecionada));
    if (typed.isEmpty())
        return;
    // The typed text is turned into the stored name once, and that same name is used for the check
    // and for the saving. A name already taken ends the save, so an existing list is not
    // overwritten from here.
    const QString name = savedListName(typed);
    if (savedListExists(name)) {
        MsgBox(QStringLiteral("Nome já existe - Escolha outro nome"), vbOKOnly, QStringLiteral("Salvar"));
        return;
    }
    saveLabelList(*m_list, name);
    m_grid->setCurrentIndex(m_list->index(m_list->controlLine(), 0));
    MsgBox(QStringLiteral("Registros Salvos com Sucesso\r\nEstarão disponiveis por 7 dias"));
}

void GONDOLA1::print()
{
    openScreenModal(QStringLiteral("Impressora"), this);
    // The printer screen is modal, so its answer is read from slot 19 only after it has closed.
    // Anything other than exactly OK counts as a cancel and nothing is printed.
    if (slotText(19) != QLatin1String("OK")) {
        MsgBox(QStringLiteral("Impressão Cancelada pelo Usuario"), vbOKOnly | vbCritical, QStringLiteral("Impressão"));
        return;
    }
    ImprimeGondolas(*m_list, this);
}

void GONDOLA1::showPromotions() { openScreenModal(QStringLiteral("PromocoesAtivas"), this); }
void GONDOLA1::showPriceChanges() { openScreenModal(QStringLiteral("AlteracaoPreco"), this); }
void GONDOLA1::finish() { close(); }

} // namespace faunora
