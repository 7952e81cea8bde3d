/*
 * Lists substitution pairs in a grid and adds or removes them. The constructor builds the entry
 * boxes and the grid and loads the list; inserir and excluir ask for confirmation, write, and then
 * call CarregaSubstitutos, so the grid shows what is stored rather than a local change. excluir
 * takes its data from the cells of the clicked row, which ties it to the column order of kColunas.
 */
#include "catalogue/Valida_Arquivo_Sub.h"

#include "catalogue/ProductEditors.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace faunora {

namespace {

// Codes, titles and dates shown whole; the descriptions give up the room.
const QList<FlexColumn> kColunas = {{"ID", 550},     {"CodFica", 900},  {"DescrFica", 4150},
                                    {"CodSai", 900}, {"DescrSai", 4150}, {"DataInclusão", 1500}};

} // namespace

Valida_Arquivo_Sub::Valida_Arquivo_Sub(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Valida_Arquivo_Sub"));
    setWindowTitle(QStringLiteral("Substituições"));
    setFixedSize(twips(12400) + 20, 470);
    auto* quadro = new QGroupBox(QStringLiteral("Incluir Avulso"), this);
    quadro->setObjectName(QStringLiteral("Frame1"));
    quadro->setGeometry(10, 8, 420, 64);
    makeLabel(quadro, QStringLiteral("Cod Sai"))->setGeometry(10, 28, 50, 24);
    m_sai = makeBox(quadro, QStringLiteral("txt_CodSai"), 10);
    m_sai->setGeometry(62, 28, 90, 24);
    makeLabel(quadro, QStringLiteral("Cod Fica"))->setGeometry(162, 28, 55, 24);
    m_fica = makeBox(quadro, QStringLiteral("txt_CodFica"), 10);
    m_fica->setGeometry(220, 28, 90, 24);
    auto* incluir = makeButton(quadro, QStringLiteral("cmd_Incluir"), QStringLiteral("Inserir"));
    incluir->setGeometry(320, 26, 90, 28);
    connect(incluir, &QPushButton::clicked, this, &Valida_Arquivo_Sub::inserir);
    makeLabel(this, QStringLiteral("Clique 2x na linha para excluir uma relação"), QStringLiteral("Label3"))
        ->setGeometry(440, 40, 400, 24);

    m_grade = makeTitledGrid(this, kColunas, QRect(10, 80, twips(12400), 380));
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { excluir(linha); });
    CarregaSubstitutos();
}

void Valida_Arquivo_Sub::CarregaSubstitutos()
{
    fillTitledRows(m_grade, substitutos());
}

void Valida_Arquivo_Sub::inserir()
{
    // Both codes must resolve to a label before the question is asked. The labels are only shown
    // there; the typed texts are what gets saved.
    const std::optional<QString> fica = rotuloDoProduto(m_fica->text());
    const std::optional<QString> sai = rotuloDoProduto(m_sai->text());
    if (!fica || !sai) {
        // When neither product is found, the message names the one in the Cod Sai box.
        MsgBox(QStringLiteral("Produto não encontrado: %1").arg(!sai ? m_sai->text() : m_fica->text()),
               vbOKOnly + vbExclamation, QStringLiteral("Substituições"));
        return;
    }
    if (MsgBox(QStringLiteral("Confirma Associação:\r\nSai: ") + *sai + QStringLiteral("\r\nFica: ") + *fica,
               vbYesNo + vbQuestion, QStringLiteral("Confirme"))
        != vbYes)
        return;
    // The key is asked for with the same two codes that are inserted, and done() runs only once
    // the insert has returned, so an insert that ends in an exception leaves the key pending.
    insereSubstituto(m_fica->text(), m_sai->text(), m_chaveGravacao.keyFor({m_fica->text(), m_sai->text()}));
    m_chaveGravacao.done();
    CarregaSubstitutos();
}

void Valida_Arquivo_Sub::excluir(int linha)
{
    if (linha < 1 || linha >= m_grade->rowCount()) // the header row names no pair
        return;
    // Reads the grid at each call, so the list must not be reloaded before its last use below.
    // Column 0 is the ID, 2 DescrFica, 3 CodSai and 4 DescrSai.
    const auto celula = [&](int c) { return m_grade->item(linha, c)->text(); };
    if (MsgBox(QStringLiteral("Deseja Excluir relação dos itens\r\n\r\nFica: ") + celula(2) + QStringLiteral("\r\nSai: ")
                   + celula(4),
               vbYesNo + vbDefaultButton2, QStringLiteral("Atenção"))
        != vbYes)
        return;
    // The deletion stands whatever the next answer is; reactivation concerns only the product in
    // CodSai.
    excluiSubstituto(celula(0));
    if (MsgBox(QStringLiteral("Deseja REATIVAR o produto\r\n") + celula(4), vbYesNo + vbQuestion,
               QStringLiteral("Reativar Produto?"))
        == vbYes)
        reativaProduto(celula(3));
    CarregaSubstitutos();
}

} // namespace faunora
