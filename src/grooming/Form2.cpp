/*
 * Fills or drops one booking row of the grooming book, the one linhaAgendamento names, and leaves
 * the outcome in shared globals such as textoAgenda, statusEscolhido and indiceAgendamento. A
 * phone search lists earlier visits or open packages to copy from, and leaving the breed box loads
 * the prices into m_precos. A service or blade button then sets textoAgenda and the price slot and
 * calls GravaAgendamento, which reads statusEscolhido: -1 and -2 delete the row, other values save
 * it. Prices must be loaded before a service is pressed, since the save takes the value from
 * m_precos. After a save the client is messaged, and each path that finishes the form ends in
 * fecha.
 */
#include "grooming/Form2.h"
#include "core/ProcessContext.h"
#include "core/messaging/SendResult.h"
#include "core/messaging/TextMessages.h"
#include "core/routines/Checks.h"
#include "core/routines/DecimalText.h"
#include "core/screens/RecordSetModel.h"
#include "core/screens/ScreenParts.h"
#include "grooming/AgendaRepository.h"
#include "grooming/GroomingBook.h"
#include "grooming/GroomingGlobals.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/RecordSet.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>

namespace faunora {

namespace {

// A service button turns green when it takes the focus and grey when it loses it.
const QColor kVerdeFoco(192, 255, 192);
const QColor kCinzaFoco(192, 192, 192);
// Goes into both column lists of each grid model, where each list gets one more entry at its end.
// The two lists pair up by position, so a column added to one has to be added to the other at the
// same place.
const QStringList kColunasVisitas = {QStringLiteral("DATA"), QStringLiteral("NOME"),    QStringLiteral("RACA"),
                                     QStringLiteral("FONE"), QStringLiteral("CELULAR"), QStringLiteral("CLIENTE")};

// The price as every grooming screen shows money ("49,50"); nothing for a null price.
QString textoDoPreco(const QVariant& preco)
{
    // Null and zero differ here: a null price shows as empty text, while 0.0 is formatted as
    // money.
    return preco.isNull() ? QString() : priceText(preco.toDouble());
}

} // namespace

// Each row gives the object name, the caption, the code sought in the column title, the short text
// for the display, the price slot and the service code. A null column code keeps the button
// enabled for every column; a null service code opens the blade choice instead of saving. Slot -1
// stands for the fixed price of 10, not for an index into m_precos.
const Form2::Servico Form2::kServicos[] = {
    {"Command1", "BANHO", "BA", "Banho", 1, "BANHO"},
    {"Command2", "BANHO + &HIGIENICA", "HI", "B+Hig", 2, "B+HIG"},
    {"Command3", "BANHO + &TOTAL", "TO", "B+Tot", 3, nullptr},
    {"Command4", "BANHO + TE&SOURA", "TE", "B+Teso", 4, "B+TES"},
    {"Command6", "BANHO + &RAÇA", "RA", "B+Raça", 5, "B+RAÇ"},
    {"Command7", "BANHO + &BABY", "BB", "B+Baby", 6, "B+BAB"},
    {"Command8", "CORTE UNHA", nullptr, "Unha", -1, "UNHA"},
};

Form2::Form2(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("DADOS DO PET"));
    setFixedSize(820, 600);
    // Until a breed has been priced, the slots hold 0 rather than null, so the display shows a
    // zero price and not a blank.
    m_precos.fill(0.0);
    // The order matters: buildGrids looks up the service buttons by name for the tab order, so
    // buildServices comes first, and carregaRacas needs the combo made in buildBoxes.
    buildBoxes();
    buildServices();
    buildGrids();
    installKeyPreview(this, [this](QKeyEvent* key) { return teclas(key); });
    carregaRacas();
    m_fone->setFocus();
}

Form2::~Form2()
{
    // The record sets get no Qt parent, so the form frees them itself. Both may still be null if
    // no phone was searched, and deleting null does nothing.
    delete m_dadosVisitas;
    delete m_dadosPacotes;
}

