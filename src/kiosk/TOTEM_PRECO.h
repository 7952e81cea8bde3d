#pragma once
// The price display: one product in large type with its photo, today's promotion laid out by type or
// the loyalty price, and after a description look-up the list of matches. It closes five seconds
// after the last action or at any key; F2, F3 and F4 open the catalogue's special-price, stock and
// turnover views first.
#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace faunora {

class PictureBox;
class ProductPhotoBox;
struct PriceLayout;

class TOTEM_PRECO : public QDialog {
    Q_OBJECT
public:
    explicit TOTEM_PRECO(QWidget* parent = nullptr);
    ~TOTEM_PRECO() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillList();
    void selecionaLinha();
    void exibePreco();
    void apply(const PriceLayout& layout);
    void setCodAlt(const QString& text);
    bool onKey(int key);
    void precoEspecial();
    void openWithCode(const QString& screen);
    void atualizaFoto();
    void fotoErrada();
    // Runs a dialog of the display with the five seconds stopped, counting again from its return.
    template <class Action>
    void paused(Action action);

    QLabel* m_codAlt = nullptr;
    QLabel* m_codigo = nullptr;
    QLabel* m_descr = nullptr;
    QLabel* m_preco = nullptr;
    QWidget* m_line = nullptr;
    QLabel* m_promo = nullptr;
    QLabel* m_fidelidade = nullptr;
    QLabel* m_tipo = nullptr;
    QPushButton* m_precoEspecial = nullptr;
    QPushButton* m_fotoErrada = nullptr;
    PictureBox* m_picture = nullptr;
    QTableWidget* m_list = nullptr;
    QTimer* m_timer = nullptr;
    std::unique_ptr<ProductPhotoBox> m_photo;
    bool m_usesList = false;
};

} // namespace faunora
