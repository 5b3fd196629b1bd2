// A main window started as the program starts it, in temporary folders, with
// a shell that records what it is asked and stand-in windows that record
// their opening.
#pragma once
#include "DialoguesScriptes.h"
#include "fenetres/common/Arret.h"
#include "fenetres/platform/Grille.h"
#include "fenetres/platform/Shell.h"
#include "fenetres/shell/MDIFrmLesMenus.h"
#include "fenetres/shell/OuverturesFenetres.h"
#include "noyau/common/Etat.h"
#include "noyau/common/EtatDossier.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace Essai {

// Records what it is asked; a desktop with no file manager, browser or
// mail program refuses it all (`accepte` false).
class ShellEnregistre final : public Shell {
public:
    QStringList demandes;
    bool accepte = true;
    bool RevelerFichier(const QString& chemin) override
    {
        demandes.append("reveler " + chemin);
        return accepte;
    }
    bool OuvrirAdresse(const QString& adresse) override
    {
        demandes.append("ouvrir " + adresse);
        return accepte;
    }
    bool LancerProgramme(const QString& programme, const QStringList& arguments) override
    {
        demandes.append("lancer " + programme.section('/', -1) + " " + arguments.join(' '));
        return accepte;
    }
};

// What the stand-in windows were asked, in order.
inline QStringList& Ouvertures()
{
    static QStringList ouvertures;
    return ouvertures;
}

inline void EnregistrerOuvertures()
{
    Ouvertures().clear();
    OuverturesFenetres& o = LesOuvertures();
    o = OuverturesFenetres();
    const auto noter = [](const char* nom) { return [nom] { Ouvertures().append(QString::fromLatin1(nom)); }; };
    o.OuvrirChoixDossier = noter("ChoixSuffixe");
    o.OuvrirGestionDossierCourant = noter("Gestion_Dossier_Courant");
    o.OuvrirGestionSalaries = noter("Gestion_salaries");
    o.OuvrirListePersonnel = noter("liste_personnel");
    o.OuvrirGestionCaisses = noter("Gestion_Caisses");
    o.OuvrirGestionCotisations = noter("Gestion_cotisations");
    o.OuvrirListeCotisations = noter("Liste_Cotisations");
    o.OuvrirTableFormateurs = noter("TableFormateurs");
    o.OuvrirGestionModeles = noter("Gestion_Modeles");
    o.OuvrirGestionBulletins = noter("Gestion_bulletins");
    o.OuvrirListeBulletins = noter("ListeBulletins");
    o.OuvrirRecapitulatif1 = noter("Recapitulatif1");
    o.DechargerRecapitulatif1 = noter("DechargerRecapitulatif1");
    o.OuvrirExportation = noter("Exportation");
    o.OuvrirAide = noter("Aide");
}

// Temporary data and documents folders, the recording shell and stand-ins,
// a scripted end of the program.
class Environnement {
public:
    Environnement()
    {
        ReinitialiserEtat();
        ReinitialiserDossier();
        qputenv("MIRTO_DUVU_RACINE", racine_.path().toUtf8());
        qputenv("MIRTO_DUVU_DOCUMENTS", documents_.path().toUtf8());
        ancienShell_ = InstallerShell(shell);
        ancienneFin_ = InstallerFinProgramme([this] { ++fins; });
        EnregistrerOuvertures();
    }
    ~Environnement()
    {
        InstallerFinProgramme(ancienneFin_);
        InstallerShell(ancienShell_);
        LesOuvertures() = OuverturesFenetres();
        ReinitialiserDossier();
        ReinitialiserEtat();
    }
    QString Ini() const { return racine_.path() + "/OBRIN6_Data/VADAVIRI.INI"; }
    QString Documents() const { return documents_.path(); }
    void EcrireIni(const QByteArray& contenu)
    {
        QDir().mkpath(racine_.path() + "/OBRIN6_Data");
        QFile f(Ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    QByteArray LireIni() const
    {
        QFile f(Ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::shared_ptr<ShellEnregistre> shell = std::make_shared<ShellEnregistre>();
    int fins = 0;

private:
    QTemporaryDir racine_, documents_;
    std::shared_ptr<Shell> ancienShell_;
    std::function<void()> ancienneFin_;
};

// The child window of type F open in the main window, nullptr when none.
template <class F>
F* Fille(const MDIFrmLesMenus& principale)
{
    for (QMdiSubWindow* sous : principale.Zone()->subWindowList())
        if (auto* f = qobject_cast<F*>(sous->widget()); f && !sous->isHidden())
            return f;
    return nullptr;
}

// The list row whose cell in `colonne` reads `texte`, -1 when none.
inline int LigneDeTexte(const Grille& grille, int colonne, const QString& texte)
{
    for (int i = 0; i < grille.RowCount(); ++i)
        if (grille.CellText(i + 1, colonne) == texte)
            return i;
    return -1;
}

// Lets queued commands run and closed windows be destroyed.
inline void Traiter()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace Essai