void Form2::buildBoxes()
{
    // Puts the label 2 pixels below the given y, which lines its text up with the taller box
    // beside it.
    auto linha = [this](int y, const QString& rotulo, const QString& nomeRotulo) {
        makeLabel(this, rotulo, nomeRotulo)->setGeometry(12, y + 2, 70, 22);
    };
    // The area code depends on the open store: store 9 starts with 11, the others with 19. It is
    // only a starting text, which the clerk can type over in both boxes.
    const QString ddd = lojaSelecionada == 9 ? QStringLiteral("11") : QStringLiteral("19");
    linha(12, QStringLiteral("Fone 1:"), QStringLiteral("Label1"));
    m_dddFone = makeBox(this, QStringLiteral("txt_DDD_Fone"), 8);
    m_dddFone->setGeometry(86, 12, 70, 26);
    m_fone = makeBox(this, QStringLiteral("Text3"), 9);
    m_fone->setGeometry(162, 12, 130, 26);
    linha(44, QStringLiteral("Fone 2:"), QStringLiteral("Label2"));
    m_dddCelular = makeBox(this, QStringLiteral("txt_DDD_Celular"), 8);
    m_dddCelular->setGeometry(86, 44, 70, 26);
    m_celular = makeBox(this, QStringLiteral("Text4"), 9);
    m_celular->setGeometry(162, 44, 130, 26);
    for (QLineEdit* caixa : {m_dddFone, m_dddCelular}) {
        caixa->setText(ddd);
        caixa->setAlignment(Qt::AlignCenter);
        selectAllOnFocus(caixa);
    }
    linha(76, QStringLiteral("Nome:"), QStringLiteral("Label3"));
    m_nome = makeBox(this, QStringLiteral("Text1"), 11);
    m_nome->setGeometry(86, 76, 206, 26);
    linha(108, QStringLiteral("Raça:"), QStringLiteral("Label4"));
    m_raca = new QComboBox(this);
    m_raca->setObjectName(QStringLiteral("Text2"));
    m_raca->setEditable(true);
    // Enter on a typed breed does not add it to the list; the text is checked by ValidaRaca
    // instead.
    m_raca->setInsertPolicy(QComboBox::NoInsert);
    m_raca->setGeometry(86, 108, 206, 26);
    showPlaceholder(m_raca, kMarcadorDaRaca);
    // The filter catches the combo losing the focus, which is when a typed breed is checked and
    // priced.
    m_raca->installEventFilter(this);
    // A breed picked without the list taking the focus (the mouse wheel over it) prices as one typed.
    connect(m_raca, &QComboBox::activated, this, &Form2::recarregaPrecos);
    linha(140, QStringLiteral("Cliente:"), QStringLiteral("Label5"));
    m_cliente = makeBox(this, QStringLiteral("Text6"), 30);
    m_cliente->setGeometry(86, 140, 206, 26);
    linha(172, QStringLiteral("OBS:"), QStringLiteral("Label6"));
    m_obs = new QPlainTextEdit(this);
    m_obs->setObjectName(QStringLiteral("Text5"));
    // Tab moves on to the next control instead of putting a tab character into the notes.
    m_obs->setTabChangesFocus(true);
    m_obs->setGeometry(86, 172, 206, 70);
    // A plain text edit has no maximum length of its own, so the limit of 100 is added separately.
    setTypingLimit(m_obs, 100);
    makeLabel(this, QStringLiteral("Buscar?"), QStringLiteral("Label7"))->setGeometry(12, 252, 70, 22);
    m_sim = new QRadioButton(QStringLiteral("SIM"), this);
    m_sim->setObjectName(QStringLiteral("Option1"));
    m_sim->setGeometry(86, 252, 70, 22);
    m_nao = new QRadioButton(QStringLiteral("NÃO"), this);
    m_nao->setObjectName(QStringLiteral("Option2"));
    m_nao->setGeometry(160, 252, 70, 22);
    // Starts on NÃO, so Form9 opens after a save only if the clerk chose SIM. Both buttons share
    // the form as parent, which makes Qt keep just one of them checked.
    m_nao->setChecked(true);
}

