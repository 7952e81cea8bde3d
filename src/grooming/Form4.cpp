/*
 * Takes a groomer's report of a finished job: identification, four values and five S/N answers.
 * The constructor lays everything out on numbered rows and copies the values from an open Form3,
 * so m_valores, m_centavos and m_respostas must be filled, in row order, before carregaValores
 * runs. Focus events light the current row and check an identification when it is left, while
 * Enter goes through teclas, which checks the box and moves the focus on. Enter in the last answer
 * leads to completa, which writes the grooming globals and accepts the dialog only once every
 * value and answer passes.
 */
#include "grooming/Form4.h"
#include "core/screens/ScreenParts.h"
#include "grooming/AmountBoxes.h"
#include "grooming/GroomingGlobals.h"
#include "grooming/JobReport.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>

namespace faunora {

namespace {

// Distance in pixels from one row to the next: row i starts at 28 + i * 56, so row 3 starts at
// 196. The frames are 4 pixels shorter, which keeps neighbours apart.
constexpr int kAlturaLinha = 56;

} // namespace

Form4::Form4(QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("FUNCIONARIO"));
    setFixedSize(twips(4935), twips(9570));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 128));
    setPalette(p);
    setAutoFillBackground(true);

    // Index equals row number, as marcaLinha expects: 0 for the identifications, 1 to 4 for the
    // values, 5 to 9 for the answers. Being created first, the frames lie beneath the captions and
    // boxes.
    for (int i = 0; i < 10; ++i) {
        auto* marca = new QFrame(this);
        marca->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        marca->setFrameShape(QFrame::Box);
        marca->setLineWidth(2);
        marca->setGeometry(4, 28 + i * kAlturaLinha, width() - 8, kAlturaLinha - 4);
        marca->hide();
        m_marcas << marca;
    }
    m_id1 = addRow(0, QStringLiteral("ID1:"), QStringLiteral("Label1"), QStringLiteral("Text1"), 1, QString());
    // Overrides the place addRow gave the box, so that both identifications fit on row 0.
    m_id1->setGeometry(70, 48, 60, 32);
    makeLabel(this, QStringLiteral("ID2:"), QStringLiteral("Label16"))->setGeometry(170, 52, 50, 24);
    m_id2 = makeBox(this, QStringLiteral("Text1B"), 1);
    m_id2->setGeometry(220, 48, 60, 32);
    // m_id2 does not come from addRow, so it gets its event filter here. For m_id1 this is a
    // second install, which Qt treats as a move, so each event still arrives once.
    for (QLineEdit* id : {m_id1, m_id2}) {
        upperCaseTyping(id);
        id->installEventFilter(this);
    }
    // This order fixes the indexes used everywhere else: carregaValores fills by it and completa
    // reads valores[0] to valores[3] by it.
    const struct {
        const char *rotulo, *label, *caixa, *virgula, *centavos;
        int limite;
    } valores[] = {{"VALOR:", "Label2", "Text2", "Label3", "Text3", 3},
                   {"TAXA DE NÓ:", "Label4", "Text5", "Label5", "Text4", 2},
                   {"HIDRATAÇÃO:", "Label6", "Text7", "Label7", "Text6", 2},
                   {"OUTROS SERVIÇOS:", "Label8", "Text9", "Label9", "Text8", 2}};
    int linha = 1;
    for (const auto& v : valores) {
        QLineEdit* caixa = addRow(linha, QString::fromUtf8(v.rotulo), QLatin1String(v.label), QLatin1String(v.caixa),
                                  v.limite, QStringLiteral("0"));
        // Same formula as in addRow, so comma and cents line up with the whole part; row 2 gives
        // 28 + 112 + 20 = 160.
        const int y = 28 + linha * kAlturaLinha + 20;
        makeLabel(this, QStringLiteral(","), QLatin1String(v.virgula))->setGeometry(226, y + 4, 8, 24);
        QLineEdit* centavos = caixaDeCentavos(this, QLatin1String(v.centavos));
        centavos->setGeometry(236, y, 60, 32);
        m_valores << caixa;
        m_centavos << centavos;
        ++linha;
    }
    const char* perguntas[][3] = {{"ENCONTROU PULGAS ? ", "Label10", "Text10"},
                                  {"ENCONTROU CARRAPATOS ? ", "Label11", "Text11"},
                                  {"APRESENTA IRRITAÇÃO DE PELE ? ", "Label12", "Text12"},
                                  {"APRESENTA SECREÇÃO NO OUVIDO ? ", "Label13", "Text13"},
                                  {"RECOMENDA ATENDIMENTO VETERINÁRIO ? ", "Label14", "Text14"}};
    // linha arrives here as 5, which puts the answers on rows 5 to 9; marcaLinha relies on that
    // with its 5 + r.
    for (const auto& q : perguntas)
        m_respostas << addRow(linha++, QString::fromUtf8(q[0]), QLatin1String(q[1]), QLatin1String(q[2]), 1,
                              QStringLiteral("N"));
    makeLabel(this, QStringLiteral("[F11] - VER TABELA"), QStringLiteral("Label15"))
        ->setGeometry(10, height() - 30, 200, 24);

    // Offered by nothing as the screen is designed.
    auto* adiciona = makeButton(this, QStringLiteral("Command1"), QStringLiteral("ADCIONAR IDENTIFICAÇÃO"));
    adiciona->setGeometry(0, 0, width(), twips(375));
    adiciona->hide();
    connect(adiciona, &QPushButton::clicked, this, &Form4::adicionaIdentificacao);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("List1"));
    m_lista->setGeometry(0, 0, width(), 24);
    m_lista->hide();
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_id1->setText(item->text().left(1));
        m_valores.first()->setFocus();
    });

    // Tab visits the values, the answers, then the cents and m_id2. Enter takes another path, set
    // in confereIdentificacao, enterNoValor and enterNaResposta.
    QList<QWidget*> ordem{m_id1};
    for (QLineEdit* c : std::as_const(m_valores))
        ordem << c;
    for (QLineEdit* c : std::as_const(m_respostas))
        ordem << c;
    for (QLineEdit* c : std::as_const(m_centavos))
        ordem << c;
    ordem << m_id2;
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    installKeyPreview(this, [this](QKeyEvent* key) { return teclas(key); });
    carregaValores();
    m_id1->setFocus();
    // The dialog is not visible yet, so setFocus delivers no FocusIn at this point; row 0 is lit
    // directly.
    marcaLinha(m_id1);
}

