#pragma once
// The floating store menu: a narrow orange panel at the left edge of the screen, above all other
// windows, that folds itself to one button and opens the store's tools.
#include <QWidget>

class QComboBox;
class QPushButton;
class QTimer;

namespace faunora {

class COLETOR_MENU_LOJA : public QWidget {
    Q_OBJECT
public:
    explicit COLETOR_MENU_LOJA(QWidget* parent = nullptr);

    bool isFolded() const;

private:
    void buildControls();
    void load();
    void fold();
    void toggleFold();
    bool lookUpStore();
    void selecionaLoja();
    void openTool(const QString& screen, int accessCode);
    void openOrRaise(const QString& screen);
    void startOrderManager();

    QComboBox* m_combo = nullptr;
    QPushButton* m_abre = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace faunora