void Form2::buildServices()
{
    // Title of the column the slot belongs to. A title containing "BA" and "TO", for instance,
    // enables BANHO and BANHO + TOTAL, and CORTE UNHA is enabled in any case.
    const QString titulo = Parametro[18].toString();
    int y = 12;
    for (const Servico& s : kServicos) {
        QPushButton* botao = makeButton(this, QLatin1String(s.nome), QString::fromUtf8(s.legenda));
        botao->setGeometry(312, y, 200, 34);
        // The column's title names the services its groomer does (letter case counts).
        botao->setEnabled(!s.codigoColuna || titulo.contains(QLatin1String(s.codigoColuna), Qt::CaseSensitive));
        botao->installEventFilter(this);
        // The lambda and m_botoes keep a reference to the table row itself, not a copy. That holds
        // because kServicos is static and outlives the form.
        connect(botao, &QPushButton::clicked, this, [this, &s] { servico(s); });
        m_botoes.insert(botao, &s);
        y += 38;
    }
    m_cancelar = makeButton(this, QStringLiteral("Command5"), QStringLiteral("&CANCELAR"));
    // Seven services at 38 pixels each, starting from 12, leave y at 278, so a row added to the
    // table pushes this button down.
    m_cancelar->setGeometry(312, y, 200, 34);
    m_cancelar->installEventFilter(this);
    connect(m_cancelar, &QPushButton::clicked, this, &Form2::cancela);

    m_laminas = new QGroupBox(QStringLiteral(" Altura da Lamina"), this);
    m_laminas->setObjectName(QStringLiteral("Frame1"));
    m_laminas->setGeometry(524, 12, 130, 150);
    // The number becomes part of the saved service code: blade 7 is stored as B+TOT7.
    const std::pair<int, const char*> alturas[] = {{4, "ALTA (4)"}, {7, "MEDIA (7)"}, {10, "BAIXA (10)"}};
    int yl = 24;
    for (const auto& [altura, legenda] : alturas) {
        QPushButton* botao = makeButton(m_laminas, QStringLiteral("cmd_LAMINA(%1)").arg(altura), QLatin1String(legenda));
        botao->setGeometry(10, yl, 110, 36);
        botao->installEventFilter(this);
        connect(botao, &QPushButton::clicked, this, [this, altura] { lamina(altura); });
        m_botoesLamina << botao;
        yl += 40;
    }
    // Stays hidden until servico meets the service without a code and shows it.
    m_laminas->hide();

    m_servico = makeLabel(this, QStringLiteral("Valor"), QStringLiteral("lbl_servico"));
    m_servico->setGeometry(664, 12, 144, 30);
    m_preco = makeLabel(this, QStringLiteral("R$"), QStringLiteral("lbl_Preco"));
    m_preco->setGeometry(664, 46, 144, 60);
    QFont grande = m_preco->font();
    grande.setPointSize(16);
    grande.setBold(true);
    m_servico->setFont(grande);
    m_preco->setFont(grande);
    installEventFilter(this); // the mouse over the bare form puts the display back
}

