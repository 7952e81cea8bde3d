#include "packages/RECEBIMENTO.h"

#include "core/ProcessContext.h"
#include "core/routines/BillsInPayment.h"
#include "core/screens/PaymentClaim.h"
#include "core/screens/ScreenParts.h"
#include "packages/ServicePayment.h"
#include "platform/Clock.h"
#include "platform/EndingWork.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"
#include "platform/VbFormat.h"

#include <QCloseEvent>
#include <QColor>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace faunora {

namespace {

const QString kZero = QStringLiteral("0,00");
const QString kAtencao = QStringLiteral("ATENCAO");
const QString kCouponTitle = QStringLiteral("Atencao");

constexpr int kLeft = 240, kRight = 3720, kCaptionWidth = 1560, kBoxWidth = 1680, kRowHeight = 420;
int boxLeft(int column) { return column + kCaptionWidth + 60; }
int rowTop(int row) { return 1500 + row * 540; }

QLineEdit* amountBox(QWidget* parent, const QString& name, int column, int row)
{
    QLineEdit* box = makeBox(parent, name, 15);
    box->setText(kZero);
    box->setAlignment(Qt::AlignRight);
    box->setGeometry(twipsRect(boxLeft(column), rowTop(row), kBoxWidth, kRowHeight));
    return box;
}

QLineEdit* authorizationBox(QWidget* parent, const QString& name, int row)
{
    QLineEdit* box = makeBox(parent, name, 20);
    box->setGeometry(twipsRect(boxLeft(kLeft), rowTop(row), kBoxWidth, kRowHeight));
    return box;
}

QPushButton* typeButton(QWidget* parent, const QString& name, const QString& caption, int column, int row)
{
    QPushButton* button = makeButton(parent, name, caption);
    button->setGeometry(twipsRect(column, rowTop(row), kCaptionWidth, kRowHeight));
    return button;
}

QLabel* caption(QWidget* parent, const QString& name, const QString& text, int column, int row)
{
    QLabel* label = makeLabel(parent, text, name);
    label->setGeometry(twipsRect(column, rowTop(row), kCaptionWidth, kRowHeight));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void colour(QWidget* w, const char* background, const char* text = "black")
{
    w->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(QLatin1String(background), QLatin1String(text)));
}

// The amount due a caller passes: a number, or a text in the store's form; anything else is none.
Cents amountDueOf(const QVariant& value)
{
    try {
        const double due = CDbl(value);
        return due > 0 && due < 1e10 ? Cents(std::llround(due * 100)) : 0;
    } catch (const VbError&) {
        return 0;
    }
}


} // namespace