QLineEdit* Form4::addRow(int row, const QString& caption, const QString& labelName, const QString& boxName, int limit,
                         const QString& text)
{
    const int y = 28 + row * kAlturaLinha + 20;
    QLabel* rotulo = makeLabel(this, caption, labelName);
    rotulo->setGeometry(10, y - 18, width() - 20, 16);
    QLineEdit* caixa = makeBox(this, boxName, limit);
    caixa->setText(text);
    caixa->setAlignment(Qt::AlignCenter);
    QFont grande = caixa->font();
    grande.setPointSize(14);
    grande.setBold(true);
    caixa->setFont(grande);
    caixa->setGeometry(160, y, 60, 32);
    caixa->installEventFilter(this);
    // Row 0 holds an identification, which starts empty; the other rows start with a default that
    // typing should replace.
    if (row > 0)
        selectAllOnFocus(caixa);
    return caixa;
}

// The four values start as the detail screen beneath shows them, with their cents.
void Form4::carregaValores()
{
    // With no Form3 open, the values keep the "0" given by the constructor.
    QWidget* detalhe = findOpenScreen(QStringLiteral("Form3"));
    if (!detalhe)
        return;
    const char* origens[] = {"txt_VALORservico", "txt_VALORno", "txt_VALORhidratacao", "txt_VALORoutros"};
    for (int i = 0; i < 4; ++i) {
        if (auto* caixa = detalhe->findChild<QLineEdit*>(QLatin1String(origens[i]))) {
            const PartesDoValor valor = partesDoValor(caixa->text());
            m_valores[i]->setText(valor.inteiros);
            m_centavos[i]->setText(valor.centavos);
        }
    }
}

void Form4::marcaLinha(QWidget* caixa)
{
    // A widget found in neither list, such as an identification, counts as row 0. The third answer
    // has r = 2 and lights row 7. The casts serve only to compare pointers.
    int linha = 0;
    if (const int v = m_valores.indexOf(static_cast<QLineEdit*>(caixa)); v >= 0)
        linha = 1 + v;
    else if (const int r = m_respostas.indexOf(static_cast<QLineEdit*>(caixa)); r >= 0)
        linha = 5 + r;
    for (int i = 0; i < m_marcas.size(); ++i)
        m_marcas[i]->setVisible(i == linha);
}

