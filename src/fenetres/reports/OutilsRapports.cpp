#include "fenetres/reports/OutilsRapports.h"

#include "fenetres/common/ListesCodesCombos.h"
#include "noyau/common/EnrPersonne.h"
#include "noyau/common/FichiersDossier.h"
#include "noyau/common/ListesCodes.h"
#include "noyau/common/EnrChamps.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QSignalBlocker>

PeriodeRapport PeriodeDesListes(QComboBox* const mois[2], QComboBox* const annees[2])
{
    return {mois[0]->currentIndex() + 1, annees[0]->currentText(), mois[1]->currentIndex() + 1,
            annees[1]->currentText()};
}

void SelectionnerAnnee(QComboBox* annees, int annee)
{
    const QSignalBlocker bloqueur(annees);
    annees->setCurrentIndex(annees->findText(QString::number(annee)));
}

int ChoisirSalarie(QComboBox* code, QLabel* nom)
{
    QString texte = code->currentText();
    const int numero = IndexSalarie(texte);
    nom->setText(QStringLiteral("Tous les salariés"));
    EnrPersonne p;
    if (numero > 0 && LireEnr(kFichierPersonnes, numero, &p))
        nom->setText(ChampsEnr::TexteAffiche(p.Nom_de_naissance) + QLatin1Char(' ') + ChampsEnr::TexteAffiche(p.Prenom));
    return numero;
}

void RemplirSalariesEtTous(QComboBox* code)
{
    RemplirComboSalaries(code, true);
    const QSignalBlocker bloqueur(code);
    code->addItem(QString());
    code->model()->sort(0);
    code->setCurrentIndex(0);
}

void SuivreActivation(QMdiSubWindow* sous, QObject* contexte, std::function<void()> activer,
                      std::function<void()> desactiver)
{
    QObject::connect(sous, &QMdiSubWindow::windowStateChanged, contexte,
                     [activer, desactiver](Qt::WindowStates avant, Qt::WindowStates apres) {
                         if ((apres & Qt::WindowActive) && !(avant & Qt::WindowActive))
                             activer();
                         else if (!(apres & Qt::WindowActive) && (avant & Qt::WindowActive))
                             desactiver();
                     });
}

QString CodeEtBlanc(const QString& code)
{
    QString t = code + QLatin1Char(' ');
    while (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    return t;
}
