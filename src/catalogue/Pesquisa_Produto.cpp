/*
 * Lets the user find a product, or gather several codes, and hands the result back through the
 * shared Parametro slots. The typed text goes to pesquisa, which either takes it as a list of
 * codes and switches to list mode, or fills the grid with the products found. A pick copies the
 * grid row into the slots, then closes the dialog, or in list mode adds the code and stays open.
 * Leaving through sair ends as rejected even when codes were gathered, so a caller in list mode
 * must look at slot 0 and not at the dialog's result.
 */
#include "catalogue/Pesquisa_Produto.h"

#include "catalogue/ProductSearch.h"
#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/ScreenRegistry.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace faunora {

namespace {

// The position of a column is also its Parametro slot, so reordering changes what callers receive.
// The two untitled columns are kept very narrow, but their texts still reach slots 5 and 6.
const QList<FlexColumn> kColunasPesquisa = {{"Codigo", 1200}, {"Descrição", 7000}, {"CodBar", 2100}, {"Preço", 1200},
                           {"Modelo", 2000}, {"", 10},           {"", 10}};
const int kNumColunas = int(kColunasPesquisa.size());

bool ehEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

Pesquisa_Produto::Pesquisa_Produto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Pesquisa_Produto"));
    setWindowTitle(QStringLiteral("Pesquisa_Produto"));
    // These hints give a title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(15900), twips(7300));

    makeLabel(this, QStringLiteral("Pesquisar Produto:"), QStringLiteral("Label2"))->setGeometry(twipsRect(120, 180, 2200, 300));
    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("txt_PRODUTO"));
    m_texto->setGeometry(twipsRect(2400, 90, 9000, 480));
    QFont negrito = m_texto->font();
    negrito.setBold(true);
    m_texto->setFont(negrito);
    m_texto->setTabChangesFocus(true);
    m_texto->installEventFilter(this);

    m_grade = makeTitledGrid(this, kColunasPesquisa, twipsRect(120, 700, 13800, 5800));
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, &Pesquisa_Produto::SelecionaProduto);

    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("List1"));
    m_lista->setGeometry(twipsRect(14040, 700, 1740, 5800));
    m_lista->hide();
    // Deleting a QListWidgetItem also takes it out of its list, so a double-click drops a code
    // gathered by mistake.
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { delete item; });

    m_modoLista = new QCheckBox(QStringLiteral("INSERIR LISTA PRODUTOS"), this);
    m_modoLista->setObjectName(QStringLiteral("Check1"));
    m_modoLista->setGeometry(twipsRect(120, 6700, 4200, 360));
    // Unticking only hides the list: the codes stay in it and count again if the box is ticked
    // before leaving.
    connect(m_modoLista, &QCheckBox::toggled, m_lista, &QWidget::setVisible);
    m_inativos = new QCheckBox(QStringLiteral("APENAS PRODUTOS INATIVOS"), this);
    m_inativos->setObjectName(QStringLiteral("CHK_INATIVO"));
    m_inativos->setGeometry(twipsRect(10500, 6700, 4200, 360));

    setTabOrder(m_texto, m_grade);
    setTabOrder(m_grade, m_modoLista);
    setTabOrder(m_modoLista, m_inativos);
    m_texto->setFocus();

    installKeyPreview(this, [this](QKeyEvent* k) {
        if (k->key() == Qt::Key_Escape) {
            sair();
            return true;
        }
        if (k->key() == Qt::Key_F3 || k->key() == Qt::Key_F4) {
            abreVista(k->key() == Qt::Key_F3 ? QStringLiteral("EstoqueRapido") : QStringLiteral("GiroRapido"));
            return true;
        }
        // Enter depends on the focus: it searches from the text box and picks from the grid.
        // Anywhere else the handler returns false.
        if (!ehEnter(k))
            return false;
        if (focusWidget() == m_texto)
            pesquisa();
        else if (focusWidget() == m_grade)
            SelecionaProduto();
        else
            return false;
        return true;
    });
}

// The search box selects its whole text when it gets the focus, so typing replaces it.
bool Pesquisa_Produto::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_texto && e->type() == QEvent::FocusIn)
        m_texto->selectAll();
    return QDialog::eventFilter(watched, e);
}

int Pesquisa_Produto::linhaAtual() const
{
    // Row 0 holds the titles, so products start at row 1; Qt's -1 for no current row fails the
    // same test.
    const int r = m_grade->currentRow();
    return r >= 1 && r < m_grade->rowCount() ? r : -1;
}

void Pesquisa_Produto::pesquisa()
{
    const QString texto = m_texto->toPlainText();
    // A pasted list never reaches the search: ticking the box shows the list through its toggled
    // signal, and the codes replace those gathered before.
    if (ehListaDeCodigos(texto)) {
        m_modoLista->setChecked(true);
        m_texto->setPlainText(normalizaListaCodigos(texto));
        m_lista->clear();
        m_lista->addItems(SeparaListaCodigos(texto));
        return;
    }
    const QVector<QStringList> linhas = pesquisaProdutos(texto, m_inativos->isChecked());
    fillTitledRows(m_grade, QList<QStringList>(linhas.begin(), linhas.end()));
    // Row 1 is the first product; with the focus moved to the grid, a second Enter picks it at
    // once.
    if (!linhas.isEmpty())
        m_grade->setCurrentCell(1, 0);
    m_grade->setFocus();
}

void Pesquisa_Produto::SelecionaProduto()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    // The slots are filled before accept, as the caller reads them once the dialog closes. List
    // mode fills them too, and slots 1 to 6 then keep the last pick on leaving.
    for (int c = 0; c < kNumColunas; ++c)
        Parametro[c] = m_grade->item(r, c)->text();
    if (!m_modoLista->isChecked()) {
        accept();
        return;
    }
    m_lista->addItem(m_grade->item(r, 0)->text());
}

void Pesquisa_Produto::sair()
{
    if (m_modoLista->isChecked()) {
        QStringList codigos;
        for (int i = 0; i < m_lista->count(); ++i)
            codigos << m_lista->item(i)->text();
        // Codes 12 and 34 leave as "12,34"; an empty list leaves an empty text.
        Parametro[0] = codigos.join(u',');
    } else {
        for (int c = 0; c < kNumColunas; ++c)
            Parametro[c] = QString();
    }
    // The base class must be named here: this class's own reject calls sair, so a plain reject
    // would recurse without end.
    QDialog::reject();
}

// Closed by the window manager, the caller must still get the gathered list (or the emptied slots),
// not what the last pick left in them.
void Pesquisa_Produto::reject()
{
    sair();
}

void Pesquisa_Produto::abreVista(const QString& tela)
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    // The opened screen gets its product through slots 0 and 1, while this dialog stays open
    // beneath it.
    Parametro[0] = m_grade->item(r, 0)->text();
    Parametro[1] = m_grade->item(r, 1)->text();
    openScreenModal(tela, this);
}

} // namespace faunora