RECEBIMENTO::RECEBIMENTO(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RECEBIMENTO"));
    setWindowTitle(QStringLiteral("RECEBIMENTO"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_paymentKey = newPaymentKey();
    buildControls();
    setTabChain();
    installKeyPreview(this, [this](QKeyEvent* event) { return onKey(event); });
    load();
    endWithTheRun(this, [this] { endWithoutPayment(); });
}

void RECEBIMENTO::buildControls()
{
    setFixedSize(twips(7440), twips(5700));
    m_user = makeLabel(this, QStringLiteral("FUNCIONARIO"), QStringLiteral("Label1"));
    m_user->setGeometry(twipsRect(120, 120, 7200, 360));
    m_user->setAlignment(Qt::AlignCenter);
    m_user->setFont(boldCourier(10));

    QLabel* dueCaption = makeLabel(this, QStringLiteral("VALOR A RECEBER"), QStringLiteral("Label2"));
    dueCaption->setGeometry(twipsRect(kLeft, 600, 3240, 600));
    dueCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dueCaption->setFont(boldCourier(12));
    m_receber = makeBox(this, QStringLiteral("TXT_RECEBER"), 15);
    m_receber->setText(kZero);
    m_receber->setAlignment(Qt::AlignRight);
    m_receber->setGeometry(twipsRect(boxLeft(kRight), 600, kBoxWidth, 600));
    m_receber->setFont(boldCourier(14));
    colour(m_receber, "#000080", "white");
    m_receber->setEnabled(false);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(twipsRect(120, 1380, 7200, 2940));
    frame->lower();
    buildCardColumn();
    buildCashColumn();

    m_cancela = makeButton(this, QStringLiteral("CMD_CANCELA"), QStringLiteral("CANCELA"));
    m_cancela->setGeometry(twipsRect(120, 4560, 2400, 720));
    setButtonColour(m_cancela, QColor(0xFF, 0xC0, 0xC0));
    connect(m_cancela, &QPushButton::clicked, this, &RECEBIMENTO::onCancela);
    m_confirma = makeButton(this, QStringLiteral("CMD_CONFIRMA"), QStringLiteral("CONFIRMA"));
    m_confirma->setGeometry(twipsRect(4920, 4560, 2400, 720));
    setButtonColour(m_confirma, QColor(0xC0, 0xFF, 0xC0));
    connect(m_confirma, &QPushButton::clicked, this, &RECEBIMENTO::onConfirma);

    // Cheques are no longer taken: the box keeps 0,00 and never shows.
    makeButton(this, QStringLiteral("CMD_CHEQUE"), QStringLiteral("CHEQUE"))->hide();
    m_cheque = makeBox(this, QStringLiteral("TXT_CHEQUE"), 15);
    m_cheque->setText(kZero);
    m_cheque->hide();
    m_cpf = makeBox(this, QStringLiteral("TXT_CPF"));
    m_cpf->hide();

    for (QLineEdit* box : {m_receber, m_credito, m_debito, m_dinheiro, m_cheque, m_vale, m_codigo})
        box->installEventFilter(this);
    for (QLineEdit* box : {m_credito, m_debito, m_dinheiro, m_vale})
        selectAllOnFocus(box);
}

void RECEBIMENTO::buildCardColumn()
{
    QPushButton* credito = typeButton(this, QStringLiteral("CMD_CREDITO"), QStringLiteral("CREDITO"), kLeft, 0);
    m_credito = amountBox(this, QStringLiteral("TXT_CREDITO"), kLeft, 0);
    caption(this, QStringLiteral("Label4"), QStringLiteral("AUTORIZAÇÃO"), kLeft, 1);
    m_creditoAutorizacao = authorizationBox(this, QStringLiteral("TXT_CREDITO_AUTORIZACAO"), 1);
    QPushButton* debito = typeButton(this, QStringLiteral("CMD_DEBITO"), QStringLiteral("DEBITO"), kLeft, 3);
    m_debito = amountBox(this, QStringLiteral("TXT_DEBITO"), kLeft, 3);
    caption(this, QStringLiteral("Label5"), QStringLiteral("AUTORIZAÇÃO"), kLeft, 4);
    m_debitoAutorizacao = authorizationBox(this, QStringLiteral("TXT_DEBITO_AUTORIZACAO"), 4);
    connect(credito, &QPushButton::clicked, m_credito, [this] { m_credito->setFocus(); });
    connect(debito, &QPushButton::clicked, m_debito, [this] { m_debito->setFocus(); });
}

void RECEBIMENTO::buildCashColumn()
{
    QPushButton* dinheiro = typeButton(this, QStringLiteral("CMD_DINHEIRO"), QStringLiteral("DINHEIRO"), kRight, 0);
    m_dinheiro = amountBox(this, QStringLiteral("TXT_DINHEIRO"), kRight, 0);
    caption(this, QStringLiteral("Label3"), QStringLiteral("TROCO"), kRight, 1);
    m_troco = amountBox(this, QStringLiteral("TXT_TROCO"), kRight, 1);
    m_troco->setReadOnly(true);
    colour(m_troco, "#FFFFC0");
    typeButton(this, QStringLiteral("CMD_VALE"), QStringLiteral("VALE/CUPOM"), kRight, 3);
    // The coupon amount lies under the code box and shows once a coupon is accepted.
    m_vale = amountBox(this, QStringLiteral("TXT_VALE"), kRight, 3);
    m_vale->setEnabled(false);
    m_vale->hide();
    m_codigo = makeBox(this, QStringLiteral("TXT_CODIGO"), 40);
    m_codigo->setGeometry(m_vale->geometry());
    colour(m_codigo, "#C0FFC0");
    typeButton(this, QStringLiteral("CMD_TOTAL"), QStringLiteral("TOTAL"), kRight, 4);
    m_total = amountBox(this, QStringLiteral("TXT_TOTAL"), kRight, 4);
    m_total->setEnabled(false);
    colour(m_total, "#800000", "white");
    connect(dinheiro, &QPushButton::clicked, m_dinheiro, [this] { m_dinheiro->setFocus(); });
}

void RECEBIMENTO::setTabChain()
{
    QWidget* chain[] = {m_receber, m_credito, m_creditoAutorizacao, m_debito, m_debitoAutorizacao,
                        m_dinheiro, m_troco, m_confirma, m_cancela, m_codigo};
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void RECEBIMENTO::load()
{
    // Nothing confirmed yet, and no earlier payment's card code to hand back.
    Parametro[0] = 0;
    Parametro[8] = QString();
    Parametro[9] = QString();
    const Cents due = amountDueOf(Parametro[2]);
    m_receber->setText(formatAmount(due));
    m_user->setText(Acesso[3].toString());
    if (due > 0) {
        m_credito->setFocus();
        return;
    }
    m_receber->setEnabled(true);
    m_receber->setFocus();
    m_receber->selectAll();
}

bool RECEBIMENTO::onKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return true;
    if (!isEnterKey(event))
        return false;
    QWidget* at = focusWidget();
    if (at == m_codigo) {
        checkCoupon();
        return true;
    }
    if (at == m_vale) {
        m_confirma->setFocus();
        return true;
    }
    const QList<QWidget*> chain = {m_receber, m_credito, m_creditoAutorizacao, m_debito, m_debitoAutorizacao,
                                   m_dinheiro, m_confirma};
    const int at_ = chain.indexOf(at);
    if (at_ < 0 || at_ + 1 >= chain.size())
        return false;
    chain[at_ + 1]->setFocus(Qt::TabFocusReason);
    return true;
}

bool RECEBIMENTO::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !m_leaving) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A box that opens over the dialog takes the focus for a moment; that is no leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto* box = static_cast<QLineEdit*>(watched);
            if (box == m_codigo) {
                if (!m_codigo->text().isEmpty())
                    checkCoupon();
            } else {
                leaveAmountBox(box);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RECEBIMENTO::closeEvent(QCloseEvent* event)
{
    if (m_leaving)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// A box left with something that is no amount of 0 or more takes the focus back, without a message.
void RECEBIMENTO::leaveAmountBox(QLineEdit* box)
{
    const std::optional<Cents> amount = parseAmount(box->text());
    if (!amount) {
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return;
    }
    if (box == m_receber)
        m_receber->setText(formatAmount(*amount));
    recalculaTotal();
}

// Reads every amount; returns the first box that holds no amount of 0 or more, or nullptr.
QLineEdit* RECEBIMENTO::readAmounts(PaymentAmounts* amounts)
{
    const struct {
        QLineEdit* box;
        Cents PaymentAmounts::*field;
    } fields[] = {
        {m_receber, &PaymentAmounts::due},     {m_credito, &PaymentAmounts::credit}, {m_debito, &PaymentAmounts::debit},
        {m_dinheiro, &PaymentAmounts::cash},   {m_cheque, &PaymentAmounts::cheque},  {m_vale, &PaymentAmounts::voucher},
    };
    for (const auto& f : fields) {
        const std::optional<Cents> amount = parseAmount(f.box->text());
        if (!amount)
            return f.box;
        amounts->*f.field = *amount;
    }
    return nullptr;
}

void RECEBIMENTO::recalculaTotal()
{
    PaymentAmounts amounts;
    if (readAmounts(&amounts))
        return;
    showTotals(amounts, RecalculaTotal(amounts));
}

void RECEBIMENTO::showTotals(const PaymentAmounts& amounts, const PaymentTotals& totals)
{
    m_total->setText(formatAmount(totals.total));
    m_troco->setText(totals.changeShownWhole ? QStringLiteral("0") : formatAmount(totals.change));
    m_credito->setText(formatAmount(amounts.credit));
    m_debito->setText(formatAmount(amounts.debit));
    m_dinheiro->setText(formatAmount(amounts.cash));
}

void RECEBIMENTO::checkCoupon()
{
    if (m_checkingCoupon || !m_couponCode.isEmpty())
        return;
    // Cleared on every way out: a look-up that failed runs again at the next Enter or Tab.
    const QScopedValueRollback checking(m_checkingCoupon, true);
    const CouponLookup found = lookUpServiceCoupon(m_codigo->text(), Hoje());
    switch (found.verdict) {
    case CouponVerdict::Unknown:
        refuseCoupon(QStringLiteral("CODIGO INVALIDO"));
        break;
    case CouponVerdict::Expired:
        refuseCoupon(QStringLiteral("CODIGO VENCIDO"));
        break;
    case CouponVerdict::Used:
        refuseCoupon(QStringLiteral("CODIGO JA FOI UTILIZADO"));
        break;
    case CouponVerdict::NotForServices:
        MsgBox(QStringLiteral("Esse Cupom não é aceito para Serviços!\r\nUtilize a Função de Cupom de Brinde na Tela principal"),
               vbCritical, QStringLiteral("Atenção - Cupom Invalido"));
        break;
    case CouponVerdict::Accepted:
        if (MsgBox(QStringLiteral("CONFIRMA UTILIZACAO DO CUPOM\r\n\r\n") + found.coupon.texto, vbYesNo | vbQuestion,
                   QStringLiteral("Confirma?"))
            != vbYes) {
            m_codigo->selectAll();
            break;
        }
        m_cpf->setText(InputBox(QStringLiteral("Digite o CPF do Cliente"), QStringLiteral("Identificação")));
        // The amount due as it stands now: a fraction coupon taken before the amount is typed is worth 0.
        m_vale->setText(formatAmount(voucherAmount(found.coupon.valor, parseAmount(m_receber->text()).value_or(0))));
        m_couponCode = found.coupon.code;
        m_codigo->hide();
        m_vale->show();
        m_credito->setFocus();
        break;
    }
}

void RECEBIMENTO::refuseCoupon(const QString& message)
{
    MsgBox(message, vbExclamation, kCouponTitle);
    m_codigo->setFocus();
    m_codigo->selectAll();
}

// The coupon could not be claimed: the payment goes on without it.
void RECEBIMENTO::dropCoupon()
{
    m_couponCode.clear();
    m_cpf->clear();
    m_vale->setText(kZero);
    m_vale->hide();
    m_codigo->clear();
    m_codigo->show();
    recalculaTotal();
}

bool RECEBIMENTO::authorizationMissing(QLineEdit* amount, QLineEdit* authorization)
{
    if (parseAmount(amount->text()).value_or(0) <= 0 || !authorization->text().trimmed().isEmpty())
        return false;
    colour(authorization, "#FFC0C0");
    authorization->setFocus();
    MsgBox(QStringLiteral("Prencher o numero da Autorização do Cartão"), vbCritical, kAtencao);
    return true;
}

// The amounts as typed, checked: nothing (the clerk told why) when they cannot be paid.
std::optional<PaymentSplit> RECEBIMENTO::typedSplit()
{
    PaymentAmounts amounts;
    if (QLineEdit* bad = readAmounts(&amounts)) {
        MsgBox(QStringLiteral("VALOR INVALIDO: DIGITE UM VALOR DE ZERO OU MAIS"), vbCritical, kAtencao);
        bad->setFocus();
        bad->selectAll();
        return std::nullopt;
    }
    PaymentSplit split{amounts, RecalculaTotal(amounts), m_creditoAutorizacao->text(), m_debitoAutorizacao->text()};
    showTotals(amounts, split.totals);
    if (split.totals.total < amounts.due) {
        MsgBox(QStringLiteral("VALOR RECEBIDO E MENOR QUE SALDO"), vbCritical, kAtencao);
        return std::nullopt;
    }
    if (authorizationMissing(m_credito, m_creditoAutorizacao) || authorizationMissing(m_debito, m_debitoAutorizacao))
        return std::nullopt;
    return split;
}

void RECEBIMENTO::onConfirma()
{
    // Once rows of the payment went out, a confirmation finishes that payment as it was sent.
    const std::optional<PaymentSplit> split = m_sent ? m_sent : typedSplit();
    if (!split)
        return;
    showTotals(split->amounts, split->totals);
    // What is paid for, then the coupon, are claimed before any money is recorded: another counter
    // that paid it first, a coupon another counter took in the meantime, or one the server cannot
    // confirm, leave nothing written.
    PaymentClaim* paidFor = handedPaymentClaim(this);
    const double total = double(split->totals.total) / 100;
    if (paidFor && !paidFor->claim(total, m_paymentKey)) {
        if (!moneyMayStand()) // a coupon whose row may be on the server stays this payment's
            giveBackCoupon();
        Parametro[0] = 0;
        leave(QDialog::Rejected);
        return;
    }
    m_claimedTotal = paidFor ? std::optional<double>(total) : std::nullopt;
    if (split->amounts.voucher > 0) {
        const CouponClaim coupon = claimCoupon();
        if (coupon != CouponClaim::Claimed) {
            // Given back before the clerk is told, unless money of this payment may stand already.
            if (!moneyMayStand())
                giveBackClaim();
            tellCouponNotClaimed(coupon);
            return;
        }
    }
    const QStringList notices = writeRows(*split);
    Parametro[0] = m_total->text();
    // Told once the claim is settled: a run ended while a message waits leaves a bill and its money
    // agreeing.
    for (const QString& notice : notices)
        MsgBox(notice, vbOKOnly);
    if (split->amounts.voucher > 0)
        MsgBox(QStringLiteral("Código baixado com sucesso. Pode inutilizar o cupom!"), vbInformation,
               QStringLiteral("Cupom OK"));
    leave(QDialog::Accepted);
}

CouponClaim RECEBIMENTO::claimCoupon()
{
    const CouponClaim claim = claimServiceCoupon(m_couponCode, m_cpf->text(), numLoja, Hoje(), m_paymentKey);
    // Claimed, or maybe: the coupon is this payment's until its money is recorded or the payment dropped.
    m_couponMayBeUsed = claim == CouponClaim::Claimed || claim == CouponClaim::Unconfirmed ||
                        (m_couponMayBeUsed && claim == CouponClaim::Unreachable);
    return claim;
}

void RECEBIMENTO::tellCouponNotClaimed(CouponClaim claim)
{
    if (m_couponMayBeUsed) {
        // Dropped now, the coupon could be used up and the customer charged in full.
        MsgBox(QStringLiteral("O servidor não respondeu à baixa do cupom, que pode ter sido feita. O cupom continua neste "
                              "recebimento: tecle CONFIRMA de novo quando o servidor voltar (ele não é baixado duas vezes)"
                              " ou CANCELA para devolvê-lo."),
               vbExclamation, kCouponTitle);
        return;
    }
    MsgBox(claim == CouponClaim::AlreadyUsed ? QStringLiteral("CODIGO JA FOI UTILIZADO")
           : claim == CouponClaim::Expired
               ? QStringLiteral("CODIGO VENCIDO")
               : QStringLiteral("Não foi possível baixar o cupom no servidor. Receba o pagamento sem o cupom."),
           vbExclamation, kCouponTitle);
    dropCoupon();
}

// The payment's rows, each once under its key: a row the central database does not take goes to
// contingency, and a row written stays written (a confirmation made again goes on from the next).
// The claim is settled by what was recorded: paid once every row is in, given back when a failure
// surely left none; a row whose answer was lost keeps it claimed under the payment's key, for the
// next CONFIRMA to finish or CANCELA to find out. Returns what the clerk is to be told of rows kept
// in contingency.
QStringList RECEBIMENTO::writeRows(const PaymentSplit& split)
{
    const QList<PaymentRow> rows = paymentRows(split, numLoja, Acesso[3].toString(), Parametro[1].toString(),
                                               Parametro[3].toString(), m_paymentKey);
    m_sent = split;
    holdAmounts();
    QStringList notices;
    try {
        for (; m_rowsWritten < rows.size(); ++m_rowsWritten) {
            if (const QString notice = GravaRecebimento(rows[int(m_rowsWritten)]); !notice.isEmpty())
                notices << notice;
        }
    } catch (...) {
        m_moneyMayStand = m_moneyMayStand || mayHaveRun(std::current_exception());
        if (!moneyMayStand()) {
            m_sent.reset();
            holdAmounts();
            giveBackClaim();
        }
        for (const QString& notice : std::as_const(notices))
            MsgBox(notice, vbOKOnly);
        throw;
    }
    m_couponMayBeUsed = false; // the coupon is this payment's money now
    settleClaim();
    return notices;
}

bool RECEBIMENTO::moneyMayStand() const { return m_rowsWritten > 0 || m_moneyMayStand; }

// Once rows went out, the amounts stay as they were sent: the payment is finished as it began.
void RECEBIMENTO::holdAmounts()
{
    for (QLineEdit* box : {m_credito, m_creditoAutorizacao, m_debito, m_debitoAutorizacao, m_dinheiro, m_codigo})
        box->setReadOnly(m_sent.has_value());
}

// The claim taken and not yet ended is settled as paid, or given back: once.
void RECEBIMENTO::endClaim(void (PaymentClaim::*end)(double))
{
    if (PaymentClaim* paidFor = handedPaymentClaim(this); paidFor && m_claimedTotal) {
        (paidFor->*end)(*m_claimedTotal);
        m_claimedTotal.reset();
    }
}

void RECEBIMENTO::settleClaim() { endClaim(&PaymentClaim::settle); }

void RECEBIMENTO::giveBackClaim() { endClaim(&PaymentClaim::giveBack); }

void RECEBIMENTO::onCancela()
{
    if (MsgBox(QStringLiteral("CONFIRMA CANCELAMENTO DO RECEBIMENTO?"), vbYesNo | vbQuestion, QStringLiteral("Cancelar"))
        != vbYes)
        return;
    if (moneyMayStand() && !noMoneyStands())
        return;
    giveBackCoupon();
    giveBackClaim();
    Parametro[0] = 0;
    leave(QDialog::Rejected);
}

// Rows that went out may hold money: whether they recorded any is asked first (the server and the
// contingency, by the payment's key). True when none was; otherwise the clerk is told what stands and
// the dialog stays for CONFIRMA to finish the payment.
bool RECEBIMENTO::noMoneyStands()
{
    const DinheiroDoRecebimento found = m_rowsWritten > 0 ? DinheiroDoRecebimento::Algum : dinheiroDoRecebimento(m_paymentKey);
    if (found == DinheiroDoRecebimento::Nenhum) {
        m_moneyMayStand = false;
        m_sent.reset();
        holdAmounts();
        return true;
    }
    MsgBox(found == DinheiroDoRecebimento::Algum
               ? QStringLiteral("O PAGAMENTO DESTE RECEBIMENTO JÁ ESTÁ GRAVADO E NÃO PODE SER CANCELADO. TECLE CONFIRMA "
                                "PARA CONCLUIR O RECEBIMENTO: NADA É GRAVADO DUAS VEZES.")
               : QStringLiteral("O SERVIDOR NÃO RESPONDEU E NÃO SE SABE SE O PAGAMENTO FOI GRAVADO: O RECEBIMENTO NÃO PODE "
                                "SER CANCELADO AGORA. TECLE CONFIRMA PARA CONCLUÍ-LO (NADA É GRAVADO DUAS VEZES) OU CANCELA "
                                "DE NOVO QUANDO O SERVIDOR VOLTAR."),
           vbExclamation, kAtencao);
    return false;
}

// A coupon this payment may have used goes back as the payment is dropped; until the server takes
// that, the dialog stays.
void RECEBIMENTO::giveBackCoupon()
{
    if (!m_couponMayBeUsed)
        return;
    releaseServiceCoupon(m_couponCode, m_paymentKey);
    m_couponMayBeUsed = false;
}

// The run ends by a signal while the dialog is open. A payment some of whose money was recorded is
// paid: its claim is settled. One whose money may have gone stays claimed under its key, for the next
// reader to settle by what was recorded once this run has ended. Otherwise, as CANCELA, what this
// payment claimed goes back.
void RECEBIMENTO::endWithoutPayment()
{
    if (m_rowsWritten > 0) {
        settleClaim();
        return;
    }
    if (m_moneyMayStand)
        return;
    giveBackCoupon();
    giveBackClaim();
}

void RECEBIMENTO::leave(int result)
{
    m_leaving = true;
    done(result);
}

} // namespace faunora
