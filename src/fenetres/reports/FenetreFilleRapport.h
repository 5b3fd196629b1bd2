#pragma once
// What the report child windows share: one instance each, shown inside the
// main window and brought to the front when asked for again, loaded the
// first time it is shown, told when it becomes or stops being the active
// window, and closed by code without any question.
#include <QPointer>
#include <QWidget>

class QMdiSubWindow;

class FenetreFilleRapport : public QWidget {
    Q_OBJECT

public:
    void Afficher();

public slots:
    virtual void Form_Load() = 0;
    virtual void Form_Activate() = 0;
    // Empties the help panel of the status bar.
    virtual void Form_Deactivate();
    void Quitter_Click();

protected:
    explicit FenetreFilleRapport(const QString& nom);
    void closeEvent(QCloseEvent* evenement) override;
    QMdiSubWindow* SousFenetre() const;

private:
    QPointer<QMdiSubWindow> sousFenetre_;
    bool charge_ = false;
};

// The one instance of a report window, created on first reference.
template <class Fenetre>
class InstanceFenetre {
public:
    static Fenetre& Instance()
    {
        if (!Pointeur())
            Pointeur() = new Fenetre;
        return *Pointeur();
    }
    static bool EstCharge() { return !Pointeur().isNull(); }
    static void Decharger()
    {
        if (Pointeur())
            Pointeur()->Quitter_Click();
    }

private:
    static QPointer<Fenetre>& Pointeur()
    {
        static QPointer<Fenetre> fenetre;
        return fenetre;
    }
};
