#pragma once
// The store choosers of the service books (the grooming book, the clinic diary): the active stores
// that keep the book (their number for it in relacaoLojaServico is not negative) by name, the store
// whose number is the command line's first digit preselected (the last one in name order wins; a letter
// matches none and the box starts empty), and on "ENTRAR" (or Enter in the list) the store's book
// number into lojaSelecionada and the book shown modally, after which the chooser closes; "ENTRAR"
// with no store chosen says so. "SAIR" and Esc end the run.
#include <QDialog>
#include <optional>

class QComboBox;

namespace faunora {

enum class ServiceBook { Grooming, ClinicDiary };

class ServiceStoreChooser : public QDialog {
    Q_OBJECT
protected:
    ServiceStoreChooser(QWidget* parent, const QString& windowName, ServiceBook book);

private:
    void buildControls();
    void carregaLojas();
    void entrar();
    void sair();

    ServiceBook m_book;
    QComboBox* m_lojas = nullptr;
};

// The book number of the listed store of that exact name; nothing when it is not listed. Failures rise.
std::optional<int> serviceBookOfStore(ServiceBook book, const QString& nomeLoja);

} // namespace faunora
