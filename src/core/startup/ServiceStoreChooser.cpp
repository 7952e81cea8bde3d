#include "core/startup/ServiceStoreChooser.h"

#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/startup/EndRun.h"
#include "core/startup/StoreMenuLook.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QSqlQuery>

namespace faunora {

namespace {

// The column of a store's book number and the book's screen; program text, never typed.
QString numberColumn(ServiceBook book) { return book == ServiceBook::Grooming ? QStringLiteral("Tosa") : QStringLiteral("vet"); }
QString bookScreen(ServiceBook book) { return book == ServiceBook::Grooming ? QStringLiteral("Form1") : QStringLiteral("AGENDAVET"); }

} // namespace

std::optional<int> serviceBookOfStore(ServiceBook book, const QString& nomeLoja)
{
    CentralDb db = dbClientes();
    const QVariant number = db.scalar(QStringLiteral("SELECT %1 FROM relacaoLojaServico WHERE NomeLoja = ? AND %1 >= 0 "
                                                     "AND Ativo >= 1")
                                          .arg(numberColumn(book)),
                                      {nomeLoja});
    if (!number.isValid() || number.isNull())
        return std::nullopt;
    return number.toInt();
}

ServiceStoreChooser::ServiceStoreChooser(QWidget* parent, const QString& windowName, ServiceBook book)
    : QDialog(parent), m_book(book)
{
    setObjectName(windowName);
    buildControls();
    carregaLojas();
}

void ServiceStoreChooser::buildControls()
{
    setFixedSize(twips(4245), twips(1875));
    setStoreMenuBackground(this);
    m_lojas = addStoreChooserControls(
        this, QStringLiteral("ENTRAR"), [this] { sair(); }, [this] { entrar(); }, [] {});
    if (auto* titulo = findChild<QLabel*>(QStringLiteral("Label1"))) {
        titulo->setObjectName(QStringLiteral("Label1(1)"));
        titulo->setText(QStringLiteral("Selecione a loja"));
    }
}

// A server that cannot be reached leaves the list as far as it got: the chooser stays usable.
// Only the store whose book number is the command line's first digit is preselected; otherwise the
// box stays empty, so that nobody books into a store the list happened to show first.
void ServiceStoreChooser::carregaLojas()
{
    setWindowTitle(storeMenuCaption());
    const QString primeiro = Command().left(1);
    // Book numbers are 0 or more: -1 matches none (a command line that starts with a letter).
    const int lojaDaLinha = !primeiro.isEmpty() && primeiro.at(0).isDigit() ? primeiro.toInt() : -1;
    QString escolhida;
    try {
        CentralDb db = dbClientes();
        QSqlQuery q = db.query(QStringLiteral("SELECT %1, NomeLoja FROM relacaoLojaServico WHERE %1 >= 0 AND Ativo >= 1 "
                                              "ORDER BY NomeLoja")
                                   .arg(numberColumn(m_book)));
        while (q.next()) {
            const QString nome = q.value(1).toString();
            m_lojas->addItem(nome);
            if (q.value(0).toInt() == lojaDaLinha)
                escolhida = nome;
        }
    } catch (const std::exception&) {
    }
    // An editable list takes its first entry by itself.
    m_lojas->setCurrentIndex(-1);
    m_lojas->setEditText(escolhida);
}

void ServiceStoreChooser::entrar()
{
    if (m_lojas->currentText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Escolha a loja na lista."), vbExclamation, QStringLiteral("Atenção"));
        m_lojas->setFocus();
        return;
    }
    std::optional<int> numero;
    try {
        numero = serviceBookOfStore(m_book, m_lojas->currentText());
    } catch (const std::exception& falha) {
        // Opening another store's book in its place would write into the wrong store's book.
        MsgBox(QStringLiteral("Não foi possível abrir a agenda da loja: ") + QString::fromUtf8(falha.what()),
               vbCritical, QStringLiteral("Atenção"));
        return;
    }
    if (!numero) {
        showStoreNotFound();
        return;
    }
    lojaSelecionada = short(*numero);
    openScreenModal(bookScreen(m_book), this);
    accept();
}

void ServiceStoreChooser::sair()
{
    EndRun();
    reject(); // only reached when a test stands in for the end of the run
}

} // namespace faunora