bool Form4::eventFilter(QObject* watched, QEvent* event)
{
    auto* caixa = qobject_cast<QLineEdit*>(watched);
    if (caixa && event->type() == QEvent::FocusIn)
        marcaLinha(caixa);
    // Leaving an identification by Tab or the mouse checks it as Enter does.
    if ((caixa == m_id1 || caixa == m_id2) && event->type() == QEvent::FocusOut && !m_conferindo) {
        // Only the user's own moves count: setFocus called from code carries OtherFocusReason and
        // starts no check. The check is queued because the focus change is still under way here,
        // and confereIdentificacao moves the focus itself.
        const auto motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(this, [this, caixa] { confereIdentificacao(caixa); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// A look-up that fails leaves the box with the focus and unchecked, so leaving it checks it again.
bool Form4::confereIdentificacao(QLineEdit* caixa)
{
    // While this is set, focus changes caused by the check or its message box do not queue another
    // one.
    const QScopedValueRollback conferindo(m_conferindo, true);
    caixa->setText(caixa->text().toUpper());
    const bool tosador = caixa == m_id1;
    // Runs only if identificacaoExiste throws; a normal return dismisses it.
    auto volta = qScopeGuard([caixa] {
        caixa->setFocus();
        caixa->selectAll();
    });
    const bool existe = identificacaoExiste(caixa->text(), tosador);
    volta.dismiss();
    // A valid m_id1 leads to m_id2, and a valid m_id2 straight to the first answer, past the
    // values already filled in. An unknown entry in either box returns to m_id1.
    if (existe) {
        (tosador ? static_cast<QWidget*>(m_id2) : m_respostas.first())->setFocus();
    } else {
        MsgBox(tosador ? QStringLiteral("IDENTIFICAÇÃO INVALIDA - DIGITE A IDENT. DO TOSADOR RESPONAVEL")
                       : QStringLiteral("IDENTIFICAÇÃO INVALIDA"),
               vbOKOnly, QStringLiteral("ATENÇÃO!!!"));
        m_id1->setFocus();
        m_id1->selectAll();
    }
    return existe;
}

bool Form4::teclas(QKeyEvent* key)
{
    if (key->key() == Qt::Key_F11) {
        openScreenModal(QStringLiteral("TABELA_TOSA"), this);
        return true;
    }
    if (!isEnterKey(key))
        return false;
    QWidget* foco = focusWidget();
    if (foco == m_id1 || foco == m_id2) {
        confereIdentificacao(static_cast<QLineEdit*>(foco));
        return true;
    }
    // Enter in a cents box counts as Enter in its row.
    if (const int v = std::max(m_valores.indexOf(static_cast<QLineEdit*>(foco)),
                               m_centavos.indexOf(static_cast<QLineEdit*>(foco)));
        v >= 0) {
        // indexOf gives -1 for the list that lacks the box, so the larger result is the row: the
        // third cents box gives max(-1, 2) = 2.
        enterNoValor(v);
        return true;
    }
    if (const int r = m_respostas.indexOf(static_cast<QLineEdit*>(foco)); r >= 0) {
        enterNaResposta(r);
        return true;
    }
    return false;
}

void Form4::enterNoValor(int i)
{
    // Only the whole part is tested here; the cents are first looked at in completa. Empty or
    // non-numeric text keeps the focus where it is.
    const QString texto = m_valores[i]->text();
    if (texto.isEmpty() || !IsNumeric(texto))
        return;
    (i + 1 < m_valores.size() ? m_valores[i + 1] : m_respostas.first())->setFocus();
}

void Form4::enterNaResposta(int i)
{
    QLineEdit* caixa = m_respostas[i];
    // Done before the comparison, so a typed "s" is accepted as "S".
    caixa->setText(caixa->text().toUpper());
    // The only call to completa. This answer is not tested here, since completa checks all of
    // them.
    if (i == m_respostas.size() - 1) {
        completa();
        return;
    }
    if (caixa->text() == QLatin1String("S") || caixa->text() == QLatin1String("N"))
        m_respostas[i + 1]->setFocus();
}

void Form4::completa()
{
    QStringList valores, respostas;
    for (int i = 0; i < m_valores.size(); ++i)
        valores << valorDasPartes(m_valores[i]->text(), m_centavos[i]->text());
    for (QLineEdit* c : std::as_const(m_respostas))
        respostas << c->text();
    // The index runs over both lists, 0 to 3 for values and 4 upwards for answers, so 6 means
    // m_respostas[2]. Returning here leaves the globals untouched and the dialog open.
    if (const std::optional<int> invalida = primeiraCaixaInvalida(valores, respostas)) {
        (*invalida < 4 ? m_valores[*invalida] : m_respostas[*invalida - 4])->setFocus();
        return;
    }
    // Written before accept, so the report is complete when the dialog ends.
    identTosador1 = m_id1->text();
    identTosador2 = m_id2->text();
    valorServico = valores[0];
    valorNo = valores[1];
    valorHidratacao = valores[2];
    valorAdicional = valores[3];
    for (int i = 0; i < 5; ++i)
        avaliacaoPet[size_t(i)] = respostas[i];
    accept();
}

void Form4::adicionaIdentificacao()
{
    const QString nome = InputBox(QStringLiteral("Digite o Nome do Funcionario"), QStringLiteral("Novo ID")).toUpper();
    if (nome.trimmed().isEmpty())
        return; // a cancelled name adds no one
    QString senha;
    // Asks again while the entry exceeds the limit; only the upper length is tested.
    do {
        senha = InputBoxMasked(QStringLiteral("Digite uma Senha de até 8 digitos"), QStringLiteral("Senha"));
    } while (senha.size() > kSenhaFuncionarioLimite);
    const QString ident = Cria_ID(nome);
    // A blank result means no identification is free, and nothing is stored.
    if (ident.trimmed().isEmpty()) {
        MsgBox(textoSemIdentificacaoLivre(), vbExclamation, QStringLiteral("Novo ID"));
        return;
    }
    identTosador1 = ident;
    adicionaFuncionario(ident, nome, senha);
}

} // namespace faunora
