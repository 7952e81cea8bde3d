#pragma once
// The service payment dialog: the amount due split over credit card, debit card, cash with change and
// one service coupon. The caller passes the note, the amount due and the service kind in Parametro(1)
// to (3) and reads back the total received in Parametro(0) (0 when nothing was confirmed), the last
// card control code in (8) and its amount and type in (9). A caller whose payment two counters could
// make at once hands the dialog a PaymentClaim, which the confirmation claims before any money is
// recorded (lost: nothing recorded, the dialog closes) and settles by what it recorded. A row whose
// answer was lost keeps the payment as it was sent: CONFIRMA again finishes it (nothing is written
// twice), and CANCELA first finds out whether its money was recorded and tells the clerk what stands.
// A coupon's mark whose answer was lost keeps the coupon in the dialog: CONFIRMA again takes it as
// this payment's, CANCELA (or the payment lost to another counter) undoes the mark. A run that ends
// by a signal while the dialog is open settles a payment whose money was recorded and otherwise ends
// it as CANCELA does, without asking; one whose money may have gone is left to the next reader.
#include "packages/ServicePayment.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace faunora {

class PaymentClaim;

class RECEBIMENTO : public QDialog {
    Q_OBJECT
public:
    explicit RECEBIMENTO(QWidget* parent = nullptr);

    // It is left only through CONFIRMA or CANCELA: Esc and closing the window do nothing.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildCardColumn();
    void buildCashColumn();
    void setTabChain();
    void load();
    bool onKey(QKeyEvent* event);
    void leaveAmountBox(QLineEdit* box);
    void recalculaTotal();
    void showTotals(const PaymentAmounts& amounts, const PaymentTotals& totals);
    QLineEdit* readAmounts(PaymentAmounts* amounts);
    void checkCoupon();
    void refuseCoupon(const QString& message);
    void dropCoupon();
    bool authorizationMissing(QLineEdit* amount, QLineEdit* authorization);
    std::optional<PaymentSplit> typedSplit();
    void onConfirma();
    CouponClaim claimCoupon();
    void tellCouponNotClaimed(CouponClaim claim);
    void giveBackCoupon();
    QStringList writeRows(const PaymentSplit& split);
    bool moneyMayStand() const;
    void holdAmounts();
    void endClaim(void (PaymentClaim::*end)(double));
    void settleClaim();
    void giveBackClaim();
    void onCancela();
    bool noMoneyStands();
    void endWithoutPayment();
    void leave(int result);

    QLabel* m_user = nullptr;
    QLineEdit* m_receber = nullptr;
    QLineEdit* m_credito = nullptr;
    QLineEdit* m_creditoAutorizacao = nullptr;
    QLineEdit* m_debito = nullptr;
    QLineEdit* m_debitoAutorizacao = nullptr;
    QLineEdit* m_dinheiro = nullptr;
    QLineEdit* m_troco = nullptr;
    QLineEdit* m_codigo = nullptr;
    QLineEdit* m_vale = nullptr;
    QLineEdit* m_total = nullptr;
    QLineEdit* m_cheque = nullptr;
    QLineEdit* m_cpf = nullptr;
    QPushButton* m_confirma = nullptr;
    QPushButton* m_cancela = nullptr;
    QString m_couponCode; // the accepted coupon as stored; empty while none
    // Made once, before anything of this payment is written: its coupon's mark and its rows carry it,
    // so a confirmation made again writes nothing twice.
    QString m_paymentKey;
    // The coupon's mark was made, or sent and its answer never came: it is, or may be, this payment's
    // until its money is recorded or the payment is dropped.
    bool m_couponMayBeUsed = false;
    // The payment as its rows went out, and how many of them are surely written: a confirmation made
    // again finishes that payment, never another.
    std::optional<PaymentSplit> m_sent;
    qsizetype m_rowsWritten = 0;
    // A row's answer was lost: its money may be on the server.
    bool m_moneyMayStand = false;
    // The total of a claim taken and not yet settled or given back.
    std::optional<double> m_claimedTotal;
    bool m_checkingCoupon = false;
    bool m_leaving = false;
};

} // namespace faunora
