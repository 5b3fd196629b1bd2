#pragma once
// The main window: title, the area of child windows and the status bar. It
// runs the start-up when it loads and the shut-down when it is closed.
#include <QMainWindow>

class QMdiArea;

class MDIFrmLesMenus : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIFrmLesMenus(QWidget* parent = nullptr);
    ~MDIFrmLesMenus() override;

    void MDIForm_Load();
    QMdiArea* Zone() const { return zone_; }

protected:
    void closeEvent(QCloseEvent* evenement) override;

private:
    QMdiArea* zone_;
};