void Form2::buildGrids()
{
    m_tituloVisitas = makeLabel(this, QStringLiteral("Ultimos animais com o mesmo telefone:"), QStringLiteral("Label8"));
    m_tituloVisitas->setGeometry(12, 330, 400, 22);
    m_dicaVisitas = makeLabel(this, QStringLiteral("Clique 2 vezes na linha que deseja copiar."), QStringLiteral("Label10"));
    m_dicaVisitas->setGeometry(420, 330, 388, 22);
    m_modeloVisitas = new RecordSetModel(kColunasVisitas + QStringList{QStringLiteral("IDENT")},
                                         kColunasVisitas + QStringList{QStringLiteral("ID")}, this);
    m_visitas = makeGrid(this, m_modeloVisitas);
    m_visitas->setGeometry(12, 356, 796, 230);
    connect(m_visitas, &QTableView::doubleClicked, this, &Form2::copiaVisita);

    // The package grid takes the same rectangle as the visits grid, so one pair has to be hidden
    // whenever the other shows. Visits show first; buscaTelefone switches between them.
    m_tituloPacotes = makeLabel(this, QStringLiteral("ATENÇÃO - PACOTES"), QStringLiteral("Label9"));
    m_tituloPacotes->setGeometry(12, 330, 400, 22);
    m_modeloPacotes = new RecordSetModel(kColunasVisitas + QStringList{QStringLiteral("TIPO")},
                                         kColunasVisitas + QStringList{QStringLiteral("SERVICO")}, this);
    m_pacotes = makeGrid(this, m_modeloPacotes);
    m_pacotes->setObjectName(QStringLiteral("DBGrid2"));
    m_pacotes->setGeometry(12, 356, 796, 230);
    connect(m_pacotes, &QTableView::doubleClicked, this, &Form2::escolhePacote);
    m_tituloPacotes->hide();
    m_pacotes->hide();
    // Tab follows the order of typing, then the buttons, then the SIM/NÃO choice, and comes to the
    // area codes last because they are already filled in.
    QList<QWidget*> ordem = {m_fone, m_celular, m_nome, m_raca, m_cliente, m_obs};
    for (const char* botao : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7", "Command8"})
        ordem << findChild<QPushButton*>(QLatin1String(botao));
    ordem << m_sim << m_nao << m_dddFone << m_dddCelular;
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs,
    // front to back.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

// A failure of the breed list leaves the entries read so far; the form stays usable.
void Form2::carregaRacas()
{
    try {
        const QStringList racas = racasDaLista();
        m_raca->addItems(racas);
        // Filling an empty combo can make Qt select its first entry, so the placeholder is set
        // again after the items are in.
        showPlaceholder(m_raca, kMarcadorDaRaca);
        if (racas.isEmpty())
            MsgBox(QStringLiteral("Não Encontrado"), vbQuestion, QStringLiteral("Busca Raça"));
    } catch (const std::exception&) {
    }
}

QDate Form2::diaAgendado() const
{
    return diaDaAgendaAberta();
}

void Form2::carregaPrecos()
{
    // An unaccepted breed returns before the slots are touched, so the earlier prices stay;
    // servico makes the same check before it takes a service.
    if (!ValidaRaca(m_raca->currentText()))
        return;
    // Cleared first so that, if the price lookup throws, the slots hold 0 and not the prices of
    // the previous breed.
    m_precos.fill(0.0);
    m_precos = precosDaRaca(m_raca->currentText(), diaAgendado());
}

void Form2::recarregaPrecos()
{
    // fecha sets this flag before the dialog closes, so a focus change during closing does not
    // start another price lookup.
    if (m_encerrado)
        return;
    try {
        carregaPrecos();
    } catch (const std::exception&) {
        // the slots cleared so far keep 0
    }
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_raca && event->type() == QEvent::FocusOut) {
        // Checked and priced as the clerk leaves the box, not as its list opens for the mouse.
        if (saiuDoCampo(m_raca, static_cast<QFocusEvent*>(event)))
            recarregaPrecos();
        // Returning false lets the combo handle its own focus loss as usual; the filter only
        // watches.
        return false;
    }
    auto* botao = qobject_cast<QAbstractButton*>(watched);
    const bool foco = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    // The mouse has come back to the form itself, so the price of the last button is replaced by
    // the idle text.
    if (watched == this && event->type() == QEvent::Enter) {
        mostraPreco(QStringLiteral("Valor"), QString());
    } else if (botao && m_botoes.contains(botao)) {
        if (foco)
            corDoFoco(botao, event->type() == QEvent::FocusIn);
        // Keyboard focus and mouse hover both show the price, so the display may show one button
        // while another has the focus. The saved price does not depend on it.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::Enter)
            mostraServico(*m_botoes.value(botao));
    } else if (botao == m_cancelar && (event->type() == QEvent::FocusIn || event->type() == QEvent::Enter)) {
        mostraPreco(QStringLiteral("Valor"), QString());
    } else if (botao && m_botoesLamina.contains(static_cast<QPushButton*>(botao))) {
        // Taking the focus repaints the whole group: the focused blade goes bright yellow and the
        // others pale, so no handling of the focus loss is needed.
        if (event->type() == QEvent::FocusIn) {
            for (QPushButton* b : std::as_const(m_botoesLamina))
                setButtonColour(b, b == botao ? QColor(255, 255, 0) : QColor(255, 255, 128));
        }
        // The three blades share price slot 3, the slot lamina stores, so they show the same
        // price.
        if (event->type() == QEvent::Enter)
            mostraPreco(QStringLiteral("B+Tot"), textoDoPreco(m_precos[3]));
    }
    return QDialog::eventFilter(watched, event);
}

void Form2::corDoFoco(QAbstractButton* botao, bool entrou)
{
    if (auto* b = qobject_cast<QPushButton*>(botao))
        setButtonColour(b, entrou ? kVerdeFoco : kCinzaFoco);
}

void Form2::mostraServico(const Servico& s)
{
    // Must agree with valorDoServico, or the clerk sees one price and another is saved. Slot 2
    // reads m_precos[2] and -1 gives 10.
    const QString preco = textoDoPreco(s.preco == -1 ? QVariant(10.0) : m_precos[size_t(s.preco)]);
    mostraPreco(QString::fromUtf8(s.curto), preco);
}

void Form2::mostraPreco(const QString& curto, const QString& preco)
{
    // The short text "Valor" doubles as the sign for the idle display and suppresses the price.
    // Any other text puts the price after a carriage return that follows the currency sign.
    m_servico->setText(curto);
    m_preco->setText(curto == QLatin1String("Valor") ? QStringLiteral("R$") : QStringLiteral("R$\r") + preco);
}

void Form2::servico(const Servico& s)
{
    // Without an accepted breed the prices in m_precos may belong to another one, so nothing is
    // saved and the focus goes back to the breed.
    if (!ValidaRaca(m_raca->currentText())) {
        m_raca->setFocus();
        return;
    }
    // This service needs a blade height first, so nothing is set or saved here; lamina finishes
    // the job once a height is pressed.
    if (!s.codigo) {
        m_laminas->show();
        m_botoesLamina.first()->setFocus();
        return;
    }
    // At this point textoAgenda carries the service code, which salva reads as the TIPO. Command2,
    // for example, leaves "B+HIG" here and 2 in the price slot.
    textoAgenda = QString::fromUtf8(s.codigo);
    // The price stored is that of the pressed service, whatever the display shows.
    m_slotEscolhido = s.preco;
    GravaAgendamento();
}

void Form2::lamina(int altura)
{
    // Blade 10 gives "B+TOT10"; the price comes from slot 3 whatever the height.
    textoAgenda = QStringLiteral("B+TOT%1").arg(altura);
    m_slotEscolhido = 3;
    GravaAgendamento();
}

// The choice holds only once the form has done it: a drop the file refused leaves the form as it was,
// and a service pressed next saves the booking.
void Form2::cancela()
{
    QScopedValueRollback escolha(statusEscolhido, -1);
    GravaAgendamento();
    // Reached only if nothing threw: it makes -1 the value the guard leaves behind. On an
    // exception the guard's destructor puts the earlier status back.
    escolha.commit();
}

// The window's close box drops the booking as "&CANCELAR" does, so no blank row is left behind.
void Form2::reject()
{
    // Once fecha has run the booking is settled, so a later reject only closes the dialog and does
    // not delete the row.
    if (!m_encerrado)
        cancela();
    else
        QDialog::reject();
}

double Form2::valorDoServico() const
{
    // Tested before the range check, which would otherwise turn the fixed price into 0.
    if (m_slotEscolhido == -1)
        return 10;
    // A slot outside the array gives 0 instead of reading past its end; a null price below also
    // counts as 0.
    if (m_slotEscolhido < 0 || m_slotEscolhido >= int(m_precos.size()))
        return 0;
    const QVariant preco = m_precos[size_t(m_slotEscolhido)];
    return preco.isNull() ? 0.0 : preco.toDouble();
}

bool Form2::teclas(QKeyEvent* key)
{
    // Escape takes the same path as the cancel button, so it deletes the booking and does not
    // merely hide the form.
    if (key->key() == Qt::Key_Escape) {
        cancela();
        return true;
    }
    if (!isEnterKey(key))
        return false;
    QWidget* foco = focusWidget();
    // Moves the focus and, if given a box, upper-cases the text just typed. It returns true so the
    // key is reported as handled and goes no further.
    auto vaiPara = [](QWidget* proximo, QLineEdit* maiusculas) {
        proximo->setFocus();
        if (maiusculas)
            maiusculas->setText(maiusculas->text().toUpper());
        return true;
    };
    if (foco == m_dddFone)
        return vaiPara(m_fone, nullptr);
    if (foco == m_dddCelular)
        return vaiPara(m_celular, nullptr);
    if (foco == m_fone) {
        buscaTelefone();
        return true;
    }
    // An empty or numeric number moves on. With anything else the key is still swallowed and the
    // focus stays, so the clerk can correct it.
    if (foco == m_celular)
        return (m_celular->text().isEmpty() || IsNumeric(m_celular->text())) ? vaiPara(m_nome, m_celular) : true;
    if (foco == m_nome)
        return vaiPara(m_raca, m_nome);
    // In an editable combo the focus may be on the inner line edit or on the combo itself, so both
    // are tested.
    if (m_raca->isAncestorOf(foco) || foco == m_raca) {
        // Moving the focus first fires the combo's focus loss, so the breed is priced from the
        // text as typed, before the next line upper-cases it.
        m_cliente->setFocus();
        m_raca->setEditText(m_raca->currentText().toUpper());
        return true;
    }
    if (foco == m_cliente) {
        m_obs->setFocus();
        m_cliente->setText(m_cliente->text().toUpper());
        return true;
    }
    if (foco == m_sim || foco == m_nao)
        return vaiPara(m_cancelar, nullptr);
    // Elsewhere the key is left to the control that has it, so Enter still starts a new line in
    // the notes.
    return false;
}

void Form2::buscaTelefone()
{
    // Enter on text that is not a number searches nothing and leaves the focus in the box, since
    // teclas has already reported the key as handled.
    if (!IsNumeric(m_fone->text()))
        return;
    // The same value goes to the visits, the package count and the package list, so the three
    // agree on which bookings match.
    const QString final8 = finalDoTelefone(m_fone->text());
    delete m_dadosVisitas;
    m_dadosVisitas = new RecordSet(QStringLiteral("AGENDA_TOSA"), QStringLiteral("AGENDA"), condicaoDoTelefone(),
                                   ordemPorData(true), valoresDoTelefone(final8));
    m_modeloVisitas->setRecordSet(m_dadosVisitas);
    m_celular->setFocus();
    m_fone->setText(m_fone->text().toUpper());
    // Open packages take precedence: with at least one, their grid replaces the visits; with none,
    // the visits come back, even if an earlier search had shown packages.
    const bool comPacotes = pacotesAbertos(final8) > 0;
    m_pacotes->setVisible(comPacotes);
    m_tituloPacotes->setVisible(comPacotes);
    m_visitas->setVisible(!comPacotes);
    m_tituloVisitas->setVisible(!comPacotes);
    m_dicaVisitas->setVisible(!comPacotes);
    if (!comPacotes)
        return;
    delete m_dadosPacotes;
    // Narrows the phone condition to packages with status 0. The added text brings no parameters,
    // so the same bound values fit, and the date order flag is the reverse of the one used for
    // visits.
    m_dadosPacotes = new RecordSet(QStringLiteral("AGENDA_TOSA"), QStringLiteral("AGENDA"),
                                   condicaoDoTelefone() + QStringLiteral(" AND STATUS = 0 AND PACOTE = 'S'"),
                                   ordemPorData(false), valoresDoTelefone(final8));
    m_modeloPacotes->setRecordSet(m_dadosPacotes);
}

void Form2::copiaVisita(const QModelIndex& index)
{
    if (!m_dadosVisitas || !index.isValid())
        return;
    // The grid row is used directly as the record position, so the grid must keep the order of the
    // record set.
    m_dadosVisitas->setAbsolutePosition(index.row());
    const std::pair<const char*, std::function<void(const QString&)>> copias[] = {
        {"FONE", [this](const QString& v) { m_fone->setText(v); }},
        {"CELULAR", [this](const QString& v) { m_celular->setText(v); }},
        {"NOME", [this](const QString& v) { m_nome->setText(v); }},
        {"RACA", [this](const QString& v) { m_raca->setEditText(v); }},
        {"CLIENTE", [this](const QString& v) { m_cliente->setText(v); }},
    };
    // A null column leaves what the clerk has already typed in that box; only columns with a value
    // overwrite it.
    for (const auto& [coluna, copia] : copias) {
        const QVariant valor = m_dadosVisitas->value(QLatin1String(coluna));
        if (!valor.isNull())
            copia(valor.toString());
    }
    // Setting the combo's text from code does not emit activated, so the prices have to be loaded
    // here for the copied breed.
    carregaPrecos();
    m_obs->setFocus();
}

void Form2::escolhePacote(const QModelIndex& index)
{
    if (!m_dadosPacotes || !index.isValid())
        return;
    // The position must be set before GravaAgendamento, which reads the package's INDICE and DATA
    // from the current record.
    m_dadosPacotes->setAbsolutePosition(index.row());
    // -2 asks for this form's row to be dropped and the package's booking to take its place in the
    // globals. As in cancela, an exception restores the earlier status.
    QScopedValueRollback escolha(statusEscolhido, -2);
    GravaAgendamento();
    escolha.commit();
}

DadosDoPet Form2::dados() const
{
    // The values fill the struct by position, so this order has to follow its fields. The text is
    // passed as typed; salva does the upper-casing.
    return {m_nome->text(),     m_raca->currentText(), m_dddFone->text(), m_fone->text(),
            m_dddCelular->text(), m_celular->text(),   m_cliente->text(), m_obs->toPlainText()};
}

void Form2::GravaAgendamento()
{
    if (statusEscolhido == -1 || statusEscolhido == -2) {
        // Only the booking this form opened goes: its key may since name another computer's booking.
        if (const Gravacao apagada = apagaAgendamento(linhaAgendamento); apagada != Gravacao::Feita) {
            // The row could not be deleted as this form's own, so the user is told and the form
            // closes. With -2 the package is not taken over either, as its key is set only after a
            // successful delete.
            agendamentoPerdido(apagada);
            fecha();
            return;
        }
        if (statusEscolhido == -2) {
            // Points the shared booking key at the chosen package, so whoever opened the form can
            // go on with that booking.
            indiceAgendamento = m_dadosPacotes->value(QStringLiteral("INDICE")).toInt();
            dataAgendamento = m_dadosPacotes->value(QStringLiteral("DATA")).toString();
        }
        fecha();
        return;
    }
    salva();
}

void Form2::salva()
{
    // A failed check writes nothing and keeps the form open with the focus on the control it
    // names. The next service press sets the code and the slot again.
    if (const std::optional<FalhaDoCadastro> falha = confereCadastro(dados())) {
        MsgBox(falha->mensagem, vbOKOnly, falha->titulo);
        if (QWidget* foco = findChild<QWidget*>(falha->foco))
            foco->setFocus();
        return;
    }
    // An empty note is saved as a single space. It is put in the box before dados is read below,
    // so the saved values include it.
    if (m_obs->toPlainText().isEmpty())
        m_obs->setPlainText(QStringLiteral(" "));
    const DadosDoPet d = dados();
    // Taken before the next line overwrites textoAgenda: the variable goes in as a service code
    // and comes out as the label written to MEMO.
    const QString tipo = textoAgenda.toUpper();
    textoAgenda = rotuloDoAgendamento(tipo, d.nome, d.raca);
    const double valor = valorDoServico();
    const Gravacao feita = gravaAgendamento(linhaAgendamento, {{QStringLiteral("TIPO"), tipo},
                                                               {QStringLiteral("NOME"), d.nome.toUpper()},
                                                               {QStringLiteral("RACA"), d.raca.toUpper()},
                                                               {QStringLiteral("FONE"), d.fone.toUpper()},
                                                               {QStringLiteral("DDD_FONE"), d.dddFone.toUpper()},
                                                               {QStringLiteral("CELULAR"), d.celular.toUpper()},
                                                               {QStringLiteral("DDD_CELULAR"), d.dddCelular.toUpper()},
                                                               {QStringLiteral("CLIENTE"), d.cliente.toUpper()},
                                                               {QStringLiteral("PACOTE"), QStringLiteral("N")},
                                                               {QStringLiteral("OBS"), d.obs.toUpper()},
                                                               {QStringLiteral("MEMO"), textoAgenda.toUpper()},
                                                               {QStringLiteral("AVISO_SMS"), QStringLiteral("S")},
                                                               {QStringLiteral("VALOR"), valor}});
    if (feita != Gravacao::Feita) {
        // Deleted, or its key given to another booking, while the pet was typed: nothing is written or sent.
        agendamentoPerdido(feita);
        fecha();
        return;
    }
    // The date in the message is read back from the row just saved, while the pet, price and
    // service come from the form.
    const QVariantMap gravada = lerAgendamento(linhaAgendamento, {QStringLiteral("DATA")});
    const QString mensagem = mensagemDoAgendamento(d.nome, d.raca, gravada.value(QStringLiteral("DATA")).toString(),
                                                   indiceAgendamento, valor, tipo, lojaSelecionada);
    avisaAgendamento(numeroDaMensagem(d), mensagem);
    if (m_sim->isChecked()) {
        // Set before Form9 opens, since the call is modal and the lines after it wait until that
        // form is closed.
        buscarPet = QStringLiteral("S");
        openScreenModal(QStringLiteral("Form9"), this);
    }
    fecha();
}

// The booking stays saved when the gateway fails: the user is told why and the form goes on. The
// screen shows that it waits while the gateway has not answered; a send that timed out may have gone
// out, so it is called not confirmed rather than not sent.
void Form2::avisaAgendamento(const QString& numero, const QString& mensagem)
{
    SendResult envio;
    {
        // The inner block ends the wait cursor as soon as the send returns, before a message box
        // can appear.
        WaitCursor espera;
        envio = EnviaSMS(numero, mensagem, envioImediato(), QStringLiteral("00:00:00"), QStringLiteral("AGENDAMENTO"), true);
    }
    if (envio)
        return;
    // The failure is settled into one of two cases. The wording depends on it: telling the clerk
    // that nothing was sent when it may have gone out could lead to a second message.
    if (settleFailedSend(envio, QStringLiteral("Mensagem de agendamento para %1").arg(numero)) == FailedSend::MayHaveGone)
        MsgBox(QStringLiteral("O agendamento foi gravado, mas a mensagem ao cliente não foi confirmada pelo gateway (") +
                   envio.reason + QStringLiteral("): ela pode ter sido entregue. Confirme com o cliente."),
               vbExclamation, QStringLiteral("Atenção"));
    else
        MsgBox(QStringLiteral("O agendamento foi gravado, mas a mensagem ao cliente não foi enviada: ") + envio.reason,
               vbExclamation, QStringLiteral("Atenção"));
}

void Form2::fecha()
{
    // Set before accept, because closing can move the focus and set off the handlers that test
    // this flag.
    m_encerrado = true;
    // Cancelling and saving both end in accept, so the dialog result does not tell them apart;
    // statusEscolhido does.
    accept();
}

} // namespace faunora
